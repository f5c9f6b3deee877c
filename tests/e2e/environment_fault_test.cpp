// The program in a poor environment: no home or config folder, one it cannot write, no sound
// device, no fonts. It draws the aquarium all the same and leaves on Escape.
#include <sys/mount.h>

#include "fault_support.h"

namespace {

using e2e::kTitle;

// Every way of having no usable platform folder: variables unset (then the passwd entry is
// asked, and nobody's home does not exist), a home the user cannot write, and a config
// "folder" that is a file. The working folder, where the files then go, is not writable
// either, so nothing at all can be stored. The program says so in error boxes.
TEST(EnvironmentFaults, NoUsablePlatformFolder) {
  struct Case {
    const char* name;
    bool needsRoot;  // to be a user whose passwd entry has no home
    std::vector<std::pair<const char*, const char*>> vars;  // "" = unset; "@" = under home
  };
  const Case cases[] = {
      {"HOME and XDG_* unset",
       true,
       {{"HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"XDG_RUNTIME_DIR", ""}, {"TMPDIR", ""}}},
      {"home not writable",
       false,
       {{"HOME", "@/locked"}, {"XDG_CONFIG_HOME", ""}, {"XDG_RUNTIME_DIR", ""}}},
      {"config folder is a file",
       false,
       {{"XDG_CONFIG_HOME", "@/a-file"}, {"XDG_RUNTIME_DIR", "@/a-file"}}},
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
    ASSERT_EQ(mkdir((s.home() + "/locked").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((s.home() + "/cwd").c_str(), 0700), 0);
    ASSERT_TRUE(e2e::WriteFile(s.home() + "/a-file", "not a folder\n"));
    std::vector<std::string> as = e2e::Unprivileged(s);
    ASSERT_EQ(chmod((s.home() + "/locked").c_str(), 0500), 0);
    ASSERT_EQ(chmod((s.home() + "/cwd").c_str(), 0500), 0);
    as.insert(as.end(), {"env", "-C", s.home() + "/cwd"});

    int boxes = 0;
    EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch(as), &boxes));
    EXPECT_GE(boxes, 1) << "the user is told there is no folder";
    std::printf("%s: %d error boxes\n", c.name, boxes);
    EXPECT_TRUE(e2e::FolderEntries(s.home() + "/cwd").empty());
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
// out and the rest of the scene is drawn.
TEST(EnvironmentFaults, NoFontAnywhere) {
  e2e::Session s;
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string conf = s.home() + "/fonts.conf";
  ASSERT_TRUE(e2e::WriteFile(conf, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
  s.SetEnv("FONTCONFIG_FILE", conf);
  s.SetEnv("FONTCONFIG_PATH", s.home());
  std::string why;
  const bool hidden = e2e::PrivateMounts(&why) &&
                      mount("tmpfs", "/usr/share/fonts", "tmpfs", MS_RDONLY, "size=4k") == 0;
  if (!hidden) std::printf("note: font folders stay visible (%s)\n", why.c_str());

  EXPECT_TRUE(e2e::RunsAndQuits(s, s.Launch()));
  if (hidden) umount2("/usr/share/fonts", MNT_DETACH);
}

}  // namespace
