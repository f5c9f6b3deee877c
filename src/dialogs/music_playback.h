// MusicPlayback: what the play list player asks of the player of its tracks. The program
// plays through CMusicPlayer; the play list's rules can also be driven against another player.
#pragma once
#include <string>

#include "audio/music_player.h"

namespace plat {
class Window;
}

class MusicPlayback {
 public:
  virtual ~MusicPlayback() = default;
  virtual void SetParentWindow(plat::Window* parent) = 0;
  virtual void SetFileName(const std::string& path) = 0;
  // Replaces the open track with the file named last; CanPlay answers for it afterwards.
  virtual void Create() = 0;
  virtual bool CanPlay() const = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  virtual void Seek(int positionMs) = 0;
  virtual int GetPosition() = 0;
  virtual int GetLength() = 0;
  // 1000 is normal volume.
  virtual void SetVolume(int volume) = 0;
};

// The program's own player behind the interface.
class CMusicPlayerPlayback : public MusicPlayback {
 public:
  explicit CMusicPlayerPlayback(CMusicPlayer& player) : m_player(player) {}
  void SetParentWindow(plat::Window* parent) override { m_player.SetParentWindow(parent); }
  void SetFileName(const std::string& path) override { m_player.SetFileName(path); }
  void Create() override { m_player.Create(); }
  bool CanPlay() const override { return m_player.m_bCanPlay != 0; }
  void Play() override { m_player.Play(); }
  void Stop() override { m_player.Stop(); }
  void Close() override { m_player.Close(); }
  void Seek(int positionMs) override { m_player.Seek(positionMs); }
  int GetPosition() override { return m_player.GetPosition(); }
  int GetLength() override { return m_player.GetLength(); }
  void SetVolume(int volume) override { m_player.SetVolume(volume); }

 private:
  CMusicPlayer& m_player;
};
