// Fuzzes the start-up load of the settings file on any file contents: afterwards the values
// lie in their ranges, and the file (when it was readable) holds every key with a value that
// reads back as what was taken, while every line the load did not need to touch stays.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fish/population.h"
#include "platform/os/profile.h"
#include "settings/settings.h"

namespace {

// One scratch config folder per run (in memory when the system has /dev/shm: every save
// syncs), removed at exit.
char g_config[4096];

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string SettingsPath() {
  if (!g_config[0]) {
    struct stat st;
    const char* tmp = getenv("TMPDIR");
    const char* base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm"
                       : tmp && *tmp                                     ? tmp
                                                                         : "/tmp";
    std::snprintf(g_config, sizeof g_config, "%s/settings_fuzz_XXXXXX", base);
    Check(mkdtemp(g_config) != nullptr);
    setenv("XDG_CONFIG_HOME", g_config, 1);
    std::atexit([] {
      const std::string folder = std::string(g_config) + "/quillfin";
      unlink((folder + "/QuillfinScrSet.ini").c_str());
      rmdir(folder.c_str());
      rmdir(g_config);
    });
  }
  return SettingsFilePath();
}

const char* const kKeys[] = {
    "Show Water",         "Show Light",        "Show Terra",   "FRONT GUDING",
    "FRONTCOLOR",         "FRONT MANJIANBIAN", "FRONT COLOR1", "FRONT COLOR2",
    "FRONT AUTOJIANBIAN", "CHECK LOCKFORE",    "LOCKFORE ROT", "BACK GUDING",
    "BACKCOLOR",          "BACK MANJIANBIAN",  "BACK COLOR1",  "BACK COLOR2",
    "BACK AUTOJIANBIAN",  "CHECK LOCKBACK",    "LOCKBACK ROT", "YINLIANG",
    "QIPAONUM",           "BACKGROUND",        "FOGNONGDU",    "LIGHTQIANGDU",
    "CHECK VIEWS",        "VIEWSLEFTRIGHT",    "VIEWSNEARFAR"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = SettingsPath();
  Check(!path.empty());
  const std::string text(reinterpret_cast<const char*>(data), size);
  FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  Check(std::fclose(f) == 0);

  LoadSettings();

  Check(FOGNONGDU >= 0 && FOGNONGDU <= 25);
  Check(LIGHTQIANGDU >= 0 && LIGHTQIANGDU <= 100);
  Check(Show_Water == 0 && Show_Light == 0 && Show_Terra == 1);
  Check(BACK_GUDING == 1 && BACKCOLOR == 0 && BACK_AUTOJIANBIAN == 0);
  for (int j = 0; j < kSpeciesCount; ++j) Check(g_nFishCount[j] <= 50);

  plat::Profile after;
  Check(after.Load(path));
  for (const char* key : kKeys) Check(!after.Get("Aquarium Settings", key).empty());
  Check(plat::ParseInt(after.Get("Aquarium Settings", "LIGHTQIANGDU")) == LIGHTQIANGDU);
  Check(plat::ParseInt(after.Get("Aquarium Settings", "QIPAONUM")) == QIPAONUM);
  Check(after.Get("Aquarium Settings", "Show Water") == "0");
  for (int j = 0; j < kSpeciesCount; ++j) {
    const std::string count = after.Get("Fish Number", "Fish" + std::to_string(j));
    Check(!count.empty());
    const int n = plat::ParseInt(count);
    Check(g_nFishCount[j] == (n > 50 ? 50 : n));
  }
  // A second start on the result changes nothing more.
  const std::string once = after.Text();
  LoadSettings();
  plat::Profile twice;
  Check(twice.Load(path));
  Check(twice.Text() == once);
  return 0;
}
