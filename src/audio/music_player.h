// CMusicPlayer: plays one of the user's music files at a time for the play list player.
#pragma once
#include <memory>
#include <string>

namespace plat {
class Window;
class MediaPlayer;
}  // namespace plat

class CMusicPlayer {
 public:
  CMusicPlayer();
  // Closes the open file and forgets it.
  ~CMusicPlayer();
  CMusicPlayer(const CMusicPlayer&) = delete;
  CMusicPlayer& operator=(const CMusicPlayer&) = delete;

  void SetParentWindow(plat::Window* parent);
  void SetFileName(const std::string& path);
  // Replaces the current media player with a new one for m_strFile (an empty name opens
  // nothing); sets m_bCanPlay and m_nVolume from it and returns it.
  plat::MediaPlayer* Create();
  // Plays from the current position.
  void Play();
  void Stop();
  // Closes the open file; the media player itself stays until the next Create.
  void Close();
  // Moves to a position in milliseconds.
  void Seek(int position);
  // Current position and length in milliseconds; the position equals the length once the
  // track has played to its end.
  int GetPosition();
  int GetLength();
  // Stores the volume (1000 is normal) and sets it on the media player.
  void SetVolume(int volume);
  int GetVolume();

  plat::Window* m_hParent = nullptr;
  int m_nVolume = 0;
  unsigned char m_bCanPlay = 0;
  std::unique_ptr<plat::MediaPlayer> m_pMedia;  // the current media player, null before Create
  std::string m_strFile;
};
