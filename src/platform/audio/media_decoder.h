// Decodes one media file's audio with FFmpeg into 44.1 kHz interleaved s16 stereo, piece by
// piece. Used by the media player's decoder thread; the file is untrusted input.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class MediaDecoder {
 public:
  enum class Status { kData, kAgain, kEnd };

  MediaDecoder();
  ~MediaDecoder();
  MediaDecoder(const MediaDecoder&) = delete;
  MediaDecoder& operator=(const MediaDecoder&) = delete;

  // Opens the file and decodes its first audio; false (with the reason in Error()) when the
  // file cannot be read, has no audio stream, or no audio of it decodes.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  const std::string& Error() const;

  // Length of the audio in milliseconds: container or stream duration, or for files whose
  // duration is only estimated from the bit rate (a VBR MP3 without a header) the sum of the
  // packets' durations.
  int64_t LengthMs() const;

  // The next piece of output: kData with *frames stereo frames at *samples (valid until the
  // next call), kAgain when this step produced nothing yet, kEnd after the last piece.
  Status Next(const int16_t** samples, int* frames);

  // Makes the next piece start at `ms` from the beginning; false when even reopening fails.
  bool SeekMs(int64_t ms);

  // Decoders currently open in the process (for leak checks).
  static int LiveCount();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace plat
