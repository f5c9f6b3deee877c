// RunProgram: fork and exec with a prepared environment (the benchmark has GL threads of its
// own, so nothing is allocated between fork and exec), then watch the shim's swap log.
#include "program_run.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace {

constexpr double kFirstSwapTimeoutS = 60.0;

// Reads the same clock as the swap log's times, so RunProgram can subtract its own start time from
// a logged swap.
uint64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

// Reads the log as raw 8-byte values in the machine's own byte order. An incomplete value at the
// end is dropped, and a log that can't be opened gives an empty list, which RunProgram reports as
// failure.
std::vector<uint64_t> ReadSwapLog(const std::string& path) {
  std::vector<uint64_t> swaps;
  std::ifstream in(path, std::ios::binary);
  uint64_t ns;
  while (in.read(reinterpret_cast<char*>(&ns), sizeof ns)) swaps.push_back(ns);
  return swaps;
}

// The kernel gives VmHWM in kB, so 204800 becomes 200 MB. The line exists only while the process
// has its memory, so call this before stopping it; without the line the result is 0.
double PeakRssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

// User and system CPU time of the process so far, every thread's, in milliseconds.
double ProcessCpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos) return 0;
  // Skipping the parenthesis and the blank after it leaves the state, which is field 3 of the stat
  // line; that is why the count below starts at 3.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::strtod(field.c_str(), nullptr);
    if (i == 15) stime = std::strtod(field.c_str(), nullptr);
  }
  // The fields are in clock ticks: at 100 ticks a second, 250 ticks are 2500 ms.
  return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Frames the swap log holds so far.
std::uintmax_t SwapsLogged(const std::string& log) {
  // A log that doesn't exist yet counts as no frames, and the division ignores a partly written
  // entry.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(log, ec);
  return ec ? 0 : size / sizeof(uint64_t);
}

// The benchmark's own environment with the program's variables replacing any of the same name.
std::vector<std::string> ProgramEnvironment(const ProgramRunOptions& o, const std::string& home,
                                            const std::string& log) {
  std::vector<std::string> set = {
      "HOME=" + home,
      "XDG_CONFIG_HOME=" + home + "/.config",
      "XDG_DATA_HOME=" + home + "/.local/share",
      "XDG_CACHE_HOME=" + (o.cacheDir.empty() ? home + "/.cache" : o.cacheDir),
      "XDG_RUNTIME_DIR=" + home + "/run",
      "TMPDIR=" + home + "/tmp",
      "SDL_AUDIODRIVER=dummy",
      "DISPLAY=" + o.display,
      "LP_NUM_THREADS=" + std::to_string(o.llvmpipeThreads),
      "LD_PRELOAD=" + o.shim,
      "QF_SWAP_LOG=" + log,
  };
  // Added before the merge below, so these replace inherited values; without forceSoftware the
  // inherited ones pass through.
  if (o.forceSoftware) {
    set.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    set.push_back("GALLIUM_DRIVER=llvmpipe");
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // The comparison includes the equals sign, so an inherited TMP isn't taken for TMPDIR.
    bool replaced = false;
    for (const std::string& s : set)
      replaced = replaced || s.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
  return env;
}

}  // namespace

bool RunProgram(const ProgramRunOptions& options, double seconds, ProgramRun& out) {
  char base[] = "/tmp/quillfin-bench-home-XXXXXX";
  if (!mkdtemp(base)) return false;
  const std::string home = base;
  for (const char* sub : {"/.config", "/.local/share", "/.cache", "/run", "/tmp"})
    std::filesystem::create_directories(home + sub);
  std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);
  const std::string log = home + "/swaps";

  std::vector<std::string> env = ProgramEnvironment(options, home, log);
  // These pointers lead into the strings of env, which must stay unchanged until execve has run.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = options.program;
  std::string fullMesh = "--full-mesh", fishOption = "--fish", fish = std::to_string(options.fish);
  std::vector<char*> argv{program.data()};
  if (options.fullMesh) argv.push_back(fullMesh.data());
  if (options.fish >= 0) argv.push_back(fishOption.data()), argv.push_back(fish.data());
  argv.push_back(nullptr);

  // Taken before the fork, so the start-up figure includes process creation and loading.
  const uint64_t start = NowNs();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    execve(argv[0], argv.data(), envp.data());
    // Leaves without running the parent's exit handlers or flushing its copied stdio buffers.
    _exit(127);
  }

  bool swapped = false;
  const uint64_t deadline = start + static_cast<uint64_t>(kFirstSwapTimeoutS * 1e9);
  int status = 0;
  bool exited = false;
  while (!swapped && NowNs() < deadline) {
    std::error_code ec;
    // On error file_size returns the largest possible value, which would pass the size test, so ec
    // must be checked too.
    swapped = std::filesystem::file_size(log, ec) >= sizeof(uint64_t) && !ec;
    // A successful waitpid reaps the child and frees its pid; from then on exited keeps the code
    // from signalling or measuring that pid.
    if (!swapped && waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      break;
    }
    if (!swapped) usleep(1000);
  }
  const uint64_t settleDeadline = NowNs() + 120000000000ull;
  while (swapped && !exited && options.settleSwaps > 0 && NowNs() < settleDeadline) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(log, ec);
    // The first swap is in the log too: 210 settling swaps need 211 entries, or 1688 bytes.
    // Running out of time here isn't a failure; measuring starts anyway.
    if (!ec && size >= sizeof(uint64_t) * static_cast<unsigned>(options.settleSwaps + 1)) break;
    usleep(5000);
    exited = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (swapped && seconds > 0) {
    const double cpu0 = ProcessCpuMs(pid);
    const std::uintmax_t swaps0 = SwapsLogged(log);
    const uint64_t until = NowNs() + static_cast<uint64_t>(seconds * 1e9);
    while (NowNs() < until && !exited) {
      usleep(20000);
      exited = waitpid(pid, &status, WNOHANG) == pid;
    }
    const std::uintmax_t swaps = SwapsLogged(log) - swaps0;
    // A reaped process has no CPU figures left to read, so frameCpuMs keeps its 0. Otherwise 1200
    // ms over 300 swaps gives 4 ms a frame.
    if (!exited && swaps > 0)
      out.frameCpuMs = (ProcessCpuMs(pid) - cpu0) / static_cast<double>(swaps);
  }
  if (!exited) {
    out.peakRssMb = PeakRssMb(pid);
    kill(pid, SIGTERM);
    // Allows about two seconds for a clean exit before SIGKILL.
    for (int i = 0; i < 200 && !exited; ++i) {
      exited = waitpid(pid, &status, WNOHANG) == pid;
      if (!exited) usleep(10000);
    }
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  // Must come before the home is removed, since the log lies inside it.
  out.swapNs = ReadSwapLog(log);
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  if (out.swapNs.empty()) {
    std::fprintf(stderr, "quillfin-bench: %s never swapped a frame (%s)\n", options.program.c_str(),
                 exited ? "it exited" : "timed out");
    return false;
  }
  out.startupMs = static_cast<double>(out.swapNs.front() - start) / 1e6;
  return true;
}
