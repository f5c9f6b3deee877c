// ServerSaver: the X server's own screensaver and monitor power management as the
// MIT-SCREEN-SAVER and DPMS extensions show them, for the tests that check nothing holds them
// off.
#pragma once
#include <chrono>
#include <string>
#include <thread>

#include "harness.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace e2e {

// The server's screensaver and monitor power management, over a connection of our own.
class ServerSaver {
 public:
  explicit ServerSaver(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {}
  ~ServerSaver() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool ok() const {
    int event = 0, error = 0;
    return dpy_ && XScreenSaverQueryExtension(dpy_, &event, &error);
  }
  // Neither Xvfb nor Xorg's dummy driver offers DPMS; a server with a real monitor does.
  bool HasDpms() const {
    int event = 0, error = 0;
    return dpy_ && DPMSQueryExtension(dpy_, &event, &error) && DPMSCapable(dpy_);
  }

  // The saver comes on after `seconds` without input.
  void SetTimeout(int seconds) {
    XSetScreenSaver(dpy_, seconds, 0, DontPreferBlanking, AllowExposures);
    XSync(dpy_, False);
  }
  int Timeout() {
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(dpy_, &timeout, &interval, &blanking, &exposures);
    return timeout;
  }
  void EnableDpms() {
    DPMSEnable(dpy_);
    XSync(dpy_, False);
  }
  bool DpmsEnabled() {
    CARD16 level = 0;
    BOOL enabled = False;
    return DPMSInfo(dpy_, &level, &enabled) && enabled;
  }

  // Milliseconds since the last input, and ScreenSaverOff, On or Disabled.
  unsigned long IdleMs() { return Query().idle; }
  int State() { return Query().state; }

  bool WaitForState(int state, e2e::Ms timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (State() != state) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(e2e::Ms{50});
    }
    return true;
  }

 private:
  XScreenSaverInfo Query() {
    XScreenSaverInfo info{};
    XScreenSaverQueryInfo(dpy_, DefaultRootWindow(dpy_), &info);
    return info;
  }

  Display* dpy_;
};

}  // namespace e2e
