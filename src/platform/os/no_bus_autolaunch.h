// plat::NoBusAutolaunch: while it lives, a D-Bus client of this process that looks for the
// session bus finds one where the session has one, and otherwise gives up at once instead of
// starting a bus of its own.
#pragma once

namespace plat {

// libdbus, asked for the session bus when DBUS_SESSION_BUS_ADDRESS is unset or empty and no
// bus listens at $XDG_RUNTIME_DIR/bus, runs `dbus-launch --autolaunch`: that forks, and where
// dbus-launch is installed it starts a dbus-daemon that outlives the program. SDL asks for the
// session bus once, in SDL_Init, and does not ask again after a failure; so SDL_Init is
// called with one of these alive. In that case only the variable names an address no
// transport knows, and the destructor takes it away again, so nothing started later (the
// settings program, a browser) inherits it. A bus the session has is left to be found.
class NoBusAutolaunch {
 public:
  NoBusAutolaunch();
  ~NoBusAutolaunch();
  NoBusAutolaunch(const NoBusAutolaunch&) = delete;
  NoBusAutolaunch& operator=(const NoBusAutolaunch&) = delete;

  // Whether this one set the variable (there was no session bus to find).
  bool blocked() const { return blocked_; }

  // The value set: an address libdbus parses and refuses without opening anything.
  static constexpr const char* kNoBusAddress = "disabled:";

 private:
  bool blocked_ = false;
};

}  // namespace plat
