// The program in a poor environment: no home or config folder, one it cannot write, no sound
// device, no fonts. It draws the aquarium all the same and leaves on Escape.
#include <sys/mount.h>

#include "fault_support.h"

namespace {

using e2e::kTitle;

// Every way of having no usable platform folder: variables unset (then the passwd entry is
// asked, and nobody's home does not exist), a home the user cannot write, and a config
// "folder" that is a file. The user is told once; the settings stay in memory, and the
// pictures and sound, which have nowhere to be unpacked, are left out. The folder the program
// was started in is never written: neither a read-only one nor one of the user's own that
// holds files named like ours.
TEST(EnvironmentFaults, NoUsablePlatformFolder) {
  struct Case {
    const char* name;
    bool needsRoot;  // to be a user whose passwd entry has no home
    std::vector<std::pair<const char*, const char*>> vars;  // "" = unset; "@" = under home
    bool ownFiles;  // started in a writable folder holding the user's files of those names
  };
  const Case cases[] = {
      {"HOME and XDG_* unset",
       true,
       {{"HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"XDG_RUNTIME_DIR", ""}, {"TMPDIR", ""}},
       false},
      {"home not writable",
       false,
       {{"HOME", "@/locked"}, {"XDG_CONFIG_HOME", ""}, {"XDG_RUNTIME_DIR", ""}},
       false},
      {"config folder is a file",
       false,
       {{"XDG_CONFIG_HOME", "@/a-file"}, {"XDG_RUNTIME_DIR", "@/a-file"}},
       false},
      {"config folder is a file, started among the user's files",
       false,
       {{"XDG_CONFIG_HOME", "@/a-file"}, {"XDG_RUNTIME_DIR", "@/a-file"}},
       true},
  };
  const std::vector<std::pair<std::string, std::string>> userFiles = {
      {"BackGround0.bmp", "the user's own backdrop\n"},
      {"Music.ad", "the user's ad file\n"},
      {"Music.wav", "RIFF the user's own recording\n"},
      {"Particle1.bmp", "the user's own particle\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !e2e::IsRoot()) {
      std::printf("[ SKIPPED  ] %s: needs root to become a user without a home\n", c.name);
      continue;
    }
    e2e::Session s;
    ASSERT_TRUE(s.ok()) << s.error();
    for (const auto& [name, value] : c.vars) {
      if (!*value) {
        s.UnsetEnv(name);
      } else {
        s.SetEnv(name, value[0] == '@' ? s.home() + (value + 1) : value);
      }
    }
    const std::string cwd = s.home() + "/cwd";
    ASSERT_EQ(mkdir((s.home() + "/locked").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(cwd.c_str(), 0700), 0);
    ASSERT_TRUE(e2e::WriteFile(s.home() + "/a-file", "not a folder\n"));
    if (c.ownFiles) {
      for (const auto& [name, text] : userFiles)
        ASSERT_TRUE(e2e::WriteFile(cwd + "/" + name, text));
    }
    std::vector<std::string> as;
    std::string why;
    if (!e2e::Unprivileged(s, &as, &why)) GTEST_SKIP() << why;
    ASSERT_EQ(chmod((s.home() + "/locked").c_str(), 0500), 0);
    if (!c.ownFiles) {
      ASSERT_EQ(chmod(cwd.c_str(), 0500), 0);
    }
    as.insert(as.end(), {"env", "-C", cwd});

    int boxes = 0;
    EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch(as), &boxes));
    EXPECT_EQ(boxes, 1) << "the user is told once that there is no folder";
    std::vector<std::string> names;
    for (const auto& [name, text] : userFiles) {
      EXPECT_EQ(e2e::ReadFile(cwd + "/" + name), c.ownFiles ? text : "") << name;
      if (c.ownFiles) names.push_back(name);
    }
    EXPECT_EQ(e2e::FolderEntries(cwd), names);
    EXPECT_TRUE(e2e::FolderEntries(s.home() + "/locked").empty());
    EXPECT_EQ(e2e::ReadFile(s.home() + "/a-file"), "not a folder\n");
  }
}

TEST(EnvironmentFaults, NoSoundDeviceRunsSilently) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(), e2e::UserSettings()));
  s.SetEnv("SDL_AUDIODRIVER", "no-such-driver");
  EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch()));
  EXPECT_TRUE(e2e::KeepsUserLines(s.ReadSettingsFile()));
}

// fontconfig finds nothing (an empty configuration) and, where a private mount namespace is
// allowed, the font folders the program falls back on are empty too: the help text is left
// out and the rest of the scene is drawn. With neither fish nor bubbles the picture holds
// still once the first 200 frames' help text has gone, so F1, which brings the help text
// back, changes pixels only if there is a font to draw it with. Where the font folders stay
// visible the fallback face is found, and the same check must see the help text.
TEST(EnvironmentFaults, NoFontAnywhere) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string conf = s.home() + "/fonts.conf";
  ASSERT_TRUE(e2e::WriteFile(conf, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
  s.SetEnv("FONTCONFIG_FILE", conf);
  s.SetEnv("FONTCONFIG_PATH", s.home());
  ASSERT_EQ(mkdir(s.PlatformFolder().c_str(), 0700), 0);
  ASSERT_TRUE(e2e::WriteFile(s.SettingsPath(),
                             "[Aquarium Settings]\nQIPAONUM=110\n[Fish Number]\nFish0=0\n"
                             "Fish1=0\nFish2=0\nFish3=0\nFish4=0\nFish5=0\nFish6=0\nFish7=0\n"
                             "Fish8=0\nFish9=0\n"));
  std::string why;
  const bool hidden = e2e::PrivateMounts(&why) &&
                      mount("tmpfs", "/usr/share/fonts", "tmpfs", MS_RDONLY, "size=4k") == 0;
  if (!hidden) std::printf("note: font folders stay visible (%s)\n", why.c_str());

  const pid_t pid = s.Launch();
  e2e::WindowInfo w;
  ASSERT_TRUE(s.WaitForWindow(kTitle, e2e::kStartTimeout, &w));
  ASSERT_GE(s.CountRepaints(w.id, 250, e2e::Ms{60000}), 250);
  const e2e::Image before = s.Capture();
  ASSERT_TRUE(s.Key("F1"));
  ASSERT_GE(s.CountRepaints(w.id, 20, e2e::Ms{20000}), 20);
  const e2e::Image after = s.Capture();
  ASSERT_TRUE(before.ok() && after.ok());
  ASSERT_EQ(before.rgb.size(), after.rgb.size());
  long changed = 0, lit = 0;
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      changed += before.At(x, y) != after.At(x, y);
      lit += after.At(x, y) != 0;
    }
  }
  std::printf("F1 changed %ld pixels\n", changed);
  s.Screenshot("help-asked-for");
  const bool helpShown = changed > 1000;
  EXPECT_EQ(helpShown, !hidden) << changed << " pixels changed";
  // The backdrop sheet covers the screen all the same (the black background shows nowhere),
  // and Escape ends the program.
  EXPECT_GT(lit * 10, static_cast<long>(after.width) * after.height * 9) << lit << " lit";
  EXPECT_TRUE(e2e::RunsAndQuits(s, pid));
  if (hidden) umount2("/usr/share/fonts", MNT_DETACH);
}

}  // namespace
