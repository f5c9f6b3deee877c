// plat::Log: the program's one way to tell the user something on standard error.
#pragma once

namespace plat {

// Writes one line, "quillfin: " followed by the printf-formatted message (which carries no line
// break of its own), to standard error in a single write, so lines of several processes never
// mix. Messages are for what the user should know: a missing display, sound or font, a file
// that cannot be written or played.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace plat
