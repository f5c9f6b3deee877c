// A real window manager for the tests that need one (openbox), and the window properties it
// sets, as xprop shows them.
#pragma once
#include <chrono>
#include <string>
#include <thread>

#include "harness.h"

namespace e2e {

// What xprop prints after "NAME(TYPE) = " for the window's property; "" when it has none.
inline std::string Property(Session& s, unsigned long window, const char* name) {
  std::string text;
  if (!s.RunTool({"xprop", "-id", std::to_string(window), name}, &text)) return "";
  const std::size_t eq = text.find(" = ");
  return eq == std::string::npos ? "" : text.substr(eq + 3);
}

inline bool HasWindowManager(Session& s) {
  std::string text;
  return s.RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &text) &&
         text.find("window id") != std::string::npos;
}

// Starts openbox on the session's display and waits until it has announced itself.
inline bool StartOpenbox(Session& s) {
  if (s.StartProgram({"openbox"}) <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!HasWindowManager(s) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(Ms{50});
  }
  return HasWindowManager(s);
}

inline bool IsFullScreen(Session& s, unsigned long window) {
  return Property(s, window, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

}  // namespace e2e
