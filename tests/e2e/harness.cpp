// The end-to-end harness: processes, the private X server, X tools, screenshots and the
// repaint counter.
#include "harness.h"

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "processes.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

// Gives a test a private world to run the program in: a temporary home, an X server of its own,
// and the means to start processes, send input, find windows and look at the screen. Constructing
// a Session makes the home, then starts the server and learns its display number; launches, tool
// runs and repaint watching then use that display. Processes started through the session are
// remembered in launched_ until their exit is collected, and the destructor kills whatever
// remains. Logs and screenshots go to the artifact folder, which outlives the temporary home.
extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// This process's environment with DISPLAY pointing at `display`.
std::vector<std::string> EnvironmentWithDisplay(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    // The old entry is dropped instead of left beside the new one: a lookup commonly stops at the
    // first match and would find the desk's display.
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  }
  env.push_back("DISPLAY=" + display);
  return env;
}

// A window may go away while it is watched; its errors are expected, not fatal.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Callback for nftw. A non-zero result ends the walk, so one entry that cannot be removed leaves
// the rest in place. remove() takes a folder only when it is empty, so the walk must visit
// contents first.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// Makes text usable as part of a file name: "Faults.Case/0" becomes "Faults_Case_0". The cast
// matters because isalnum is undefined for negative char values.
std::string Sanitised(std::string s) {
  for (char& c : s) {
    if (!isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  }
  return s;
}

// The whole file, "" when there is none.
std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string CurrentTestName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "e2e";
  return Sanitised(std::string(info->test_suite_name()) + "." + info->name());
}

// Packs a pixel as 0xRRGGBB, so bytes 255, 128, 0 give 0xff8000. A point outside the picture reads
// as 0, the same as black. In a picture 800 wide, (2, 1) starts at byte (1 * 800 + 2) * 3 = 2406.
std::uint32_t Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

bool Session::MakeHome() {
  // The result is ignored because the folder usually exists from an earlier test.
  mkdir(QF_ARTIFACT_DIR, 0755);
  std::string base = "/tmp/qf-e2e-XXXXXX";
  if (!mkdtemp(base.data())) {
    error_ = "cannot make a temporary home";
    return false;
  }
  // Set only once mkdtemp has replaced the X's in base, so after a failure home_ stays empty and
  // the destructor has nothing to remove.
  home_ = base;
  for (const std::string& dir : {ConfigDir(), RuntimeDir(), TempDir()}) mkdir(dir.c_str(), 0700);
  return true;
}

void Session::StartServer(std::vector<std::string> argv, const std::string& logName) {
  // The server picks a free display number itself and writes it to the pipe once it accepts
  // connections: tests running side by side never collide.
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  for (std::string& arg : argv) {
    // The descriptor number is known only after pipe(), so callers put a placeholder in the
    // arguments and it is swapped here.
    if (arg == kDisplayFdArgument) arg = std::to_string(fds[1]);
  }
  const std::string logPath = ArtifactPath(logName);
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  const std::string program = argv[0];
  server_ = Spawn(argv, env, log, log, fds[1]);
  // The write end must be closed on this side. Otherwise read() would not report end of file when
  // the server dies early, and the loop would wait out the whole start timeout.
  close(fds[1]);
  if (log >= 0) close(log);
  std::string number;
  const auto deadline = Clock::now() + kStartTimeout;
  while (Clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    // Short waits let the loop look at the deadline again; a timeout or an interrupted poll simply
    // goes round once more.
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
    // The number may arrive in pieces, so reading goes on to the newline: "9" followed by "9\n"
    // makes display ":99".
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    error_ = program + " did not start (see " + logPath + ")";
    Stop(server_, SIGTERM);
    server_ = -1;
    return;
  }
  display_ = ":" + number;
  // Kept in env_, not in this process's environment, so the programs started with Environment()
  // get it while the X tools run by RunTool do not.
  env_["SDL_AUDIODRIVER"] = "dummy";
}

// The screen is 24 bits deep, for example "800x600x24". The -noreset option keeps the server from
// resetting whenever its last client leaves, which happens often here because each X tool
// connects, does one thing and disconnects.
Session::Session(int width, int height) : testName_(CurrentTestName()) {
  if (!MakeHome()) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  StartServer({"Xvfb", "-displayfd", kDisplayFdArgument, "-screen", "0", screen, "-nolisten", "tcp",
               "-noreset"},
              "xvfb.log");
}

