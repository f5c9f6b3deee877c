// The offscreen context itself: it must clear and read back what GL drew.
#include "offscreen_gl.h"

#include <gtest/gtest.h>

TEST(OffscreenGl, ClearsAndReadsBack) {
  OffscreenGl gl(32, 16);
  ASSERT_TRUE(gl.ok());
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  auto p = gl.Pixel(31, 15);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 0);
}
