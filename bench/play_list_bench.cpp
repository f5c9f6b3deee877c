// Start-up cost of the play list: a usual list, a count of two thousand million over two
// keys (bounded), and the full ten thousand entries a list may take.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "dialogs/custom_music_dlg.h"
#include "dialogs/indexed_list.h"
#include "settings/settings.h"

namespace {

// A player that opens nothing: the list's own reading is what is measured.
class SilentPlayback : public MusicPlayback {
 public:
  void SetParentWindow(plat::Window*) override {}
  void SetFileName(const std::string&) override {}
  void Create() override {}
  bool CanPlay() const override { return false; }
  void Play() override {}
  void Stop() override {}
  void Close() override {}
  void Seek(int) override {}
  int GetPosition() override { return 0; }
  int GetLength() override { return 0; }
  void SetVolume(int) override {}
};

void WriteList(const std::string& count, int keys) {
  static bool made = false;
  if (!made) {
    char pattern[] = "/tmp/quillfin-bench-XXXXXX";
    setenv("XDG_CONFIG_HOME", mkdtemp(pattern), 1);
    made = true;
  }
  std::string text = "[Custom Settings]\nCycMusic=1\nMusicSum=" + count + "\n";
  for (int i = 0; i < keys; ++i)
    text += "MusicList" + std::to_string(i) + "=/home/someone/Music/track " + std::to_string(i) +
            ".mp3\n";
  std::ofstream(SettingsFilePath(), std::ios::binary | std::ios::trunc) << text;
}

void LoadList(benchmark::State& state, const std::string& count, int keys) {
  WriteList(count, keys);
  SilentPlayback playback;
  CSoundChoice sound;
  for (auto _ : state) {
    CCustomMusicDlg dlg(sound, playback);
    dlg.Create(nullptr);
    const int tracks = dlg.TrackCount();
    benchmark::DoNotOptimize(tracks);
    state.counters["tracks"] = tracks;
  }
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = usage.ru_maxrss / 1024.0;
}

void BM_TwentyTracks(benchmark::State& state) { LoadList(state, "20", 20); }
void BM_HugeCountTwoKeys(benchmark::State& state) { LoadList(state, "2000000000", 2); }
void BM_FullList(benchmark::State& state) {
  LoadList(state, std::to_string(kMaxListEntries), kMaxListEntries);
}
BENCHMARK(BM_TwentyTracks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeCountTwoKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
