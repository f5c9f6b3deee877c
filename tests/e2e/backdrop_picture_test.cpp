// The user's own picture on the backdrop sheet, as a person sees it: it fills the sheet in
// place of the reef, opaque whatever its alpha; one that does not decode gives the reef and a
// box naming it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "harness.h"

namespace {

using e2e::Ms;

constexpr const char* kTitle = "QuillfinScr";
constexpr int kWidth = 800, kHeight = 600;

// No fish and no bubbles in front of the sheet, the light full.
const char kEmptyTank[] =
    "[Aquarium Settings]\nQIPAONUM=110\nLIGHTQIANGDU=0\n[Fish Number]\n"
    "Fish0=0\nFish1=0\nFish2=0\nFish3=0\nFish4=0\nFish5=0\nFish6=0\nFish7=0\nFish8=0\nFish9=0\n";

bool Magenta(std::uint32_t c) {
  const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r > 150 && b > 150 && g < 90;
}

class BackdropPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_.ok()) << s_.error();
    mkdir(s_.ConfigDir().c_str(), 0700);
    mkdir(s_.PlatformFolder().c_str(), 0700);
  }
  // Starts the aquarium with kEmptyTank and `own` after it, closes the boxes it shows before
  // its frame (counted in *boxes), and gives the colour at the middle of the sheet.
  std::uint32_t SheetMiddle(const std::string& own, int* boxes) {
    std::ofstream(s_.SettingsPath()) << kEmptyTank << own;
    const pid_t pid = s_.Launch();
    EXPECT_GT(pid, 0);
    e2e::WindowInfo w;
    *boxes = 0;
    // A box carries the program's name like the frame; it is the small one.
    for (int attempt = 0; attempt < 300; ++attempt) {
      EXPECT_TRUE(s_.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
      if (w.width == kWidth) break;
      ++*boxes;
      EXPECT_TRUE(s_.Key("Return"));
      while (s_.GetWindowInfo(w.id, &w) && w.viewable && w.width != kWidth) {
      }
    }
    EXPECT_GE(s_.CountRepaints(w.id, 10, Ms{20000}), 10);
    const e2e::Image shot = s_.Capture();
    s_.Screenshot("sheet");
    EXPECT_TRUE(s_.Key("Escape"));
    int status = -1;
    EXPECT_TRUE(s_.WaitForExit(pid, e2e::kExitTimeout, &status));
    EXPECT_EQ(status, 0);
    return shot.ok() ? shot.At(kWidth / 2, kHeight / 2) : 0;
  }

  e2e::Session s_{kWidth, kHeight};
};

TEST_F(BackdropPictureTest, FillsTheSheetOpaqueInPlaceOfTheReef) {
  int boxes = 0;
  EXPECT_FALSE(Magenta(SheetMiddle("", &boxes))) << "the reef without the key";
  struct Case {
    const char* name;
    const char* file;
    const char* convert;  // convert's arguments; {out} is the file
  };
  const Case cases[] = {
      // Almost transparent everywhere: drawn with its alpha it would leave the black behind.
      {"translucent landscape", "faint.png", "-size 320x200 xc:'rgba(255,0,255,0.05)' PNG32:{out}"},
      {"portrait", "tall.jpg", "-size 200x400 xc:magenta {out}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = s_.home() + "/" + c.file;
    std::string command = std::string("convert ") + c.convert;
    command.replace(command.find("{out}"), 5, "'" + path + "'");
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::uint32_t middle = SheetMiddle("[Quillfin]\nBackdropPicture=" + path + "\n", &boxes);
    EXPECT_TRUE(Magenta(middle)) << std::hex << middle;
    EXPECT_EQ(boxes, 0);
  }
}

TEST_F(BackdropPictureTest, AnUndecodablePictureGivesTheReefAndABox) {
  const std::string path = s_.home() + "/broken.jpg";
  std::ofstream(path) << "not a picture";
  int boxes = 0;
  const std::uint32_t middle = SheetMiddle("[Quillfin]\nBackdropPicture=" + path + "\n", &boxes);
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(Magenta(middle));
  std::ifstream log(s_.ProgramLogPath());
  const std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("(" + path + ")image loading error."), std::string::npos) << text;
}

}  // namespace
