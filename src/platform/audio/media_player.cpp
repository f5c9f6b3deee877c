// The media player: a decoder thread fills a one-second ring of PCM ahead of playback; the
// audio callback drains it into the mix and counts the frames played, which is the position.
#include "platform/audio/media_player.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/media_decoder.h"

namespace plat {
namespace {

// Plays one media file into the shared audio output. A decoder thread moves pieces from the
// MediaDecoder into the ring, and the audio callback takes them out, scales them by the volume and
// adds them to the mix. The ring, the clock and the playback flags are shared under lock_. A seek
// empties the ring, posts a request and bumps generation_, so a piece decoded for the old place is
// dropped. The end travels the same way as the sound: the decoder reports it, and the callback
// ends the track once the ring is empty.
constexpr int kRingFrames = AudioDevice::kRate;  // one second ahead bounds the memory

// Both conversions round down: 1 ms is 44 frames, and 44 frames read back as 0 ms.
int64_t MsToFrames(int64_t ms) { return ms * AudioDevice::kRate / 1000; }
int64_t FramesToMs(int64_t frames) { return frames * 1000 / AudioDevice::kRate; }

}  // namespace

class MediaPlayer::Engine : public AudioSource {
 public:
  Engine() : ring_(static_cast<size_t>(kRingFrames) * AudioDevice::kChannels) {}
  // Close joins the thread, because destroying a joinable std::thread ends the process.
  ~Engine() override { Close(); }

  bool Open(const std::string& path) {
    Close();
    AudioDevice::Open();
    if (!decoder_.Open(path)) {
      error_ = decoder_.Error();
      return false;
    }
    error_.clear();
    lengthMs_ = decoder_.LengthMs();
    // Needs no lock: the engine is not attached yet and its thread has not started.
    ResetPlayback(0);
    quit_ = false;
    open_ = true;
    AudioDevice::Attach(this);
    thread_ = std::thread([this] { DecodeLoop(); });
    return true;
  }

  void Close() {
    if (!open_) return;
    // Must run without lock_: the callback takes the source lock first and lock_ second, so the
    // opposite order here could deadlock.
    AudioDevice::Detach(this);
    {
      std::lock_guard<std::mutex> hold(lock_);
      quit_ = true;
      playing_ = false;
    }
    wake_.notify_all();
    // The decoder is used outside the lock, so it may be closed only after the join.
    thread_.join();
    decoder_.Close();
    open_ = false;
    lengthMs_ = 0;
    ResetPlayback(0);
  }

  bool IsOpen() const { return open_; }
  const std::string& Error() const { return error_; }

  void Play() {
    std::lock_guard<std::mutex> hold(lock_);
    // After the end, Play has no effect until a seek clears ended_.
    if (open_ && !ended_) playing_ = true;
  }

  void Stop() {
    std::lock_guard<std::mutex> hold(lock_);
    playing_ = false;
  }

  bool IsPlaying() const {
    std::lock_guard<std::mutex> hold(lock_);
    return playing_;
  }

  void Seek(int ms) {
    if (!open_) return;
    int64_t target = std::max(0, ms);
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (lengthMs_ > 0) target = std::min(target, lengthMs_);
      ResetPlayback(target);
      // Set after ResetPlayback, which clears any request. playing_ is untouched, so a running
      // track carries on from the target.
      seekRequestMs_ = target;
      ++generation_;
    }
    wake_.notify_all();
  }

  int Position() const {
    std::lock_guard<std::mutex> hold(lock_);
    if (!open_) return 0;
    if (ended_) return static_cast<int>(lengthMs_);
    // After a seek to 2000 ms, 88200 base frames plus 22050 played give 2500 ms.
    int64_t ms = FramesToMs(baseFrames_ + playedFrames_);
    // Until the end is really reached the position stays short of the length, because the
    // end of a track is recognised by the two being equal.
    if (lengthMs_ > 0) ms = std::min(ms, lengthMs_ - 1);
    return static_cast<int>(ms);
  }

