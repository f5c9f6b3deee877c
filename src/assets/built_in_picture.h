// LoadBuiltInPicture: a built-in picture into a texture, unpacked through the folder where it
// can be, and from the program's own memory where it cannot; or its two halves, the unpacking
// (no GL) and the upload.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Which of the two texture loaders a picture takes.
enum class BuiltInTexture { kMipmapped, kSingleLevel };

// Unpacks packed resource `id` into `folder` as name+".ad" and name+".bmp", loads the picture
// into a new texture and deletes both files at once. When the files cannot be written there
// (no folder, a read-only or a full one), the same bytes are unpacked in memory and give the
// same texture, rather than a texture without an image. Without such a resource the texture
// stays without an image.
void LoadBuiltInPicture(int id, const std::string& folder, const std::string& name,
                        BuiltInTexture kind, unsigned int& texture);

// The unpacking alone: the BMP file's bytes, the files deleted again (empty without such a
// resource). It needs no GL context, so it may run on a thread of its own, as long as nothing
// else unpacks into the same folder meanwhile.
std::vector<std::uint8_t> UnpackBuiltInPicture(int id, const std::string& folder,
                                               const std::string& name);
// The upload alone: a new texture with the picture those bytes hold (without an image when
// they hold none).
void UploadBuiltInPicture(const std::vector<std::uint8_t>& bmp, BuiltInTexture kind,
                          unsigned int& texture);
