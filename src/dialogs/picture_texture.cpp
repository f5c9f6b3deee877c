// CreatePictureTexture over SOIL's texture maker, fed with pixels we decoded ourselves.
#include "dialogs/picture_texture.h"

#include <GL/gl.h>
#include <SOIL/SOIL.h>

unsigned int CreatePictureTexture(const DecodedPicture& picture, unsigned int flags) {
  if (!picture.pixels) return 0;
  // SOIL reads the extension string first; without a current context there is none.
  if (!glGetString(GL_EXTENSIONS)) return 0;
  return SOIL_create_OGL_texture(picture.pixels.get(), picture.width, picture.height,
                                 picture.channels, SOIL_CREATE_NEW_ID, flags);
}
