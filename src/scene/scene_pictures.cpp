// CScenePictures: the list of the scene's built-in pictures and its unpacking thread.
#include "scene/scene_pictures.h"

#include <malloc.h>

#include <system_error>

#include "assets/built_in_picture.h"
#include "res/resource_ids.h"

CScenePictures::~CScenePictures() {
  if (m_ahead.valid()) m_ahead.wait();
  // The thread's pictures were made in a malloc arena of its own, which no later allocation
  // uses: freed, they stayed resident (2.4 MiB of the process's peak) until handed back here.
  if (m_bRanAhead) malloc_trim(0);
}

void CScenePictures::UnpackAhead(const std::string& folder) {
  if (m_ahead.valid()) m_ahead.wait();
  m_folder = folder;
  try {
    m_ahead = std::async(std::launch::async, [folder] { return Unpack(folder); });
    m_bRanAhead = true;
  } catch (const std::system_error&) {
    m_ahead = {};
  }
}

CScenePictures::Files CScenePictures::Take(const std::string& folder) {
  if (m_ahead.valid()) {
    Files files = m_ahead.get();
    if (folder == m_folder) return files;
  }
  return Unpack(folder);
}

CScenePictures::Files CScenePictures::Unpack(const std::string& folder) {
  Files files;
  const std::vector<std::uint8_t> backdrop =
      UnpackBuiltInPicture(res::kBackdropPicture, folder, "BackGround0");
  files.backdrop = BuildMipmapChain(backdrop.data(), backdrop.size());
  for (int i = 0; i < kFishPictures; ++i)
    files.fish.push_back(
        UnpackBuiltInPicture(res::kFishPicture0 + i, folder, "fish" + std::to_string(i)));
  return files;
}
