// What the tests under sway headless share: the skip when sway cannot start, waiting with a
// deadline, a terminal window to put in front or behind, a connection opened for a client to be
// handed in WAYLAND_SOCKET, the user's settings file, a picture's facts told in words, and what
// EGL offers a client.
#pragma once
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "fault_support.h"
#include "stand_in_daemon.h"
#include "sway_session.h"

// Skips the test, with the reason, where sway cannot start here; fails it where it should have.
#define START_SWAY(s)                                 \
  do {                                                \
    if ((s).cannotRun()) GTEST_SKIP() << (s).error(); \
    ASSERT_TRUE((s).ok()) << (s).error();             \
  } while (0)

namespace e2e {

// Polls `done` until it holds or the deadline passes.
inline bool WaitUntil(const std::function<bool()>& done, Ms timeout = kStartTimeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Ms{50});
  }
  return true;
}

// The user's settings file with `text`, in the folder the program reads it from, owned by the
// user; its path, or "" when it could not be written.
inline std::string WriteUserSettings(SwaySession& s, const std::string& text) {
  const std::string folder = s.ConfigDir() + "/quillfin";
  const std::string path = folder + "/QuillfinScrSet.ini";
  if (mkdir(folder.c_str(), 0700) != 0 || !WriteFile(path, text)) return "";
  if (chown(folder.c_str(), s.uid(), s.gid()) != 0 || chown(path.c_str(), s.uid(), s.gid()) != 0)
    return "";
  return path;
}

// Starts a terminal whose window sway shows; its pid, or -1.
inline pid_t StartTerminal(SwaySession& s, const std::string& appId) {
  s.SetEnv("LANG", "C.UTF-8");  // foot wants a UTF-8 locale
  const pid_t pid = s.Launch({"foot", "--app-id=" + appId, "sleep", "600"});
  if (pid <= 0) return -1;
  const bool shown = WaitUntil([&] {
    for (const SwaySession::View& v : s.Views())
      if (v.appId == appId && v.visible) return true;
    return false;
  });
  return shown ? pid : -1;
}

// Starts a client as a locker's own compositor starts its background program: the connection
// already open, its descriptor in WAYLAND_SOCKET, and neither WAYLAND_DISPLAY nor DISPLAY set.
// `launch` starts it with the descriptor kept open; the clients started afterwards (grim,
// swaymsg) connect by WAYLAND_DISPLAY again. False when the connection could not be opened.
inline bool LaunchHandedOver(SwaySession& s, const std::function<void(int fd)>& launch) {
  const std::string path = s.SocketPath();
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::copy(path.begin(), path.end(), address.sun_path);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return false;
  }
  s.SetEnv("WAYLAND_SOCKET", std::to_string(fd));
  s.UnsetEnv("WAYLAND_DISPLAY");
  s.UnsetEnv("DISPLAY");
  launch(fd);
  close(fd);
  s.UnsetEnv("WAYLAND_SOCKET");
  s.SetEnv("WAYLAND_DISPLAY", path.substr(path.rfind('/') + 1));
  return true;
}

// The usual user settings file (UserSettings()), written as above.
inline std::string WriteUserSettings(SwaySession& s) { return WriteUserSettings(s, UserSettings()); }

inline std::string Describe(const PictureFacts& f) {
  return "mean luma " + std::to_string(f.meanLuma) + ", white " + std::to_string(f.whiteFraction) +
         ", colours " + std::to_string(f.distinctColours) + ", dark cells " +
         std::to_string(f.darkCells);
}

// Runs tests/clients/egl_probe.cpp under the compositor the session's clients connect to, prints
// and records what EGL offers there (the figures that damage-limited frames depend on) and
// checks that what EGL lists and what it answers agree. Not a judgement of the driver.
inline void CheckEglProbe(SwaySession& s, const std::string& where) {
  const std::string probe = s.CopyProgram(QF_WAYLAND_EGL_PROBE);
  ASSERT_FALSE(probe.empty());
  std::ofstream(s.LogPath(probe), std::ios::trunc).close();
  const pid_t pid = s.Launch({probe});
  ASSERT_GT(pid, 0);
  int status = -1;
  ASSERT_TRUE(s.WaitForExit(pid, kExitTimeout, &status));
  const std::string report = ReadFile(s.LogPath(probe));
  ASSERT_EQ(status, 0) << report;
  std::map<std::string, std::string> facts;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t space = line.find(' ');
    if (space != std::string::npos) facts[line.substr(0, space)] = line.substr(space + 1);
  }
  std::printf("EGL under %s:\n%s", where.c_str(), report.c_str());
  for (const auto& [name, value] : facts) ::testing::Test::RecordProperty(name, value);
  ASSERT_TRUE(facts.count("EGL_EXT_buffer_age")) << report;
  if (facts["EGL_EXT_buffer_age"] == "yes") {
    EXPECT_EQ(facts["buffer_age"].rfind("failed", 0), std::string::npos) << report;
  } else {
    EXPECT_EQ(facts["buffer_age"].rfind("failed", 0), 0u)
        << "an age is answered that EGL does not list\n"
        << report;
  }
}

}  // namespace e2e
