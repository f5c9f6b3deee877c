// Opening a web address in the user's browser through the desktop's opener.
#pragma once
#include <string>

namespace plat {

// Value above 32 that OpenUrl returns when an opener took the address.
constexpr int kOpenUrlSuccess = 42;

// Runs xdg-open with the address as its only argument, else the commands in $BROWSER
// (colon-separated; "%s" in an argument stands for the address, else it is appended), with
// an argument vector and no shell. Does not wait for a browser to exit and leaves no child
// behind. Returns kOpenUrlSuccess, or an error code: 2 no opener found (or an address that
// would read as an option), 5 access denied, 8 out of memory, 11 not a valid program,
// 27 the opener failed, 31 no application for the address, 0 out of resources.
int OpenUrl(const std::string& address);

}  // namespace plat
