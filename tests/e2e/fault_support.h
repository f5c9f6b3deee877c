// Helpers of the fault tests: a settings file with the user's own lines in it, running as a
// user whom permissions bind, a private mount namespace, and the check that the program
// keeps running and leaves on Escape.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace e2e {

constexpr const char* kTitle = "QuillfinScr";

// A settings file as a user may keep it: a comment, keys of ours with chosen values, keys
// and lines the program does not know, and a forced key ("Show Water") the start rewrites.
inline std::string UserSettings() {
  return "; my aquarium\n"
         "[Aquarium Settings]\n"
         "Show Water=1\n"
         "QIPAONUM=90\n"
         "MyOwnKey=keep me\n"
         "a line of junk\n"
         "\n"
         "[Fish Number]\n"
         "Fish0=4\nFish1=0\nFish2=7\nFish3=1\nFish4=2\nFish5=0\nFish6=3\nFish7=1\nFish8=0\n"
         "Fish9=2\n"
         "\n"
         "[My Section]\n"
         "note=from the user\n";
}

// The user's own lines and values that every run must leave in the file.
inline const std::vector<std::string>& UserLines() {
  static const std::vector<std::string> lines = {
      "; my aquarium", "QIPAONUM=90", "MyOwnKey=keep me", "a line of junk",
      "Fish0=4",       "Fish2=7",     "[My Section]",     "note=from the user"};
  return lines;
}

inline testing::AssertionResult KeepsUserLines(const std::string& text) {
  for (const std::string& line : UserLines()) {
    if (("\n" + text).find("\n" + line + "\n") == std::string::npos)
      return testing::AssertionFailure() << "lost \"" << line << "\" from:\n" << text;
  }
  return testing::AssertionSuccess();
}

inline bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline bool IsRoot() { return geteuid() == 0; }

// Root ignores permission bits, so a test of an unwritable folder runs the program as nobody
// when the tests run as root, after handing the temporary home over to that user. Nobody may
// not reach the build tree (a checkout under /root is private), so what runs is a copy of the
// program in that home. *prefix is the wrapper to launch with (empty when not root). False,
// with the reason in *why, when nobody cannot run that copy either (a /tmp mounted noexec).
constexpr uid_t kNobody = 65534;
inline bool Unprivileged(Session& s, std::vector<std::string>* prefix, std::string* why) {
  prefix->clear();
  if (!IsRoot()) return true;
  const std::string folder = s.home() + "/program";
  const std::string copy = folder + "/quillfin";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) std::filesystem::copy_file(QUILLFIN_BINARY, copy, error);
  if (error) {
    *why = "cannot copy the program to " + copy + ": " + error.message();
    return false;
  }
  chmod(copy.c_str(), 0755);
  nftw(
      s.home().c_str(),
      [](const char* path, const struct stat*, int, struct FTW*) {
        return lchown(path, kNobody, kNobody);
      },
      16, FTW_PHYS);
  const std::vector<std::string> as = {"setpriv", "--reuid=65534", "--regid=65534",
                                       "--clear-groups", "--"};
  std::vector<std::string> check = as;
  check.insert(check.end(), {"test", "-x", copy});
  if (!s.RunTool(check)) {
    *why = "nobody cannot run the copy of the program in " + folder;
    return false;
  }
  s.SetProgram(copy);
  *prefix = as;
  return true;
}

