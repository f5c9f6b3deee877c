// CAppProfile: the application's own profile, which holds the music volume.
#pragma once

class CAppProfile {
 public:
  CAppProfile();
  virtual ~CAppProfile();

  // "Volume" of section "Settings" in profile.ini of the platform folder: the music
  // volume on the player's 0..1000 scale, 1000 when absent or empty.
  int GetVolume() const;
};
