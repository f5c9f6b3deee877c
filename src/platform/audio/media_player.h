// The media player: plays one music file (MP3, WAV, MPEG, ...) through the shared audio
// output, with positions and lengths in milliseconds and a volume on which 1000 is normal.
#pragma once
#include <memory>
#include <string>

namespace plat {

class MediaPlayer {
 public:
  static constexpr int kNormalVolume = 1000;
  static constexpr int kMaxVolume = 2000;

  MediaPlayer();
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  // Closes what was open, then opens the file, stopped at its start. True when its audio
  // decodes (the can-play answer); otherwise nothing stays open and Error() says why.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  bool CanPlay() const;
  const std::string& Error() const;

  // Plays from the current position; does nothing once the track has ended.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Moves to `ms` (clamped to 0..Length()); playing goes on if it was playing.
  void Seek(int ms);
  // Milliseconds from the start; equals Length() once the track has played to its end.
  int Position() const;
  // Length of the open file in milliseconds; 0 when nothing is open.
  int Length() const;

  // 0 silent, 1000 normal, up to kMaxVolume louder (clipped).
  void SetVolume(int volume);
  int Volume() const;

  // Decoders open in the whole process: one per open player.
  static int OpenCount();

 private:
  class Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace plat
