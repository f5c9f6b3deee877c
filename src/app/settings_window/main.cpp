// quillfin-settings: the settings window of the aquarium. It edits the user's settings file
// and profile.ini and shows a live preview; without a display it says so and ends with 1.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings_window/settings_window.h"
#include "settings/settings.h"
#include "settings/settings_form.h"
#include "settings/windows_folder.h"

namespace {

const char kUsage[] =
    "Usage: quillfin-settings\n"
    "The settings window of the quillfin aquarium: the fish, bubbles, light, backdrop, sound,\n"
    "music and pictures, saved in $XDG_CONFIG_HOME/quillfin/QuillfinScrSet.ini.\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

gboolean Quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::puts("quillfin-settings " QUILLFIN_VERSION);
      return 0;
    }
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr,
                 "quillfin-settings: there is no display to open the window on (DISPLAY or "
                 "WAYLAND_DISPLAY names none that answers)\n");
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    std::fprintf(stderr, "quillfin-settings: unknown option %s; try --help\n", argv[i]);
    return 2;
  }
  const std::string folder = GetWindowsFolder();
  SettingsForm form(SettingsFilePath(), folder.empty() ? "" : folder + "profile.ini");
  form.Load();
  SettingsWindow window(form);
  // A stop asked for from outside still ends the preview and removes its folder.
  g_unix_signal_add(SIGTERM, Quit, nullptr);
  g_unix_signal_add(SIGINT, Quit, nullptr);
  g_unix_signal_add(SIGHUP, Quit, nullptr);
  window.Show();
  gtk_main();
  return 0;
}
