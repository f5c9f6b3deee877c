// LoadBuiltInPicture: a built-in picture into a texture, unpacked through the folder where it
// can be, and from the program's own memory where it cannot.
#pragma once
#include <string>

// Which of the two texture loaders a picture takes.
enum class BuiltInTexture { kMipmapped, kSingleLevel };

// Unpacks packed resource `id` into `folder` as name+".ad" and name+".bmp", loads the picture
// into a new texture and deletes both files at once. When the files cannot be written there
// (no folder, a read-only or a full one), the same bytes are unpacked in memory and give the
// same texture, rather than a texture without an image. Without such a resource the texture
// stays without an image.
void LoadBuiltInPicture(int id, const std::string& folder, const std::string& name,
                        BuiltInTexture kind, unsigned int& texture);
