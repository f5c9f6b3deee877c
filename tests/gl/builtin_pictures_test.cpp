// The built-in pictures through the whole path the scene uses: embedded resource, unpacked
// file in the platform folder, texture loader, drawn.
#include <gtest/gtest.h>

#include "../support/temp_home.h"
#include "assets/packed_resource.h"
#include "assets/texture.h"
#include "embedded_resources.h"
#include "offscreen_gl.h"
#include "resource_ids.h"
#include "settings/windows_folder.h"

namespace {

struct Loaded {
  GLint width = 0, height = 0;
};

Loaded LoadBuiltIn(int id, const std::string& name, bool mipmapped, unsigned int& tex) {
  std::string folder = GetWindowsFolder();
  ExtractPackedResource(id, folder, name);
  if (mipmapped)
    LoadMipmappedTexture(folder + name + ".bmp", tex);
  else
    LoadTexture(folder + name + ".bmp", tex);
  DeleteFileAt(folder + name + ".ad");
  DeleteFileAt(folder + name + ".bmp");
  Loaded l;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &l.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &l.height);
  return l;
}

TEST(BuiltInPictures, LoadAsTexturesAndLeaveNoFilesBehind) {
  TempHome home;
  OffscreenGl gl(256, 200);
  ASSERT_TRUE(gl.ok());
  std::size_t count = 0;
  const plat::ResourceEntry* table = EmbeddedResources(&count);
  plat::Resources::Install(table, count);

  unsigned int fish[res::kFishPictureCount] = {};
  for (int i = 0; i < res::kFishPictureCount; ++i) {
    Loaded l = LoadBuiltIn(res::kFishPicture0 + i, "fish" + std::to_string(i), false, fish[i]);
    EXPECT_EQ(l.width, 256) << i;
    EXPECT_EQ(l.height, 256) << i;
  }
  unsigned int bubble = 0;
  Loaded b = LoadBuiltIn(res::kBubblePicture, "Particle1", false, bubble);
  EXPECT_EQ(b.width, 64);
  unsigned int backdrop = 0;
  Loaded d = LoadBuiltIn(res::kBackdropPicture, "BackGround0", true, backdrop);
  EXPECT_EQ(d.width, 1024);
  EXPECT_EQ(d.height, 512);
  EXPECT_TRUE(std::filesystem::is_empty(GetWindowsFolder()));

  // The backdrop over black, mirrored left to right as its sheet shows it, must cover the
  // view completely: nothing in it is the transparent colour.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, backdrop);
  glBegin(GL_QUADS);
  glTexCoord2f(1, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(0, 0);
  glVertex2f(1, -1);
  glTexCoord2f(0, 1);
  glVertex2f(1, 1);
  glTexCoord2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
  // Bubbles are drawn additively on top.
  glBlendFunc(GL_ONE, GL_ONE);
  glBindTexture(GL_TEXTURE_2D, bubble);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-0.2f, 0.2f);
  glTexCoord2f(1, 0);
  glVertex2f(-0.2f, 0.4f);
  glTexCoord2f(1, 1);
  glVertex2f(0.0f, 0.4f);
  glTexCoord2f(0, 1);
  glVertex2f(0.0f, 0.2f);
  glEnd();
  gl.SavePng("builtin_backdrop");
  for (int y = 0; y < gl.height(); y += 7)
    for (int x = 0; x < gl.width(); x += 7) {
      auto p = gl.Pixel(x, y);
      ASSERT_GT(p[0] + p[1] + p[2], 20) << x << "," << y;
    }
  // Deep water at the top is blue-green, the sand at the bottom warmer.
  auto top = gl.Pixel(128, 190), bottom = gl.Pixel(128, 8);
  EXPECT_GT(top[2], top[0]);
  EXPECT_GT(bottom[0] + 0, top[0] + 0);
  plat::Resources::Install(nullptr, 0);
}

}  // namespace
