// Helpers for the sound and media tests: fixtures made with the ffmpeg command, and SDL's disk
// audio driver as a recorder of everything the program plays. Their scratch home is the
// TempHome of tests/support.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../support/temp_home.h"
#include "platform/audio/audio_device.h"

namespace audio_test {

// Runs ffmpeg to write `out`; `input` is the lavfi source, `encode` the output options.
inline bool MakeWithFfmpeg(const std::string& input, const std::string& encode,
                           const std::string& out) {
  std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i \"" + input + "\" " + encode +
                        " '" + out + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// 440 Hz at half scale on both channels for `seconds`, then silence until `total` seconds;
// `noise` adds that much white noise to the tone, which drives a VBR encoder's bit rate up.
inline std::string ToneThenSilence(double seconds, double total, double noise = 0) {
  std::string channel = "if(lt(t\\," + std::to_string(seconds) + ")\\,0.5*sin(2*PI*440*t)+" +
                        std::to_string(noise) + "*(random(0)-0.5)\\,0)";
  return "aevalsrc=" + channel + "|" + channel + ":s=44100:d=" + std::to_string(total);
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits for `done` with a deadline; true when it came true in time.
inline bool WaitUntil(const std::function<bool()>& done, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    usleep(2000);
  }
  return true;
}

// Reopens the audio output on SDL's disk driver, which writes the mixed 44.1 kHz s16 stereo
// output to a file in real time.
class DiskRecorder {
 public:
  explicit DiskRecorder(const std::string& path) : path_(path) {
    const char* driver = getenv("SDL_AUDIODRIVER");
    savedDriver_ = driver ? driver : "";
    plat::AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    opened_ = plat::AudioDevice::Open();
  }
  ~DiskRecorder() {
    plat::AudioDevice::Close();
    unsetenv("SDL_DISKAUDIOFILE");
    if (savedDriver_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    }
  }
  bool opened() const { return opened_; }

  // Stereo frames written so far.
  int64_t Frames() const {
    struct stat st;
    return stat(path_.c_str(), &st) == 0 ? st.st_size / 4 : 0;
  }
  bool WaitForFrames(int64_t frames, double seconds = 10) const {
    return WaitUntil([&] { return Frames() >= frames; }, seconds);
  }
  // Samples (interleaved) of frames [from, to).
  std::vector<int16_t> Samples(int64_t from, int64_t to) const {
    to = std::min(to, Frames());
    std::vector<int16_t> out;
    if (from >= to) return out;
    out.resize(static_cast<size_t>((to - from) * 2));
    std::ifstream in(path_, std::ios::binary);
    in.seekg(from * 4);
    in.read(reinterpret_cast<char*>(out.data()), (to - from) * 4);
    out.resize(static_cast<size_t>(in.gcount() / 2));
    return out;
  }

 private:
  std::string path_;
  std::string savedDriver_;
  bool opened_ = false;
};

inline int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, s < 0 ? -static_cast<int>(s) : s);
  return peak;
}

constexpr int64_t kRate = 44100;
inline int64_t MsToFrames(int64_t ms) { return ms * kRate / 1000; }

}  // namespace audio_test
