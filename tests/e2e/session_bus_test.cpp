// The session bus: the program uses the one the session has, named in the environment or at
// $XDG_RUNTIME_DIR/bus, and where there is none it starts none (no dbus-launch, no dbus-daemon
// left behind after it ends).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "fault_support.h"

namespace {

using e2e::Ms;

// The pids of the connections on the bus at `address`, as the bus itself tells them.
std::vector<long> ConnectionPids(e2e::Session& s, const std::string& address) {
  const std::vector<std::string> ask = {"dbus-send", "--bus=" + address, "--print-reply",
                                        "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus"};
  std::string names;
  std::vector<std::string> list = ask;
  list.push_back("org.freedesktop.DBus.ListNames");
  if (!s.RunTool(list, &names)) return {};
  std::vector<long> pids;
  std::istringstream words(names);
  std::string word;
  while (words >> word) {
    // Unique names, quoted: "string \":1.4\"".
    if (word.size() < 4 || word.compare(0, 2, "\":") != 0) continue;
    std::vector<std::string> pidOf = ask;
    pidOf.push_back("org.freedesktop.DBus.GetConnectionUnixProcessID");
    pidOf.push_back("string:" + word.substr(1, word.size() - 2));
    std::string reply;
    if (!s.RunTool(pidOf, &reply)) continue;
    const std::size_t at = reply.find("uint32 ");
    if (at != std::string::npos) pids.push_back(std::atol(reply.c_str() + at + 7));
  }
  return pids;
}

bool WaitForSocket(const std::string& path, Ms timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  struct stat st {};
  while (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(Ms{20});
  }
  return true;
}

bool HasTool(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

TEST(SessionBus, UsesTheSessionsBusAndStartsNoneOfItsOwn) {
  enum class Bus { kNone, kInEnvironment, kInRuntimeFolder };
  struct Case {
    const char* name;
    Bus bus;
  };
  const Case cases[] = {
      {"no session bus", Bus::kNone},
      {"DBUS_SESSION_BUS_ADDRESS names the bus", Bus::kInEnvironment},
      {"the bus listens at $XDG_RUNTIME_DIR/bus", Bus::kInRuntimeFolder},
  };
  for (const char* tool : {"/usr/bin/strace", "/usr/bin/dbus-daemon", "/usr/bin/dbus-send"}) {
    if (!HasTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    s.UnsetEnv("DBUS_SESSION_BUS_ADDRESS");
    std::string address;
    if (c.bus != Bus::kNone) {
      const std::string socket =
          c.bus == Bus::kInRuntimeFolder ? s.RuntimeDir() + "/bus" : s.home() + "/session-bus";
      address = "unix:path=" + socket;
      ASSERT_GT(s.StartProgram({"dbus-daemon", "--session", "--nofork", "--address=" + address}),
                0);
      ASSERT_TRUE(WaitForSocket(socket, Ms{10000})) << "dbus-daemon made no socket";
      if (c.bus == Bus::kInEnvironment) s.SetEnv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    // Every program the aquarium starts, and every one they start, is in the trace.
    const std::string trace = s.home() + "/exec-trace";
    const pid_t pid =
        s.Launch({"strace", "-f", "-qq", "-e", "trace=execve", "-e", "signal=none", "-o", trace});
    e2e::WindowInfo w;
    int boxes = 0;
    ASSERT_TRUE(e2e::WaitForMainWindow(s, pid, &w, &boxes));
    if (c.bus != Bus::kNone) {
      // The bus knows the program (strace's child, the only process strace started) by its pid;
      // SDL connects in its start-up, before the window.
      const std::string children = e2e::ReadFile("/proc/" + std::to_string(pid) + "/task/" +
                                                 std::to_string(pid) + "/children");
      const long program = std::atol(children.c_str());
      ASSERT_GT(program, 0);
      const std::vector<long> pids = ConnectionPids(s, address);
      EXPECT_NE(std::find(pids.begin(), pids.end(), program), pids.end())
          << "the program is not on the session's bus";
    }
    EXPECT_TRUE(e2e::RunsAndQuits(s, pid));
    const std::string execs = e2e::ReadFile(trace);
    EXPECT_FALSE(execs.empty()) << "no trace";
    EXPECT_EQ(execs.find("dbus-launch"), std::string::npos) << execs;
    EXPECT_EQ(execs.find("dbus-daemon"), std::string::npos) << execs;
  }
}

}  // namespace