  int Length() const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(lengthMs_);
  }

  void SetVolume(int volume) { volume_ = std::clamp(volume, 0, kMaxVolume); }
  int Volume() const { return volume_; }

  void MixInto(int16_t* out, int frames) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (!playing_) return;
    const int gain = volume_;
    int done = 0;
    while (done < frames && count_ > 0) {
      // Stops at the ring's edge: with head_ 44000 and 1000 frames waiting, a request for 1024
      // runs 100, then 900 from index 0, and leaves 24 without sound from this player.
      int run = std::min({frames - done, count_, kRingFrames - head_});
      const int16_t* src = &ring_[static_cast<size_t>(head_) * AudioDevice::kChannels];
      int16_t* dst = out + static_cast<size_t>(done) * AudioDevice::kChannels;
      for (int i = 0; i < run * AudioDevice::kChannels; ++i) {
        // Summed as int, then clamped: 30000 + 10000 becomes 32767 instead of wrapping negative.
        int mixed = dst[i] + src[i] * gain / kNormalVolume;
        dst[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
      }
      head_ = (head_ + run) % kRingFrames;
      count_ -= run;
      done += run;
    }
    // Counts only frames taken from the ring, so the clock stands still while the decoder is late.
    playedFrames_ += done;
    if (done > 0) wake_.notify_one();
    // An empty ring alone may just mean a slow decoder.
    if (count_ == 0 && decoderDone_ && seekRequestMs_ < 0) {
      ended_ = true;
      playing_ = false;
      // With no known length, the position reached becomes the length, so the two are equal at the
      // end.
      if (lengthMs_ <= 0) lengthMs_ = FramesToMs(baseFrames_ + playedFrames_);
    }
  }

 private:
  // Empties the ring and puts the clock at `ms`; the caller holds the lock or owns the engine.
  void ResetPlayback(int64_t ms) {
    head_ = count_ = 0;
    baseFrames_ = MsToFrames(ms);
    playedFrames_ = 0;
    ended_ = decoderDone_ = false;
    seekRequestMs_ = -1;
  }

  void DecodeLoop() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!quit_) {
      if (seekRequestMs_ >= 0) {
        int64_t ms = seekRequestMs_;
        uint64_t generation = generation_;
        hold.unlock();
        bool ok = decoder_.SeekMs(ms);
        hold.lock();
        // If another Seek came in meanwhile, its request stays and the next round serves it.
        if (generation == generation_) {
          seekRequestMs_ = -1;
          // A failed seek counts as the end, so the callback finishes the track.
          decoderDone_ = !ok;
        }
        continue;
      }
      if (decoderDone_ || count_ == kRingFrames) {
        // The thread stays alive after the last piece, since a later seek can restart decoding.
        wake_.wait(hold);
        continue;
      }
      uint64_t generation = generation_;
      hold.unlock();
      const int16_t* samples = nullptr;
      int frames = 0;
      MediaDecoder::Status status = decoder_.Next(&samples, &frames);
      hold.lock();
      // kEnd comes with no frames, so the last piece is already in the ring.
      if (status == MediaDecoder::Status::kEnd && generation == generation_) decoderDone_ = true;
      // A piece may be larger than the free room: hand it over as the callback makes room.
      while (frames > 0 && !quit_ && generation == generation_) {
        int room = kRingFrames - count_;
        if (room == 0) {
          wake_.wait(hold);
          continue;
        }
        // With head_ 40000 and count_ 3000, a piece of 2000 writes 1100 frames at 43000 and 900 at
        // 0.
        int tail = (head_ + count_) % kRingFrames;
        int run = std::min({frames, room, kRingFrames - tail});
        std::copy(samples, samples + static_cast<size_t>(run) * AudioDevice::kChannels,
                  &ring_[static_cast<size_t>(tail) * AudioDevice::kChannels]);
        count_ += run;
        samples += static_cast<size_t>(run) * AudioDevice::kChannels;
        frames -= run;
      }
    }
  }

  MediaDecoder decoder_;  // used by the decoder thread only while it runs
  std::thread thread_;
  std::string error_;
  bool open_ = false;
  std::atomic<int> volume_{kNormalVolume};

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::vector<int16_t> ring_;
  int head_ = 0;   // first unplayed frame
  int count_ = 0;  // frames waiting in the ring
  int64_t baseFrames_ = 0;
  int64_t playedFrames_ = 0;
  // 0 while unknown.
  int64_t lengthMs_ = 0;
  int64_t seekRequestMs_ = -1;
  uint64_t generation_ = 0;
  bool quit_ = false;
  bool playing_ = false;
  bool ended_ = false;
  bool decoderDone_ = false;
};

MediaPlayer::MediaPlayer() : engine_(new Engine) {}
MediaPlayer::~MediaPlayer() = default;

bool MediaPlayer::Open(const std::string& path) { return engine_->Open(path); }
void MediaPlayer::Close() { engine_->Close(); }
bool MediaPlayer::IsOpen() const { return engine_->IsOpen(); }
// Open succeeds only once some audio has decoded, so an open file can play.
bool MediaPlayer::CanPlay() const { return engine_->IsOpen(); }
const std::string& MediaPlayer::Error() const { return engine_->Error(); }
void MediaPlayer::Play() { engine_->Play(); }
void MediaPlayer::Stop() { engine_->Stop(); }
bool MediaPlayer::IsPlaying() const { return engine_->IsPlaying(); }
void MediaPlayer::Seek(int ms) { engine_->Seek(ms); }
int MediaPlayer::Position() const { return engine_->Position(); }
int MediaPlayer::Length() const { return engine_->Length(); }
void MediaPlayer::SetVolume(int volume) { engine_->SetVolume(volume); }
int MediaPlayer::Volume() const { return engine_->Volume(); }
// Counts open decoders across the process, not just this player's.
int MediaPlayer::OpenCount() { return MediaDecoder::LiveCount(); }

}  // namespace plat
