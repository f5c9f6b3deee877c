// FindProgram and RunInstead: where one of our own programs is, and starting it without a
// shell.
#pragma once
#include <string>

namespace plat {

// The full path of the program `name`: in the folder of the running program first (so a build
// or an install starts its own companion), else in the first folder of PATH that has it as an
// executable regular file. "" when there is none.
std::string FindProgram(const std::string& name);
// Replaces this process by the program `name` (found by FindProgram) with no arguments, from
// an argument vector: no shell reads anything of ours. Comes back only when it could not, with
// the reason.
std::string RunInstead(const std::string& name);

}  // namespace plat
