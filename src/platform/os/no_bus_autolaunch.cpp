// NoBusAutolaunch: the session bus looked for where libdbus looks, the variable set and unset.
#include "platform/os/no_bus_autolaunch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace plat {
namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";

// What libdbus finds without autolaunching: an address in the environment, or the user's own
// socket at $XDG_RUNTIME_DIR/bus.
bool SessionHasBus() {
  const char* address = std::getenv(kAddressVariable);
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat st {};
  const std::string socket = std::string(runtime) + "/bus";
  return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

}  // namespace

NoBusAutolaunch::NoBusAutolaunch() {
  if (SessionHasBus()) return;
  blocked_ = setenv(kAddressVariable, kNoBusAddress, 1) == 0;
}

NoBusAutolaunch::~NoBusAutolaunch() {
  if (blocked_) unsetenv(kAddressVariable);
}

}  // namespace plat
