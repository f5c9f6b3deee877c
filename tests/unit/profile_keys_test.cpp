// plat::Profile::ForEachKey: every key of a section in one pass, read as Get reads each.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/os/profile.h"

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

TEST(ProfileForEachKey, VisitsTheFirstSectionsKeysAsGetReadsThem) {
  const std::string longValue(200, 'v');
  struct Case {
    std::string text, section;
    Keys keys;
  } cases[] = {
      {"[A]\nx=1\n[B]\ny=2\n", "B", {{"y", "2"}}},
      // Names are trimmed and found in any case; comments and junk lines are passed over.
      {"[ list ]\n  One = a b \n; comment\njunk\nTwo=\"quoted\"\n",
       "LIST",
       {{"One", "a b"}, {"Two", "quoted"}}},
      // Duplicates come each time; a second section of the same name is not read.
      {"[S]\nk=first\nk=second\n[T]\nm=1\n[S]\nk=third\n", "s", {{"k", "first"}, {"k", "second"}}},
      {"[S]\r\nk=v\r\nempty=\r\n", "S", {{"k", "v"}, {"empty", ""}}},
      {"[S]\nlong=" + longValue + "\n", "S", {{"long", longValue.substr(0, 127)}}},
      {std::string("[S]\nnul=ab\0cd\n", 14), "S", {{"nul", "ab"}}},
      {"[S]\nk=v\n", "missing", {}},
      {"k=before any section\n[S]\n", "S", {}},
      {"", "S", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::Profile profile;
    profile.SetText(c.text);
    Keys seen;
    profile.ForEachKey(c.section, [&](const std::string& key, const std::string& value) {
      seen.emplace_back(key, value);
      if (!seen.empty() && seen.front().first == key) {
        EXPECT_EQ(profile.Get(c.section, key), seen.front().second);
      }
    });
    EXPECT_EQ(seen, c.keys);
  }
}

}  // namespace
