// sway headless as an unprivileged user, its clients, grim, wtype and swaymsg.
#include "sway_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "processes.h"

// Starts sway for one test, keeps its clients running and reads back what it shows. The
// constructor checks the programs, prepares a user and a temporary folder, then starts sway and
// polls until sockets, outputs, keyboard and bar are there. Later calls build on two helpers:
// AsUser puts the change of user before a command, and ClientEnvironment leads that command to
// this session's sockets. Short commands such as swaymsg run to completion, while long-lived
// clients go through Launch, which notes their pids. The destructor relies on those pids and on
// base_ to undo it all.
extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// sway refuses to run as root; a root test runs it, and its clients, as this user.
constexpr const char* kUser = "quillfin-sway";
constexpr int kMostOutputs = 8;  // outputs the configuration places, made or remade

// remove() deletes files and empty folders alike, so one callback serves the whole tree. A nonzero
// result ends the nftw walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

std::string LastLines(const std::string& path, std::size_t count) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  std::string out;
  // With 20 lines and a count of 15 this starts at index 5, and with 4 lines at 0. The comparison
  // comes first because an unsigned 4 - 15 would wrap to a huge index. A file that cannot be
  // opened gives an empty string.
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
    out += lines[i] + "\n";
  return out;
}

// The first entry of `folder` whose name starts with `prefix` and is a socket.
std::string SocketIn(const std::string& folder, const std::string& prefix) {
  // Stays empty when the folder cannot be opened or no entry fits, which the start-up loop takes
  // as "not there yet".
  std::string found;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      struct stat st;
      const std::string path = folder + "/" + e->d_name;
      // The name alone is not enough: a Wayland display keeps a regular lock file beside its
      // socket, wayland-1.lock next to wayland-1, and the prefix fits both.
      if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0 &&
          stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        found = e->d_name;
        break;
      }
    }
    closedir(dir);
  }
  return found;
}

std::string Hex(std::uint32_t colour) {
  // Room for '#', six digits and the final zero: 0x203040 becomes "#203040". A value above
  // 0xffffff would lose its last digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", colour);
  return text;
}

}  // namespace

SwaySession::SwaySession(int outputs, int width, int height, bool desktopClient)
    : testName_(CurrentTestName()), width_(width), height_(height) {
  if (access("/usr/bin/sway", X_OK) != 0 || access("/usr/bin/grim", X_OK) != 0) {
    CannotRun("sway or grim is not installed (scripts/install-deps installs them)");
    return;
  }
  if (!MakeUserAndFolders()) return;
  StartCompositor(outputs, width, height, desktopClient);
}