// Moves this test process (and so the program it starts) into a mount namespace of its own,
// whose mounts nobody else sees. False when the system does not allow it (not root, or
// namespaces switched off).
inline bool PrivateMounts(std::string* why) {
  if (unshare(CLONE_NEWNS) != 0) {
    *why = std::string("no private mount namespace: ") + std::strerror(errno);
    return false;
  }
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    *why = std::string("cannot make mounts private: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Closes the "ERROR" message boxes the program shows (with Return, as a person would) until
// none is left for a moment; how many it closed.
inline int DismissErrorBoxes(Session& s) {
  int closed = 0;
  WindowInfo box;
  while (s.WaitForWindow("ERROR", Ms{closed == 0 ? 200 : 1500}, &box)) {
    if (!s.Key("Return")) break;
    // The next box is a window of its own: wait for this one to go.
    const auto deadline = std::chrono::steady_clock::now() + kExitTimeout;
    WindowInfo now;
    while (s.GetWindowInfo(box.id, &now) && now.viewable &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(Ms{20});
    }
    ++closed;
  }
  return closed;
}

// Waits for the program's window, closing the "ERROR" boxes shown before it (and the ones
// that follow at once), adding how many to *boxes.
inline testing::AssertionResult WaitForMainWindow(Session& s, pid_t pid, WindowInfo* w,
                                                  int* boxes) {
  if (pid <= 0) return testing::AssertionFailure() << "not started";
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!s.WaitForWindow(kTitle, Ms{500}, w)) {
    *boxes += DismissErrorBoxes(s);
    int status = -1;
    if (s.WaitForExit(pid, Ms{0}, &status))
      return testing::AssertionFailure() << "ended during start-up with status " << status;
    if (std::chrono::steady_clock::now() > deadline)
      return testing::AssertionFailure() << "no window";
  }
  *boxes += DismissErrorBoxes(s);
  return testing::AssertionSuccess();
}

// The program shows its window, keeps drawing frames, puts the scene on the screen and ends
// with status 0 on Escape. Error boxes on the way are closed and counted in *boxes.
inline testing::AssertionResult RunsAndQuits(Session& s, pid_t pid, int* boxes = nullptr) {
  WindowInfo w;
  int closed = 0;
  const testing::AssertionResult started = WaitForMainWindow(s, pid, &w, &closed);
  if (boxes) *boxes = closed;
  if (!started) return started;
  const int frames = s.CountRepaints(w.id, 20, Ms{20000});
  if (frames < 20) return testing::AssertionFailure() << "only " << frames << " frames";
  // The scene is on the screen, not just a cleared window: at least one pixel in a hundred
  // is not black. (Without its pictures the scene is mostly white.)
  const Image shot = s.Capture();
  if (!shot.ok()) return testing::AssertionFailure() << "no screenshot";
  long lit = 0;
  for (int y = 0; y < shot.height; y += 4) {
    for (int x = 0; x < shot.width; x += 4) lit += shot.At(x, y) != 0;
  }
  if (lit * 16 * 100 < static_cast<long>(shot.width) * shot.height) {
    s.Screenshot("blank");
    return testing::AssertionFailure() << "the screen is black";
  }
  closed += DismissErrorBoxes(s);
  if (boxes) *boxes = closed;
  if (!s.Key("Escape")) return testing::AssertionFailure() << "xdotool failed";
  int status = -1;
  if (!s.WaitForExit(pid, kExitTimeout, &status))
    return testing::AssertionFailure() << "still running after Escape";
  if (status != 0) return testing::AssertionFailure() << "exit status " << status;
  return testing::AssertionSuccess();
}

// The aquarium as a person sees it, not the plain white of a scene without its pictures:
// hardly a pixel is near white, the water at the top is blue and the sand at the bottom is
// warmer than it, and the picture has many colours.
inline testing::AssertionResult ShowsTheAquarium(const Image& shot) {
  if (!shot.ok()) return testing::AssertionFailure() << "no screenshot";
  long white = 0, samples = 0;
  double topRed = 0, topBlue = 0, bottomRed = 0, bottomBlue = 0;
  long top = 0, bottom = 0;
  std::vector<std::uint32_t> colours;
  for (int y = 0; y < shot.height; y += 3) {
    for (int x = 0; x < shot.width; x += 3) {
      const std::uint32_t p = shot.At(x, y);
      const int r = p >> 16, g = (p >> 8) & 0xff, b = p & 0xff;
      ++samples;
      white += r > 230 && g > 230 && b > 230;
      colours.push_back(p & 0xf0f0f0);
      if (y < shot.height / 10) {
        topRed += r, topBlue += b, ++top;
      } else if (y > shot.height * 9 / 10) {
        bottomRed += r, bottomBlue += b, ++bottom;
      }
    }
  }
  std::sort(colours.begin(), colours.end());
  const long distinct = std::unique(colours.begin(), colours.end()) - colours.begin();
  if (white * 20 > samples)
    return testing::AssertionFailure() << white * 100 / samples << "% of the screen is white";
  if (topBlue / top < topRed / top + 50)
    return testing::AssertionFailure() << "the top is not blue water";
  if (bottomRed / bottom < topRed / top + 50 || bottomRed / bottom < bottomBlue / bottom)
    return testing::AssertionFailure() << "the bottom is not sand";
  if (distinct < 100) return testing::AssertionFailure() << "only " << distinct << " colours";
  return testing::AssertionSuccess();
}

}  // namespace e2e
