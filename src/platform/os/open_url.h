// Opening a web address in the user's browser through the desktop's opener, without the
// calling thread ever waiting for it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Value above 32 that an open reports when an opener took the address.
constexpr int kOpenUrlSuccess = 42;

// The error codes an open reports, each one the link label has a text for.
constexpr int kOpenUrlOutOfResources = 0;
constexpr int kOpenUrlFileNotFound = 2;  // no opener found, or an address read as an option
constexpr int kOpenUrlAccessDenied = 5;
constexpr int kOpenUrlOutOfMemory = 8;
constexpr int kOpenUrlBadProgram = 11;          // the opener is not a program that can run
constexpr int kOpenUrlAssociationInvalid = 27;  // the opener failed
constexpr int kOpenUrlNoAssociation = 31;       // the opener has no application for it

// Called once with kOpenUrlSuccess or an error code, from PollOpenUrls.
using OpenUrlDone = std::function<void(int result)>;

// Starts xdg-open with the address as its only argument, and when that fails the commands of
// $BROWSER in turn (colon-separated; "%s" in an argument stands for the address, else it is
// appended), with an argument vector and no shell, and returns at once. The outcome reaches
// `done` later, from PollOpenUrls, whatever happened (a refused address too). No browser is
// waited for and no child is left behind. Returns a ticket for CancelOpenUrl, never 0.
std::uint64_t OpenUrl(const std::string& address, OpenUrlDone done);
// Forgets the `done` of an open that has not ended yet (its processes are still reaped).
// Ticket 0, or one that has ended, is ignored.
void CancelOpenUrl(std::uint64_t ticket);
// Advances every open under way without waiting: reads what the openers reported, reaps them,
// starts the next command, and calls `done` for each open that has ended. The message loop
// (plat::App) calls it on every pass; it may be called again from inside a `done`. True while
// any open is still under way.
bool PollOpenUrls();

}  // namespace plat