// Clients go first, then the compositor they are connected to, and last the folder that holds
// their home, the sockets and the configuration.
SwaySession::~SwaySession() {
  for (pid_t pid : launched_) Stop(pid, SIGKILL);
  // sway ends its bar and its background helper as it leaves.
  if (compositor_ > 0) Stop(compositor_, SIGTERM);
  // FTW_DEPTH hands over a folder's contents before the folder, which must be empty to be removed.
  // FTW_PHYS does not follow symbolic links, so a link made by a client cannot lead the deletion
  // out of base_.
  if (!base_.empty()) nftw(base_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// For reasons that lie in the machine: START_SWAY skips the test when cannotRun_ is set. A step
// that writes error_ alone does not ask for that skip.
void SwaySession::CannotRun(const std::string& why) {
  cannotRun_ = true;
  error_ = why;
}

bool SwaySession::MakeUserAndFolders() {
  // The result is not looked at, since the folder usually exists from an earlier test.
  mkdir(QF_ARTIFACT_DIR, 0755);
  if (geteuid() == 0) {
    if (!getpwnam(kUser)) {
      RunToCompletion({"useradd", "--system", "--user-group", "--no-create-home", "--home-dir",
                       "/nonexistent", "--shell", "/usr/sbin/nologin", kUser},
                      {"PATH=/usr/sbin:/usr/bin:/sbin:/bin"}, nullptr, Ms{30000});
    }
    // This second lookup, not useradd's exit status, decides: a user that another test process
    // made in the meantime serves as well.
    const passwd* pw = getpwnam(kUser);
    if (!pw) {
      CannotRun(std::string("cannot create the user ") + kUser + " that sway runs as");
      return false;
    }
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
  } else {
    // Without root the session runs as the caller. AsUser then adds no prefix, and the chown calls
    // below merely name the present owner.
    uid_ = geteuid();
    gid_ = getegid();
  }
  // Everything the user needs lies in one folder it can enter from /, which /root is not.
  std::string base = "/tmp/qf-sway-XXXXXX";
  // mkdtemp replaces the X's in place and makes the folder with mode 0700. Under root the sway
  // user could not enter that, hence 0755.
  if (!mkdtemp(base.data()) || chmod(base.c_str(), 0755) != 0) {
    error_ = "cannot make a temporary folder";
    return false;
  }
  // Set only once the folder exists, because the destructor deletes whatever base_ names.
  base_ = base;
  home_ = base_ + "/home";
  // The order matters: mkdir makes no parents, so home_ comes before the two folders inside it.
  // Mode 0700 with the user as owner also suits XDG_RUNTIME_DIR, which has to be private to its
  // user.
  for (const std::string& dir : {home_, RuntimeDir(), home_ + "/tmp", ConfigDir()}) {
    if (mkdir(dir.c_str(), 0700) != 0 || chown(dir.c_str(), uid_, gid_) != 0) {
      error_ = "cannot make " + dir;
      return false;
    }
  }
  return true;
}

bool SwaySession::StartCompositor(int outputs, int width, int height, bool desktopClient) {
  // Our own configuration: outputs side by side on the desktop colour, a bar in a colour no
  // scene has, no Xwayland, and nothing of a user's own configuration.
  std::ostringstream config;
  config << "xwayland disable\n";
  for (int i = 1; i <= kMostOutputs; ++i) {
    // With a width of 1280, HEADLESS-1 lies at x 0, HEADLESS-2 at 1280 and HEADLESS-3 at 2560.
    // Outputs that AddOutput makes later find their place here too.
    config << "output HEADLESS-" << i << " resolution " << width << "x" << height << " position "
           << (i - 1) * width << " 0";
    if (desktopClient) config << " bg " << Hex(kDesktopColour) << " solid_color";
    config << "\n";
  }
  config << "bar {\n"
            "  position top\n"
            "  status_command while date +%H:%M:%S; do sleep 1; done\n"
            "  colors {\n"
            "    background "
         << Hex(kBarColour)
         << "\n"
            "  }\n"
            "}\n";
  const std::string configPath = base_ + "/sway.config";
  std::ofstream(configPath) << config.str();
  // This process writes the file but the sway user reads it, whatever the umask was.
  chmod(configPath.c_str(), 0644);

  const std::string logPath = ArtifactPath("sway.log");
  // Opened here and passed on as a descriptor, so the sway user needs no right to write in the
  // artifact folder.
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> env = ClientEnvironment();
  // The list is made for clients. sway is to open the sockets itself, and their names are not
  // known yet, so the variables that point to them are taken out again.
  env.erase(std::remove_if(env.begin(), env.end(),
                           [](const std::string& v) {
                             return v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                                    v.rfind("SWAYSOCK=", 0) == 0 || v.rfind("SDL_", 0) == 0;
                           }),
            env.end());
  for (const char* var :
       {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"})
    env.emplace_back(var);
  compositor_ = Spawn(AsUser({"sway", "--config", configPath}), env, log, log);
  if (log >= 0) close(log);
  if (compositor_ <= 0) {
    CannotRun("sway could not be started");
    return false;
  }

  // Ready when both its sockets are there and it answers on the one of its IPC.
  const auto deadline = Clock::now() + kStartTimeout;
  // Each of the three waiting loops below measures against this one deadline, so a slow start
  // leaves less time for the keyboard and the bar.
  for (;;) {
    if (!IsRunning(compositor_)) {
      // IsRunning has already reaped the process. Its number may be given to another one, so the
      // destructor must not signal it; ok() turns false as well.
      compositor_ = -1;
      CannotRun("sway could not start here:\n" + LastLines(logPath, 15));
      return false;
    }
    // Both names are stored before Msg is called, because ClientEnvironment builds SWAYSOCK from
    // them. The tests for empty names keep swaymsg from running until then.
    socket_ = SocketIn(RuntimeDir(), "wayland-");
    ipcSocket_ = SocketIn(RuntimeDir(), "sway-ipc.");
    if (!socket_.empty() && !ipcSocket_.empty() && Msg({"-t", "get_version"})) break;
    if (Clock::now() >= deadline) {
      error_ = "sway did not answer within the deadline:\n" + LastLines(logPath, 15);
      Stop(compositor_, SIGTERM);
      compositor_ = -1;
      return false;
    }
    std::this_thread::sleep_for(Ms{50});
  }
  // The headless backend starts with one output; the others come as if plugged in.
  for (int i = static_cast<int>(Outputs().size()); i < outputs; ++i) {
    if (!Msg({"create_output"})) {
      error_ = "swaymsg create_output failed";
      return false;
    }
  }
  std::vector<OutputInfo> found;
  if (!WaitForOutputs(static_cast<std::size_t>(outputs), kStartTimeout, &found)) {
    error_ = "sway did not show " + std::to_string(outputs) + " outputs";
    return false;
  }
  // Without input devices the seat has a keyboard only while a virtual one exists; a client
  // that binds it only once wtype's keyboard appears misses the keys wtype sends at once. A
  // virtual keyboard that stays for the whole session keeps the seat's keyboard there.
  if (Launch({"wtype", "-s", "86400000", "-k", "F24"}) <= 0) {
    error_ = "wtype could not be started";
    return false;
  }
  // wtype first sleeps 86400000 ms, which is a day, so F24 is not pressed within a normal session
  // and its keyboard stays until the destructor kills it. Launch returns before that keyboard
  // exists, hence the polling of sway's seat list.
  for (;;) {
    std::string seats;
    if (Msg({"-t", "get_seats", "--raw"}, &seats) &&
        seats.find("\"keyboard\"") != std::string::npos)
      break;
    if (Clock::now() >= deadline) {
      error_ = "the seat got no keyboard";
      return false;
    }
    std::this_thread::sleep_for(Ms{50});
  }
  // The bar is a client of its own: wait until it is drawn on every output.
  for (;;) {
    const Image shot = Capture();
    bool drawn = shot.ok();
    for (const OutputInfo& o : found) {
      // Looks at the middle of each output, three rows down: (640, 3) and (1920, 3) for two
      // outputs 1280 wide. A failed capture has already made `drawn` false, so its pixels are not
      // read.
      drawn = drawn && shot.At(o.x + o.width / 2, o.y + 3) == kBarColour;
    }
    if (drawn) return true;
    if (Clock::now() >= deadline) {
      error_ = "the bar was not drawn on every output (see " + Screenshot("no-bar") + ")";
      return false;
    }
    std::this_thread::sleep_for(Ms{100});
  }
}

std::string SwaySession::ArtifactPath(const std::string& suffix) const {
  return std::string(QF_ARTIFACT_DIR) + "/" + testName_ + "." + suffix;
}

std::string SwaySession::LogPath(const std::string& program) const {
  // Without a slash rfind gives npos, and npos + 1 is 0, so "foot" stays whole; "/tmp/x/probe"
  // becomes "probe".
  std::string name = program.substr(program.rfind('/') + 1);
  return ArtifactPath(name + ".log");
}

std::vector<std::string> SwaySession::ClientEnvironment() const {
  // Built anew for each start, so SetEnv and UnsetEnv act on later clients and leave running ones
  // as they are.
  std::map<std::string, std::string> vars;
  // Of the desk the tests run on only what the sanitisers and the locale want.
  for (char** e = environ; *e; ++e) {
    for (const char* keep : {"ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS=", "LANG="}) {
      if (std::strncmp(*e, keep, std::strlen(keep)) == 0) {
        // Cannot be null: the prefix that just matched ends in '='.
        const char* eq = std::strchr(*e, '=');
        vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
      }
    }
  }
  vars["PATH"] = "/usr/local/bin:/usr/bin:/bin";
  vars["HOME"] = home_;
  vars["XDG_CONFIG_HOME"] = ConfigDir();
  vars["XDG_RUNTIME_DIR"] = RuntimeDir();
  vars["TMPDIR"] = home_ + "/tmp";
  // A bare name, which clients look up in XDG_RUNTIME_DIR; SWAYSOCK on the next line needs the
  // full path.
  vars["WAYLAND_DISPLAY"] = socket_;
  vars["SWAYSOCK"] = RuntimeDir() + "/" + ipcSocket_;
  vars["SDL_AUDIODRIVER"] = "dummy";
  vars["SDL_VIDEODRIVER"] = "wayland";
  vars[kNoShaderCacheName] = kNoShaderCacheValue;
  return EnvironmentWith(std::move(vars), env_, kUnset);
}

std::vector<std::string> SwaySession::AsUser(const std::vector<std::string>& argv) const {
  std::vector<std::string> out;
  if (geteuid() == 0) {
    // setpriv replaces itself with the command, so the pid that Spawn returns is the program's own
    // and signals reach it. --clear-groups drops the supplementary groups inherited from root.
    out = {"setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
           "--clear-groups"};
  }
  out.insert(out.end(), argv.begin(), argv.end());
  return out;
}

bool SwaySession::RunAsUser(const std::vector<std::string>& argv, std::string* out, Ms timeout) {
  return RunToCompletion(AsUser(argv), ClientEnvironment(), out, timeout);
}

std::string SwaySession::CopyProgram(const std::string& path) {
  const std::string copy = base_ + "/" + path.substr(path.rfind('/') + 1);
  std::ifstream in(path, std::ios::binary);
  std::ofstream out(copy, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  // Closed before the check so that a failed last write shows in `out`, and because Linux refuses
  // to execute a file that is still open for writing.
  out.close();
  if (!in || !out || chmod(copy.c_str(), 0755) != 0) return std::string();
  return copy;
}

pid_t SwaySession::Launch(const std::vector<std::string>& argv, int keepFd) {
  if (!ok() || argv.empty()) return -1;
  // Appends, so two starts of the same program share one log. A caller that parses the log empties
  // it first, as CheckEglProbe does.
  const int log = open(LogPath(argv[0]).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const pid_t pid = Spawn(AsUser(argv), ClientEnvironment(), log, log, keepFd);
  if (log >= 0) close(log);
  if (pid > 0) launched_.push_back(pid);
  return pid;
}

bool SwaySession::WaitForExit(pid_t pid, Ms timeout, int* status) {
  // After a timeout the pid stays in launched_, so the destructor still ends the client. Once
  // reaped it is taken out, since the number may be reused.
  if (!WaitPid(pid, timeout, status)) return false;
  launched_.erase(std::remove(launched_.begin(), launched_.end(), pid), launched_.end());
  return true;
}

bool SwaySession::IsRunning(pid_t pid) {
  int status = 0;
  // Comes before kill because a child that has exited but was not reaped still answers signal 0.
  // This reaps it, so a later WaitForExit on the same pid has no status left to collect.
  if (waitpid(pid, &status, WNOHANG) == pid) {
    launched_.erase(std::remove(launched_.begin(), launched_.end(), pid), launched_.end());
    return false;
  }
  return kill(pid, 0) == 0;
}

bool SwaySession::Msg(const std::vector<std::string>& args, std::string* out) {
  std::vector<std::string> argv{"swaymsg"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunAsUser(argv, out, Ms{10000});
}

Json SwaySession::Tree() {
  std::string text;
  return Msg({"-t", "get_tree", "--raw"}, &text) ? Json::Parse(text) : Json{};
}

std::vector<OutputInfo> SwaySession::Outputs() {
  std::vector<OutputInfo> found;
  std::string text;
  if (!Msg({"-t", "get_outputs", "--raw"}, &text)) return found;
  for (const Json& o : Json::Parse(text).items) {
    OutputInfo info;
    info.name = o["name"].text;
    info.active = o["active"].boolean;
    // An output without a boolean "dpms" counts as powered; only an explicit false turns it off.
    info.powered = o["dpms"].type != Json::Type::kBool || o["dpms"].boolean;
    info.scale = o["scale"].number;
    const Json& rect = o["rect"];
    info.x = rect["x"].Int();
    info.y = rect["y"].Int();
    info.width = rect["width"].Int();
    info.height = rect["height"].Int();
    if (info.active) found.push_back(info);
  }
  return found;
}

bool SwaySession::WaitForOutputs(std::size_t count, Ms timeout, std::vector<OutputInfo>* out) {
  const auto deadline = Clock::now() + timeout;
  do {
    std::vector<OutputInfo> found = Outputs();
    // The count must match exactly, so more outputs than asked for keep it waiting. The list is
    // read at least once, even with a timeout of zero.
    if (found.size() == count) {
      if (out) *out = found;
      return true;
    }
    std::this_thread::sleep_for(Ms{50});
  } while (Clock::now() < deadline);
  return false;
}

bool SwaySession::AddOutput(std::string* name) {
  std::vector<std::string> before;
  for (const OutputInfo& o : Outputs()) before.push_back(o.name);
  if (!Msg({"create_output"})) return false;
  const auto deadline = Clock::now() + kStartTimeout;
  do {
    for (const OutputInfo& o : Outputs()) {
      // create_output does not tell the new name, so it is found by comparison: with HEADLESS-1
      // noted before, HEADLESS-2 is the new one.
      if (std::find(before.begin(), before.end(), o.name) == before.end()) {
        if (name) *name = o.name;
        return true;
      }
    }
    std::this_thread::sleep_for(Ms{50});
  } while (Clock::now() < deadline);
  return false;
}

std::vector<SwaySession::View> SwaySession::Views() {
  std::vector<View> views;
  // Kept in a local for the whole loop, since `found` holds pointers into it.
  const Json tree = Tree();
  for (const Json& output : tree["nodes"].items) {
    std::vector<const Json*> found;
    CollectObjects(
        output,
        [](const Json& node) {
          return node["type"].text == "con" || node["type"].text == "floating_con";
        },
        &found);
    for (const Json* node : found) {
      if (!(*node)["pid"].ok()) continue;  // a container of other views
      View v;
      v.appId = (*node)["app_id"].text;
      v.title = (*node)["name"].text;
      v.output = output["name"].text;
      const Json& rect = (*node)["rect"];
      v.x = rect["x"].Int();
      v.y = rect["y"].Int();
      v.width = rect["width"].Int();
      v.height = rect["height"].Int();
      v.fullscreenMode = (*node)["fullscreen_mode"].Int();
      v.pid = (*node)["pid"].Int();
      v.visible = (*node)["visible"].boolean;
      views.push_back(v);
    }
  }
  return views;
}

bool SwaySession::Grab(const std::string& format, const std::string& output,
                       const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<std::string> argv{"grim", "-t", format};
  if (!output.empty()) argv.insert(argv.end(), {"-o", output});
  argv.push_back("-");
  // grim writes to its standard output, which this process opened: the user need not be able
  // to write where the pictures go.
  const pid_t pid = Spawn(AsUser(argv), ClientEnvironment(), fd, -1);
  close(fd);
  // Stays -1 when grim could not be started, so that case returns false too. This pid is not in
  // launched_, which is why a grim that hangs is killed here.
  int status = -1;
  if (pid <= 0 || !WaitPid(pid, Ms{15000}, &status)) Stop(pid, SIGKILL);
  return status == 0;
}

std::string SwaySession::Screenshot(const std::string& name, const std::string& output) {
  const std::string png = ArtifactPath(name + ".png");
  return Grab("png", output, png) ? png : std::string();
}

Image SwaySession::Capture(const std::string& output) {
  const std::string ppm = base_ + "/capture.ppm";
  Image image = Grab("ppm", output, ppm) ? ReadPpm(ppm) : Image{};
  // Removed whether or not grim succeeded; the pixels are in `image` by now.
  unlink(ppm.c_str());
  return image;
}

bool SwaySession::Key(const std::string& keysym) {
  // Success means that wtype has run, not that a window has handled the key; a test has to wait
  // for the effect.
  return RunAsUser({"wtype", "-k", keysym}, nullptr, Ms{10000});
}

bool SwaySession::Type(const std::string& text) {
  return RunAsUser({"wtype", text}, nullptr, Ms{10000});
}

// Needs at least three arguments: command, x and y. Only the first call starts the client that
// holds the pointer.
bool SwaySession::Pointer(const std::vector<std::string>& args) {
  if (pointerClient_.empty()) {
    const std::string copy = CopyProgram(QF_WAYLAND_POINTER_CLIENT);
    // One pointer device stays for the session: without it the seat loses its pointer, and the
    // clients theirs, whenever a command's own device goes away.
    if (copy.empty() || Launch({copy, "hold"}) <= 0) return false;
    const auto deadline = Clock::now() + kStartTimeout;
    for (std::string seats; !Msg({"-t", "get_seats", "--raw"}, &seats) ||
                            seats.find("\"pointer\"") == std::string::npos;) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(Ms{50});
    }
    // Set only once the seat lists a pointer, so after a failure the next call tries the whole
    // set-up again.
    pointerClient_ = copy;
  }
  // The far edges of the outputs give the layout's size: two of 1280x720 side by side make
  // 2560x720. Worked out for each call because AddOutput can widen the layout.
  int width = 0, height = 0;
  for (const OutputInfo& o : Outputs()) {
    width = std::max(width, o.x + o.width);
    height = std::max(height, o.y + o.height);
  }
  if (width <= 0 || height <= 0) return false;
  // The client's arguments: the command, the point, the layout's size, then the button.
  std::vector<std::string> argv{
      pointerClient_, args[0], args[1], args[2], std::to_string(width), std::to_string(height)};
  // Empty for a move. Click(1920, 360, "left") on that layout ends up as "click 1920 360 2560 720
  // left".
  argv.insert(argv.end(), args.begin() + 3, args.end());
  return RunAsUser(argv, nullptr, Ms{10000});
}

bool SwaySession::MoveMouse(int x, int y) {
  return Pointer({"move", std::to_string(x), std::to_string(y)});
}

bool SwaySession::Click(int x, int y, const std::string& button) {
  return Pointer({"click", std::to_string(x), std::to_string(y), button});
}

}  // namespace e2e
