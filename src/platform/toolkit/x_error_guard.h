// A guard against a race in SDL 2.26's X11 backend that would end the program when a short-lived
// window (menu, dialog, tooltip, message box) is destroyed.
#pragma once

namespace plat {

// SDL wakes its own event wait by sending an event to the newest window over a second X
// connection; when that window is destroyed over the main connection at the same moment, the
// server may see the destruction first and answers BadWindow, which Xlib's default handler
// turns into an exit. After SDL video has started on X11 this installs a handler that lets
// exactly that error (BadWindow for a SendEvent request) pass and hands every other error to
// the handler SDL installed. Does nothing for other video drivers.
void GuardAgainstStaleWakeupEvents();

}  // namespace plat
