// LoadMipmappedTexture, LoadTexture and the BMP readers behind them.
#include "assets/texture.h"

#include <GL/gl.h>

void LoadMipmappedTexture(const std::string&, unsigned int& texture) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
}
void LoadTexture(const std::string&, unsigned int& texture) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
}
