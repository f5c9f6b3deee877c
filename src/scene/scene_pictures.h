// CScenePictures: the built-in pictures a scene starts with, made ready for their upload (the
// backdrop decoded with its mipmaps, the fish by species as BMP files' bytes), either when the
// scene is built or ahead of it on a thread of their own while the GL driver loads.
#pragma once
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "assets/texture.h"

class CScenePictures {
 public:
  static constexpr int kFishPictures = 12;  // tried; the program carries res::kFishPictureCount
  struct Files {
    MipmapChain backdrop;
    std::vector<std::vector<std::uint8_t>> fish;  // kFishPictures of them
  };

  CScenePictures() = default;
  // Waits for the thread, so nothing is left unpacking into the folder once this is gone, and
  // hands the memory the thread's pictures took back to the system.
  ~CScenePictures();
  CScenePictures(const CScenePictures&) = delete;
  CScenePictures& operator=(const CScenePictures&) = delete;

  // Starts unpacking into `folder` (ending in '/') on a thread of its own. Where no thread can
  // be started, Take unpacks them itself.
  void UnpackAhead(const std::string& folder);
  // The pictures unpacked into `folder`: the thread's when it unpacked into that folder
  // (waiting for it), otherwise unpacked now.
  Files Take(const std::string& folder);

  // Unpacks all of them into `folder` in this thread.
  static Files Unpack(const std::string& folder);

 private:
  std::string m_folder;
  std::future<Files> m_ahead;
  bool m_bRanAhead = false;  // a thread was started
};
