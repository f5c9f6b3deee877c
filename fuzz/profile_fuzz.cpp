// Fuzzes the INI reader on any bytes, and the writer on what the reader parsed: reads stay
// within their bounds, and a write changes the key written and no other.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/os/profile.h"

namespace {

const char* const kSections[] = {"Aquarium Settings", "Fish Number", "A", "custom settings"};
const char* const kKeys[] = {"Show Water", "Fish0", "k", "MusicList0"};
constexpr int kNames = 4;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses what to write; the rest is the file.
  const uint8_t choice = data[0];
  plat::Profile profile;
  profile.SetText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  plat::ParseInt(profile.Text());

  std::string before[kNames][kNames];
  for (int s = 0; s < kNames; ++s) {
    for (int k = 0; k < kNames; ++k) {
      before[s][k] = profile.Get(kSections[s], kKeys[k]);
      Check(before[s][k].size() <= plat::Profile::kMaxValueLength);
      Check(before[s][k].find('\0') == std::string::npos);
      plat::ParseInt(before[s][k]);
    }
  }

  const int section = choice & 3, key = (choice >> 2) & 3;
  const std::string value = (choice & 0x80) ? std::string() : "v" + std::to_string(choice);
  Check(profile.Set(kSections[section], kKeys[key], value));
  Check(profile.Get(kSections[section], kKeys[key]) == value);
  for (int s = 0; s < kNames; ++s) {
    for (int k = 0; k < kNames; ++k) {
      if (s == section && k == key) continue;
      Check(profile.Get(kSections[s], kKeys[k]) == before[s][k]);
    }
  }

  // Writing the same value again changes nothing.
  const std::string written = profile.Text();
  Check(profile.Set(kSections[section], kKeys[key], value));
  Check(profile.Text() == written);
  return 0;
}