Session::Session(SideBySideMonitors monitors) : testName_(CurrentTestName()) {
  if (!MakeHome()) return;
  const bool installed = access("/usr/lib/xorg/Xorg", X_OK) == 0 &&
                         access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) == 0;
  // A machine that cannot host this server sets cannotRun_ as well as error_, which tells it apart
  // from a server that was tried and failed.
  if (geteuid() != 0 || !installed) {
    cannotRun_ = true;
    error_ = geteuid() != 0 ? "Xorg with the dummy driver runs only as root here"
                            : "Xorg or its dummy driver is not installed (scripts/install-deps)";
    return;
  }
  // A screen wide enough for every monitor; RandR then cuts it into them. No input devices:
  // the tests type and click through XTEST.
  const std::string config = home_ + "/xorg.conf";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // Xorg reads it.
  std::ofstream(config) << "Section \"ServerFlags\"\n"
                           "  Option \"AutoAddDevices\" \"false\"\n"
                           "EndSection\n"
                           "Section \"Device\"\n"
                           "  Identifier \"dummy\"\n"
                           "  Driver \"dummy\"\n"
                           "  VideoRam 256000\n"
                           "EndSection\n"
                           "Section \"Monitor\"\n"
                           "  Identifier \"monitor\"\n"
                           "  HorizSync 5-1000\n"
                           "  VertRefresh 5-200\n"
                           "EndSection\n"
                           "Section \"Screen\"\n"
                           "  Identifier \"screen\"\n"
                           "  Device \"dummy\"\n"
                           "  Monitor \"monitor\"\n"
                           "  DefaultDepth 24\n"
                           "  SubSection \"Display\"\n"
                           "    Depth 24\n"
                           "    Virtual "
                        << kMonitorWidth * monitors.count << " " << kMonitorHeight
                        << "\n"
                           "  EndSubSection\n"
                           "EndSection\n";
  // Run as root on a desk, Xorg would take a virtual terminal of its own and switch the console
  // to it: it shares the current one instead and never switches.
  StartServer({"Xorg", "-displayfd", kDisplayFdArgument, "-config", config, "-noreset", "-logfile",
               ArtifactPath("xorg-server.log"), "-nolisten", "tcp", "-sharevts", "-novtswitch"},
              "xorg.log");
  if (!ok()) return;
  const std::string mode = "1920x1080_60";
  // The timings give about 60 Hz: 173,000,000 pixels a second / (2576 * 1120 per frame) = 59.96.
  // The visible size is fixed at 1920x1080 while positions step by kMonitorWidth, so changing one
  // without the other leaves gaps or overlaps.
  bool set = RunTool({"xrandr", "--newmode", mode, "173.00", "1920", "2048", "2248", "2576", "1080",
                      "1083", "1088", "1120", "-hsync", "+vsync"});
  // The arguments for all outputs are gathered and passed to a single xrandr call. Each monitor
  // stands to the right of the one before, and the first is the primary.
  std::vector<std::string> outputs{"xrandr"};
  for (int i = 0; i < monitors.count; ++i) {
    const std::string output = "DUMMY" + std::to_string(i);
    set = set && RunTool({"xrandr", "--addmode", output, mode});
    outputs.insert(outputs.end(), {"--output", output, "--mode", mode, "--pos",
                                   std::to_string(i * kMonitorWidth) + "x0"});
    if (i == 0) outputs.push_back("--primary");
  }
  // The dummy driver reports the second output as connected only once a client has had the
  // outputs probed, which a plain query does; SDL asks for the current state without a probe
  // and would see one display.
  if (!set || !RunTool(outputs) || !RunTool({"xrandr", "--query"})) {
    error_ = "xrandr could not set up " + std::to_string(monitors.count) + " monitors";
    Stop(server_, SIGTERM);
    server_ = -1;
  }
}

