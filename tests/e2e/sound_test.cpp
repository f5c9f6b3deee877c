// What the program plays, recorded through SDL's disk audio driver: the built-in ambient loop
// at the volume the settings give, with none of its files left behind, and the user's own
// music in its place when it is switched on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

constexpr const char* kTitle = "QuillfinScr";
constexpr int kRate = 44100;  // the disk driver writes 44.1 kHz s16 stereo

class Recording {
 public:
  explicit Recording(e2e::Session& s) : path_(s.home() + "/audio.raw") {
    s.SetEnv("SDL_AUDIODRIVER", "disk");
    s.SetEnv("SDL_DISKAUDIOFILE", path_);
  }
  int64_t Frames() const {
    struct stat st;
    return stat(path_.c_str(), &st) == 0 ? st.st_size / 4 : 0;
  }
  bool WaitForSeconds(double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Frames() < static_cast<int64_t>(seconds * kRate)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // The left channel of the frames recorded so far.
  std::vector<int16_t> Left() const {
    std::ifstream in(path_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); ++i)
      left[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[i * 4]) |
                                     (static_cast<uint8_t>(bytes[i * 4 + 1]) << 8));
    return left;
  }

 private:
  std::string path_;
};

int Peak(const std::vector<int16_t>& s, size_t from) {
  int peak = 0;
  for (size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

// Share of a window's power that lies at `hz` (Goertzel), 0..1.
double ShareAt(const std::vector<int16_t>& s, size_t from, size_t n, double hz) {
  const double w = 2 * M_PI * hz / kRate;
  double s1 = 0, s2 = 0, total = 0;
  for (size_t i = from; i < from + n; ++i) {
    const double x = s[i];
    const double s0 = x + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
    total += x * x;
  }
  const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  return total > 0 ? 2 * power / (n * total) : 0;
}

void WriteSettings(e2e::Session& s, const std::string& text) {
  mkdir(s.ConfigDir().c_str(), 0700);
  mkdir(s.PlatformFolder().c_str(), 0700);
  std::ofstream(s.SettingsPath()) << text;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Whether the running process has FFmpeg's demuxer library mapped.
bool MapsFfmpeg(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("/libavformat.so") != std::string::npos) return true;
  }
  return false;
}

TEST(Sound, AmbientLoopPlaysAtTheConfiguredVolumeAndLeavesNoFiles) {
  struct Case {
    const char* yinliang;
    bool audible;
  } cases[] = {{"0", true}, {"65535", false}};
  int loudPeak = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yinliang);
    e2e::Session s(640, 480);
    ASSERT_TRUE(s.ok()) << s.error();
    Recording rec(s);
    WriteSettings(s, std::string("[Aquarium Settings]\nYINLIANG=") + c.yinliang + "\n");
    const pid_t pid = s.Launch();
    ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout));
    ASSERT_TRUE(rec.WaitForSeconds(3));
    // The loop needs the mixer only: FFmpeg is loaded for the user's own music alone.
    EXPECT_FALSE(MapsFfmpeg(pid));
    const std::vector<int16_t> left = rec.Left();
    const int peak = Peak(left, kRate);  // the loop starts within the first second
    if (c.audible) {
      EXPECT_GT(peak, 2000);
      loudPeak = peak;
    } else {
      EXPECT_EQ(peak, 0);
    }
    EXPECT_FALSE(Exists(s.PlatformFolder() + "/Music.ad"));
    EXPECT_FALSE(Exists(s.PlatformFolder() + "/Music.wav"));
  }
  EXPECT_GT(loudPeak, 0);
}

TEST(Sound, OwnMusicPlaysInsteadOfTheAmbientLoop) {
  e2e::Session s(640, 480);
  ASSERT_TRUE(s.ok()) << s.error();
  Recording rec(s);
  const std::string track = s.home() + "/tone.wav";
  const std::string make =
      "ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=440:sample_rate=44100:duration=1' "
      "-af volume=0.5 -c:a pcm_s16le '" +
      track + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  WriteSettings(s,
                "[Aquarium Settings]\nYINLIANG=0\n[Custom Settings]\nOwnMusic=1\nMusicSum=1\n"
                "MusicList0=" +
                    track + "\n");
  const pid_t pid = s.Launch();
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout));
  ASSERT_TRUE(rec.WaitForSeconds(4));  // past the end of the track: it plays again
  EXPECT_TRUE(MapsFfmpeg(pid));
  const std::vector<int16_t> left = rec.Left();
  // Every 50 ms that sounds throughout is the 440 Hz tone and nothing else (windows where
  // the track ends or starts again are partly silent and left out).
  const size_t window = kRate / 20, block = kRate / 200;
  int sounding = 0;
  for (size_t from = 0; from + window <= left.size(); from += window) {
    bool throughout = true;
    for (size_t b = from; b < from + window; b += block) {
      std::vector<int16_t> part(left.begin() + b, left.begin() + b + block);
      throughout = throughout && Peak(part, 0) >= 200;
    }
    if (!throughout) continue;
    ++sounding;
    EXPECT_GT(ShareAt(left, from, window, 440), 0.9) << "at " << from * 1000 / kRate << " ms";
  }
  EXPECT_GT(sounding, 50);  // the tone filled most of the four seconds
  EXPECT_FALSE(Exists(s.PlatformFolder() + "/Music.wav"));
}

}  // namespace
