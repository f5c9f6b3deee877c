// CSaverWindowsApp::InitInstance: the settings made read only, the displays' layout, a scratch
// folder for the built-in pictures and sound, the samples chosen once for every window, then
// one saver window on each display.
#include "app/saver_windows_app.h"

#include <cstdlib>
#include <string>

#include "app/display_layout.h"
#include "app/multisample_choice.h"
#include "app/saver_scratch.h"
#include "app/saver_window.h"
#include "audio/ambient_sound.h"
#include "platform/gl/gl_renderer_probe.h"
#include "platform/os/log.h"
#include "platform/os/scratch_folder.h"
#include "platform/toolkit/cursor.h"
#include "platform/toolkit/screen.h"
#include "settings/settings_file.h"

CSaverWindowsApp::CSaverWindowsApp(const CommandLine& options, const RunChoice& choice)
    : m_options(options), m_choice(choice) {}

CSaverWindowsApp::~CSaverWindowsApp() = default;

bool CSaverWindowsApp::InitInstance() {
  SetSettingsReadOnly(true);
  std::vector<WindowPlacement> layout;
  std::string error;
  if (!LayOutDisplays(plat::Screen::Displays(), m_options.display, false, &layout, &error)) {
    plat::Log("%s", error.c_str());
    m_nStartStatus = 2;
    return false;
  }
  plat::Screen::SetHome(layout.front().display);

  // Gone when the scenes are built and the sound has started: what they unpacked is read.
  plat::ScratchFolder scratch;
  UseSaverScratch(&scratch);

  std::string warning;
  const MultisampleChoice msaa = ChooseMultisampling(m_options.msaa, std::getenv("QUILLFIN_MSAA"),
                                                     plat::ProbeGlRenderer, &warning);
  if (!warning.empty()) plat::Log("%s", warning.c_str());

  for (const WindowPlacement& placement : layout) {
    auto window = std::make_unique<CSaverWindow>(m_wake);
    if (!window->Open(placement.rect, msaa.samples, m_options.maxFps)) continue;
    m_windows.push_back(std::move(window));
  }
  if (m_windows.empty()) {
    m_nStartStatus = 1;
    return false;
  }
  if (m_choice.sound != SaverSound::kOff) StartAmbientSound();

  // The first display's window is shown last, so that it is the one a window manager or
  // compositor gives the keyboard to, and the keys that end the saver reach it.
  SetMainWindow(m_windows.front().get());
  for (std::size_t i = 1; i < m_windows.size(); ++i)
    m_windows[i]->ShowWindow(plat::ShowCommand::kShowNoActivate);
  m_windows.front()->ShowWindow(plat::ShowCommand::kShowNormal);
  // Hidden at once, not at the first mouse message: the pointer may rest where it is.
  plat::Cursor::Set(plat::CursorKind::kNone);
  return true;
}

int CSaverWindowsApp::ExitInstance(int code) {
  // While SDL still runs, so their windows go with them.
  m_windows.clear();
  return App::ExitInstance(m_nStartStatus != 0 ? m_nStartStatus : code);
}
