// The command line of the unit tests: the words after the program's name, parsed as main does.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

inline bool Parse(const std::vector<std::string>& words, CommandLine* out, std::string* error) {
  std::vector<const char*> argv{"quillfin"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, error);
}

// Words the parser must take; a refusal fails the test that gave them.
inline CommandLine ParseOk(const std::vector<std::string>& words) {
  CommandLine out;
  std::string error;
  EXPECT_TRUE(Parse(words, &out, &error)) << error;
  return out;
}
