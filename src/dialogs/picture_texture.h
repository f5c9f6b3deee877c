// CreatePictureTexture: a texture of one of the user's decoded pictures, made by SOIL.
#pragma once
#include "assets/picture_decoder.h"

// A new texture of the decoded picture in the current GL context, made by SOIL with `flags`;
// 0 when there is no current context or SOIL refuses it.
unsigned int CreatePictureTexture(const DecodedPicture& picture, unsigned int flags);
