// Loading BMP pictures into OpenGL textures.
#pragma once
#include <string>

// Mipmapped RGBA texture in which pure black is transparent (the backdrop).
void LoadMipmappedTexture(const std::string& path, unsigned int& texture);
// Single-level texture scaled to power-of-two sides of at most 512 (fish, bubbles).
void LoadTexture(const std::string& path, unsigned int& texture);
