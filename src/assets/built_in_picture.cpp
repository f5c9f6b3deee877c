// LoadBuiltInPicture, UnpackBuiltInPicture and UploadBuiltInPicture.
#include "assets/built_in_picture.h"

#include "assets/bmp_reader.h"
#include "assets/packed_resource.h"
#include "assets/texture.h"
#include "platform/os/log.h"

void LoadBuiltInPicture(int id, const std::string& folder, const std::string& name,
                        BuiltInTexture kind, unsigned int& texture) {
  UploadBuiltInPicture(UnpackBuiltInPicture(id, folder, name), kind, texture);
}

std::vector<std::uint8_t> UnpackBuiltInPicture(int id, const std::string& folder,
                                               const std::string& name) {
  // With no folder the files would land in whatever folder the program was started from.
  std::vector<std::uint8_t> bmp;
  if (!folder.empty()) {
    // Unpacked, or no such resource at all: the files' way, which then finds no picture.
    if (ExtractPackedResource(id, folder, name) || (bmp = UnpackInMemory(id)).empty()) {
      const std::string path = folder + name + ".bmp";
      bmp = ReadWholeFile(path);
      DeleteFileAt(folder + name + ".ad");
      DeleteFileAt(path);
      return bmp;
    }
  } else {
    bmp = UnpackInMemory(id);
  }
  if (!bmp.empty()) {
    static bool told = false;
    if (!told) plat::Log("the built-in pictures that cannot be unpacked are read from memory");
    told = true;
  }
  return bmp;
}

void UploadBuiltInPicture(const std::vector<std::uint8_t>& bmp, BuiltInTexture kind,
                          unsigned int& texture) {
  if (kind == BuiltInTexture::kMipmapped)
    LoadMipmappedTextureFromMemory(bmp.data(), bmp.size(), texture);
  else
    LoadTextureFromMemory(bmp.data(), bmp.size(), texture);
}