Session::~Session() {
  // Programs go first, then the server, then the home they may still be writing to. launched_
  // holds only processes whose exit has not been collected, so a number the system has since given
  // to another process is not signalled.
  for (pid_t pid : launched_) Stop(pid, SIGKILL);
  if (server_ > 0) Stop(server_, SIGTERM);
  // FTW_DEPTH visits a folder's contents before the folder, as RemoveEntry needs. FTW_PHYS does
  // not follow links, so a link a test planted is removed and its target is left alone.
  if (!home_.empty()) nftw(home_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string Session::ArtifactPath(const std::string& suffix) const {
  return std::string(QF_ARTIFACT_DIR) + "/" + testName_ + "." + suffix;
}

std::vector<std::string> Session::Environment() const {
  // Built in layers: this process's variables, minus those of the desk, then the session's own
  // display and folders, then what is in env_. A map keeps one value for each name.
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    // Splits at the first '=', so a value that contains one stays whole: "A=b=c" gives A the value
    // "b=c".
    if (eq) vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  // Nothing of the desk the tests run on leaks in: another display, or its folders.
  for (const char* name : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                           "XDG_STATE_HOME", "XAUTHORITY"}) {
    vars.erase(name);
  }
  vars["DISPLAY"] = display_;
  vars["HOME"] = home_;
  vars["XDG_CONFIG_HOME"] = ConfigDir();
  vars["XDG_RUNTIME_DIR"] = RuntimeDir();
  vars["TMPDIR"] = TempDir();
  vars[kNoShaderCacheName] = kNoShaderCacheValue;
  return EnvironmentWith(std::move(vars), env_, kUnset);
}

pid_t Session::Launch() { return Launch({}); }

// The prefix is a wrapper command line placed before the program, such as setpriv with its
// options. Wrappers that exec the program keep the returned pid valid for it. The log is opened
// for appending, so several launches in one test share it.
pid_t Session::Launch(const std::vector<std::string>& prefix,
                      const std::vector<std::string>& args) {
  if (!ok()) return -1;
  const int log = open(ArtifactPath("quillfin.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  std::vector<std::string> argv = prefix;
  argv.push_back(program_);
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = Spawn(argv, Environment(), log, log);
  if (log >= 0) close(log);
  if (pid > 0) launched_.push_back(pid);
  return pid;
}

// Output goes to files, not pipes, so a program that prints a lot cannot block on a full pipe. On
// a timeout the result is -1, *out and *err are untouched, and the process stays in launched_ for
// the destructor to kill.
int Session::RunToEnd(const std::vector<std::string>& args, std::string* out, std::string* err,
                      Ms timeout) {
  if (!ok()) return -1;
  const std::string outPath = home_ + "/run.stdout";
  const std::string errPath = home_ + "/run.stderr";
  const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv{program_};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = Spawn(argv, Environment(), outFd, errFd);
  if (outFd >= 0) close(outFd);
  if (errFd >= 0) close(errFd);
  if (pid <= 0) return -1;
  launched_.push_back(pid);
  int status = -1;
  if (!WaitForExit(pid, timeout, &status)) return -1;
  if (out) *out = WholeFile(outPath);
  if (err) *err = WholeFile(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return status;
}

std::string Session::StartedProgramLogPath(const std::string& program) const {
  return ArtifactPath(Sanitised(program) + ".log");
}

pid_t Session::StartProgram(const std::vector<std::string>& argv) {
  if (!ok() || argv.empty()) return -1;
  const int log = open(StartedProgramLogPath(argv[0]).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const pid_t pid = Spawn(argv, Environment(), log, log);
  if (log >= 0) close(log);
  if (pid > 0) launched_.push_back(pid);
  return pid;
}

bool Session::WaitForExit(pid_t pid, Ms timeout, int* status) {
  if (!WaitPid(pid, timeout, status)) return false;
  // Once the exit is collected the system may reuse the number, so it must leave the list. After a
  // timeout it stays there.
  for (auto it = launched_.begin(); it != launched_.end(); ++it) {
    if (*it == pid) {
      launched_.erase(it);
      break;
    }
  }
  return true;
}

bool Session::IsRunning(pid_t pid) {
  int status = 0;
  // An exited child that nobody has waited for still answers kill(pid, 0), so it is collected
  // first. Its status is dropped here, and a later WaitForExit cannot get it. For a pid that is no
  // child of this process, waitpid fails and kill decides.
  if (waitpid(pid, &status, WNOHANG) == pid) {
    launched_.erase(std::remove(launched_.begin(), launched_.end(), pid), launched_.end());
    return false;
  }
  return kill(pid, 0) == 0;
}

bool Session::RunTool(const std::vector<std::string>& argv, std::string* out, Ms timeout) {
  return RunToCompletion(argv, EnvironmentWithDisplay(display_), out, timeout);
}

bool Session::GetWindowInfo(unsigned long id, WindowInfo* out) {
  std::string text;
  if (!RunTool({"xwininfo", "-id", std::to_string(id)}, &text)) return false;
  WindowInfo info;
  info.id = id;
  std::istringstream lines(text);
  std::string line;
  // Reads the number after a label, if this line has it; atoi skips the spaces between. The search
  // is case-sensitive, so "Border width:" is not taken for "Width:".
  auto value = [&line](const char* key, int* v) {
    const std::size_t at = line.find(key);
    if (at != std::string::npos) *v = std::atoi(line.c_str() + at + std::strlen(key));
  };
  while (std::getline(lines, line)) {
    value("Absolute upper-left X:", &info.x);
    value("Absolute upper-left Y:", &info.y);
    value("Width:", &info.width);
    value("Height:", &info.height);
    if (line.find("Map State: IsViewable") != std::string::npos) info.viewable = true;
  }
  *out = info;
  return true;
}

std::vector<WindowInfo> Session::FindWindows(const std::string& name, bool viewableOnly) {
  std::vector<WindowInfo> found;
  std::string text;
  // --name matches a regular expression; anchor and escape it to mean exactly this name.
  std::string pattern = "^";
  // A name such as "a.b" becomes "^a\.b$", which matches neither "axb" nor a longer title.
  for (char c : name) {
    if (std::strchr(".[]()*+?{}|^$\\", c)) pattern += '\\';
    pattern += c;
  }
  pattern += "$";
  RunTool({"xdotool", "search", "--name", pattern}, &text);  // fails when nothing matches
  std::istringstream ids(text);
  unsigned long id = 0;
  while (ids >> id) {
    WindowInfo info;
    // A window can vanish between the search and this query; it is then left out.
    if (GetWindowInfo(id, &info) && (info.viewable || !viewableOnly)) found.push_back(info);
  }
  return found;
}

bool Session::WaitForWindow(const std::string& name, Ms timeout, WindowInfo* out) {
  const auto deadline = Clock::now() + timeout;
  // The body runs before the deadline is checked, so a timeout of 0 still looks once.
  do {
    const std::vector<WindowInfo> found = FindWindows(name);
    if (!found.empty()) {
      if (out) *out = found.front();
      return true;
    }
    std::this_thread::sleep_for(Ms{50});
  } while (Clock::now() < deadline);
  return false;
}

bool Session::WaitForNoWindow(const std::string& name, Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  do {
    if (FindWindows(name).empty()) return true;
    std::this_thread::sleep_for(Ms{50});
  } while (Clock::now() < deadline);
  return false;
}

bool Session::Key(const std::string& keysym) { return RunTool({"xdotool", "key", keysym}); }

bool Session::MoveMouse(int x, int y) {
  return RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
}

bool Session::Click(int x, int y, int button) {
  return MoveMouse(x, y) && RunTool({"xdotool", "click", std::to_string(button)});
}

std::string Session::Screenshot(const std::string& name) {
  const std::string xwd = ArtifactPath(Sanitised(name) + ".xwd");
  const std::string png = ArtifactPath(Sanitised(name) + ".png");
  const bool ok =
      RunTool({"xwd", "-root", "-silent", "-out", xwd}) && RunTool({"convert", xwd, png});
  // The raw dump goes whether or not the conversion worked; only the PNG is kept. An empty result
  // means there is no picture.
  unlink(xwd.c_str());
  return ok ? png : std::string();
}

Image ReadPpm(const std::string& path) {
  Image image;
  std::ifstream in(path, std::ios::binary);
  // Header fields may be separated by comments ("# ..." up to the end of the line).
  auto field = [&in]() {
    std::string token;
    // Ends with a token or when the stream fails. A truncated header thus yields "", which atoi
    // turns into 0, and the check below rejects it.
    while (in && token.empty()) {
      in >> std::ws;
      if (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
      } else {
        in >> token;
      }
    }
    return token;
  };
  const std::string magic = field();
  image.width = std::atoi(field().c_str());
  image.height = std::atoi(field().c_str());
  const int maxval = std::atoi(field().c_str());
  // Exactly one whitespace byte stands between the header and the pixels. Skipping whitespace in
  // general would swallow pixel bytes that happen to equal a space or a newline.
  in.get();
  if (magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0) return Image{};
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  // A file shorter than its header promises sets the fail state, so a partly filled picture is
  // never returned.
  if (!in) return Image{};
  return image;
}

Image Session::Capture() {
  Image image;
  const std::string xwd = home_ + "/capture.xwd";
  const std::string ppm = home_ + "/capture.ppm";
  // Eight bits a channel gives the maximum value of 255 that ReadPpm insists on. Both files are
  // removed afterwards, so a later failed capture cannot pick up an old picture.
  if (RunTool({"xwd", "-root", "-silent", "-out", xwd}) &&
      RunTool({"convert", xwd, "-depth", "8", "ppm:" + ppm})) {
    image = ReadPpm(ppm);
  }
  unlink(xwd.c_str());
  unlink(ppm.c_str());
  return image;
}

namespace {

// Watches the window being redrawn, through the X DAMAGE extension, until `seen` (called at
// every repaint) returns true or the deadline passes. False when DAMAGE cannot be had.
bool WatchRepaints(const std::string& display, unsigned long window, Clock::time_point deadline,
                   const std::function<bool()>& seen) {
  Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  // The handler applies to the whole process, and Xlib's default one exits on an error, so the
  // previous handler is put back on every way out from here.
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  int eventBase = 0, errorBase = 0;
  if (!XDamageQueryExtension(dpy, &eventBase, &errorBase)) {
    XCloseDisplay(dpy);
    XSetErrorHandler(previous);
    return false;
  }
  // One notice each time the window goes from clean to drawn on; subtracting makes it clean.
  const Damage damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
  XFlush(dpy);
  bool done = false;
  while (!done && Clock::now() < deadline) {
    // Events that Xlib has already read no longer make the socket readable, so the queue is
    // emptied before poll waits on it.
    while (!done && XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == eventBase + XDamageNotify) {
        done = seen();
        XDamageSubtract(dpy, damage, None, None);
        XFlush(dpy);
      }
    }
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    // The wait is capped at 20 ms so the deadline is noticed even when nothing is drawn.
    if (!done) poll(&p, 1, 20);
  }
  XDamageDestroy(dpy, damage);
  // Makes the server answer for the requests so far while errors are still ignored; the window may
  // already be gone.
  XSync(dpy, False);
  XCloseDisplay(dpy);
  XSetErrorHandler(previous);
  return true;
}

}  // namespace

int Session::CountRepaints(unsigned long window, int atLeast, Ms timeout) {
  // A frame that shows only what changed reaches the window as a burst of copies, which may
  // come as several notices: notices this close together are one redraw.
  constexpr Ms kBurst{4};
  int count = 0;
  Clock::time_point last{};
  if (!WatchRepaints(display_, window, Clock::now() + timeout, [&] {
        const Clock::time_point now = Clock::now();
        const bool next = count == 0 || now - last > kBurst;
        // Moved on by every notice, counted or not, so a burst lasts as long as its notices keep
        // close. Notices at 0, 2, 5 and 20 ms count as two redraws: 5 is 3 ms after 2, while 20 is
        // 15 ms after 5.
        last = now;
        return next && ++count >= atLeast;
      }))
    return -1;
  // May be less than atLeast when time ran out, whereas -1 means the repaints could not be
  // watched.
  return count;
}

Ms Session::LongestRepaintGap(unsigned long window, Ms during) {
  const auto start = Clock::now();
  auto last = start;
  Ms longest{0};
  auto gapTo = [&](Clock::time_point t) {
    longest = std::max(longest, std::chrono::duration_cast<Ms>(t - last));
    last = t;
  };
  // The callback returns false so that watching lasts the full time. Repaints at 100 and 700 ms of
  // 1000 give gaps of 100, 600 and, from the last call below, 300, so the result is 600. If
  // watching is impossible, the whole period is reported as one gap.
  if (!WatchRepaints(display_, window, start + during, [&] {
        gapTo(Clock::now());
        return false;
      }))
    return during;
  gapTo(Clock::now());
  return longest;
}

std::string Session::ReadSettingsFile() const { return WholeFile(SettingsPath()); }

}  // namespace e2e
