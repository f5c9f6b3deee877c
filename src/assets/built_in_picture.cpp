// LoadBuiltInPicture.
#include "assets/built_in_picture.h"

#include <cstdint>
#include <vector>

#include "assets/packed_resource.h"
#include "assets/texture.h"
#include "platform/os/log.h"

void LoadBuiltInPicture(int id, const std::string& folder, const std::string& name,
                        BuiltInTexture kind, unsigned int& texture) {
  // With no folder the files would land in whatever folder the program was started from.
  std::vector<std::uint8_t> bmp;
  if (!folder.empty()) {
    // Unpacked, or no such resource at all: the files' way, which then finds no picture.
    if (ExtractPackedResource(id, folder, name) || (bmp = UnpackInMemory(id)).empty()) {
      const std::string path = folder + name + ".bmp";
      if (kind == BuiltInTexture::kMipmapped)
        LoadMipmappedTexture(path, texture);
      else
        LoadTexture(path, texture);
      DeleteFileAt(folder + name + ".ad");
      DeleteFileAt(path);
      return;
    }
  } else {
    bmp = UnpackInMemory(id);
  }
  if (!bmp.empty()) {
    static bool told = false;
    if (!told) plat::Log("the built-in pictures that cannot be unpacked are read from memory");
    told = true;
  }
  if (kind == BuiltInTexture::kMipmapped)
    LoadMipmappedTextureFromMemory(bmp.data(), bmp.size(), texture);
  else
    LoadTextureFromMemory(bmp.data(), bmp.size(), texture);
}
