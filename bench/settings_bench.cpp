// Start-up cost of the settings load: the first start, a usual start, and a start over a
// settings file that has grown a megabyte of junk.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "settings/settings.h"

namespace {

// Points XDG_CONFIG_HOME at a fresh folder under /tmp and returns the settings path.
std::string FreshSettingsPath() {
  static std::string root;
  if (root.empty()) {
    char pattern[] = "/tmp/quillfin-bench-XXXXXX";
    root = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  }
  return SettingsFilePath();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void BM_FirstStart(benchmark::State& state) {
  std::string path = FreshSettingsPath();
  for (auto _ : state) {
    state.PauseTiming();
    unlink(path.c_str());
    state.ResumeTiming();
    LoadSettings();
  }
  unlink(path.c_str());
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);

void BM_UsualStart(benchmark::State& state) {
  std::string path = FreshSettingsPath();
  unlink(path.c_str());
  LoadSettings();
  for (auto _ : state) LoadSettings();
  unlink(path.c_str());
}
BENCHMARK(BM_UsualStart)->Unit(benchmark::kMillisecond);

// Every key missing behind a megabyte of random bytes: one read, ~40 scans, one save.
void BM_StartOverMegabyteOfJunk(benchmark::State& state) {
  std::string path = FreshSettingsPath();
  std::mt19937 rng(1);
  std::string junk(1 << 20, '\0');
  for (char& c : junk) c = static_cast<char>(rng() & 0xff);
  for (auto _ : state) {
    state.PauseTiming();
    WriteFile(path, junk);
    state.ResumeTiming();
    LoadSettings();
  }
  unlink(path.c_str());
}
BENCHMARK(BM_StartOverMegabyteOfJunk)->Unit(benchmark::kMillisecond);

}  // namespace
