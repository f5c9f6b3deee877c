// quillfin-bench: CPU and wall time of the aquarium's own frames (the view's scene built and
// drawn by the view's RenderFrame in the program's own main window), the floor under them, the
// simulation alone, the frame at a tiny viewport, start-up and memory of the real program, its
// frame pacing, and a pixel record of frames that proves a change left every pixel as it was.
//
// Output is one "name: value" line per figure. CPU time is getrusage(RUSAGE_SELF) user +
// system, so llvmpipe's rasteriser threads count.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/aquarium_app.h"
#include "app/display_window.h"
#include "app/main_frame.h"
#include "app/run_mode.h"
#include "app/saver_view.h"
#include "embedded_resources.h"
#include "fish/fish_detail.h"
#include "fish/population.h"
#include "platform/os/rand.h"
#include "platform/toolkit/app.h"
#include "platform/toolkit/screen.h"
#include "private_display.h"
#include "program_run.h"
#include "res/app_strings.h"
#include "res/resource_ids.h"
#include "scene_steps.h"
#include "settings/settings.h"
#include "window_pixels.h"

namespace {

struct Options {
  int width = 1920, height = 1080;
  int frames = 300;
  int warmup = 250;  // past the 200 frames of help text and the 50 of the fish warm-up
  int rounds = 5;
  int fish = -1;  // the counts the program picks for itself in a fresh home
  int threads = 2;
  bool userDisplay = false;
  bool forceSoftware = true;
  int startupRuns = 5;
  double pacingSeconds = 0;
  std::string program = QF_PROGRAM_PATH;
  std::string shim = QF_SWAP_SHIM_PATH;
  std::string recordPixels, checkPixels, dumpDir;
  int coverEvery = 0;
  bool checkWindow = false;
  std::string role = "primary";
  int checkFrom = 0;
  bool fullMesh = false;
  bool meshDifference = false;
};

void Usage(FILE* to) {
  std::fprintf(
      to,
      "usage: quillfin-bench [--size WxH] [--frames N] [--fish N] [--warmup N]\n"
      "                      [--rounds R] [--threads N] [--display] [--hardware]\n"
      "                      [--startup-runs N] [--program PATH] [--full-mesh]\n"
      "       quillfin-bench --pacing SECONDS [--size WxH] [--threads N]\n"
      "       quillfin-bench --record-pixels FILE | --check-pixels FILE\n"
      "                      [--size WxH] [--frames N] [--dump-dir DIR]\n"
      "       quillfin-bench --mesh-difference [--size WxH] [--frames N]\n"
      "                      [--dump-dir DIR]\n"
      "  --size WxH        window (and private screen) size, default 1920x1080\n"
      "  --frames N        measured frames per figure, default 300\n"
      "  --fish N          fish spread over the ten species, 0..50; default: the counts\n"
      "                    the program picks for itself in a fresh home\n"
      "  --warmup N        frames before measuring, default 250\n"
      "  --rounds R        frames and floor frames alternate in R blocks, default 5\n"
      "  --threads N       LP_NUM_THREADS for llvmpipe, default 2\n"
      "  --display         draw on $DISPLAY instead of a private Xvfb\n"
      "  --hardware        do not force Mesa's llvmpipe\n"
      "  --startup-runs N  start-ups of the real program to time, default 5 (0: none)\n"
      "  --program PATH    the aquarium executable, default " QF_PROGRAM_PATH
      "\n"
      "  --full-mesh       every fish drawn with the full mesh, here and in the program\n"
      "  --mesh-difference every frame also drawn whole as chosen and as --full-mesh\n"
      "                    draws it; report the pixels that differ\n"
      "  --pacing S        only run the real program S seconds (after its first 210\n"
      "                    frames, which show the help text) and report the\n"
      "                    intervals between its swaps\n"
      "  --record-pixels F write a hash of every frame's pixels to F\n"
      "  --check-pixels F  compare every frame's pixels with such a record\n"
      "  --dump-dir DIR    also save the first, middle and last frame as PPM\n"
      "  --cover-every N   with the pixel record: every N frames put a window over the\n"
      "                    view for N/5 frames, as a menu would be\n"
      "  --check-window    with the pixel record: also compare what the server shows\n"
      "                    of the window with the frame drawn\n"
      "  --role R          with the pixel record: whose frames, primary (the main\n"
      "                    window, default), saver (a saver copy in a window of\n"
      "                    another client) or extra-display (the window on a further\n"
      "                    display)\n"
      "  --check-from N    with --check-pixels: compare the frames from frame N on, those\n"
      "                    the record's role draws as this one does (the others show\n"
      "                    no help text, and a saver copy's first frame is unfogged)\n");
}

bool ParseSize(const char* text, int& w, int& h) {
  char x = 0;
  return std::sscanf(text, "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

bool ParseInt(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true;
    if (a == "--display") {
      o.userDisplay = true;
      continue;
    }
    if (a == "--hardware") {
      o.forceSoftware = false;
      continue;
    }
    if (a == "--check-window") {
      o.checkWindow = true;
      continue;
    }
    if (a == "--full-mesh") {
      o.fullMesh = true;
      continue;
    }
    if (a == "--mesh-difference") {
      o.meshDifference = true;
      continue;
    }
    if (a == "-h" || a == "--help") {
      Usage(stdout);
      std::exit(0);
    }
    if (!next) {
      std::fprintf(stderr, "quillfin-bench: %s needs a value\n", a.c_str());
      return false;
    }
    ++i;
    if (a == "--size") {
      ok = ParseSize(next, o.width, o.height);
    } else if (a == "--frames") {
      ok = ParseInt(next, 1, 1000000, o.frames);
    } else if (a == "--fish") {
      ok = ParseInt(next, 0, kMaxFish, o.fish);
    } else if (a == "--warmup") {
      ok = ParseInt(next, 0, 1000000, o.warmup);
    } else if (a == "--rounds") {
      ok = ParseInt(next, 1, 1000, o.rounds);
    } else if (a == "--threads") {
      ok = ParseInt(next, 0, 64, o.threads);
    } else if (a == "--startup-runs") {
      ok = ParseInt(next, 0, 100, o.startupRuns);
    } else if (a == "--program") {
      o.program = next;
    } else if (a == "--pacing") {
      char* end = nullptr;
      o.pacingSeconds = std::strtod(next, &end);
      ok = end != next && *end == '\0' && o.pacingSeconds > 0 && o.pacingSeconds <= 3600;
    } else if (a == "--record-pixels") {
      o.recordPixels = next;
    } else if (a == "--check-pixels") {
      o.checkPixels = next;
    } else if (a == "--dump-dir") {
      o.dumpDir = next;
    } else if (a == "--cover-every") {
      ok = ParseInt(next, 2, 1000000, o.coverEvery);
    } else if (a == "--role") {
      o.role = next;
      ok = o.role == "primary" || o.role == "saver" || o.role == "extra-display";
    } else if (a == "--check-from") {
      ok = ParseInt(next, 1, 1000000, o.checkFrom);
    } else {
      std::fprintf(stderr, "quillfin-bench: unknown option %s\n", a.c_str());
      return false;
    }
    if (!ok) {
      std::fprintf(stderr, "quillfin-bench: bad value for %s: %s\n", a.c_str(), next);
      return false;
    }
  }
  return true;
}

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double CpuMs() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

struct Samples {
  std::vector<double> cpuMs, wallMs;
  template <class F>
  void Time(F step) {
    const double c0 = CpuMs(), w0 = NowMs();
    step();
    const double c1 = CpuMs(), w1 = NowMs();
    cpuMs.push_back(c1 - c0);
    wallMs.push_back(w1 - w0);
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}
double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

void Figure(const char* name, double value, int decimals = 3) {
  std::printf("%s: %.*f\n", name, decimals, value);
  std::fflush(stdout);
}

// A fresh home for this process, so that every setting takes its default; removed at exit.
class FreshHome {
 public:
  bool Create() {
    char base[] = "/tmp/quillfin-bench-XXXXXX";
    if (!mkdtemp(base)) return false;
    path_ = base;
    for (const char* sub : {"/.config/quillfin", "/.local/share", "/.cache", "/run", "/tmp"})
      std::filesystem::create_directories(path_ + sub);
    setenv("HOME", path_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path_ + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (path_ + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (path_ + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (path_ + "/run").c_str(), 1);
    setenv("TMPDIR", (path_ + "/tmp").c_str(), 1);
    return true;
  }
  // The fish counts are the one thing the benchmark chooses; the rest stays unwritten.
  void WriteFishCounts(int fish) {
    SpreadFishCounts(fish);
    std::ofstream ini(path_ + "/.config/quillfin/QuillfinScrSet.ini");
    ini << "[Fish Number]\n";
    for (int j = 0; j < kSpeciesCount; ++j) ini << "Fish" << j << "=" << g_nFishCount[j] << "\n";
  }
  const std::string& Path() const { return path_; }
  ~FreshHome() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

// A host whose frames the pixel record reads, one step a frame, with its GL context current.
class PixelHost {
 public:
  virtual ~PixelHost() = default;
  virtual CSceneDriver& Driver() = 0;
  // One frame of one step, as the host draws it.
  virtual void DrawOne() = 0;
  // The window system's news; a paint or an exposure has the next frame drawn whole.
  virtual void Drain() = 0;
  // Paints and exposures so far.
  virtual long Paints() const = 0;
  // The SDL window the frames are shown in.
  virtual SDL_Window* Shown() { return SDL_GL_GetCurrentWindow(); }
};

// Window-system messages are handled; the host's own ticks are dropped and a paint runs `paint`,
// which validates without drawing and has the next frame drawn whole, as a paint draws it:
// the benchmark decides when a frame is drawn. The messages handled.
template <class Paint>
long DrainMessages(plat::App& app, Paint paint) {
  plat::Message m;
  long n = 0;
  for (; n < 256 && app.PeekMessage(&m, nullptr, 0, UINT32_MAX, true); ++n) {
    if (m.message == plat::kMsgPaint) {
      paint();
    } else if (m.message != plat::kMsgTimer) {
      app.DispatchMessage(m);
    }
  }
  return n;
}

// SDL's video over the private screen, which the program's windows then take as the display.
bool StartVideoAt(plat::App& app, int width, int height) {
  if (!app.StartVideo()) {
    std::fprintf(stderr, "quillfin-bench: SDL video: %s\n", SDL_GetError());
    return false;
  }
  plat::Screen::SetOffscreenSize(width, height);
  return true;
}

// The program's own main window and view, made the way the application makes them, minus the
// single-instance locks (a benchmark may run beside the aquarium) and minus the message loop:
// the benchmark draws the frames itself, as fast as they come.
class SceneWindow : public PixelHost {
 public:
  bool Open(int width, int height) {
    if (!StartVideoAt(app_, width, height)) return false;
    frame_ = std::make_unique<CMainFrame>();
    // Every pixel as the base draws it, whatever the renderer: no multisampling.
    frame_->m_wndView.m_msaaOption = 0;
    app_.SetMainWindow(frame_.get());
    if (!frame_->LoadWindow(res::kMainWindowIcon, res::kAppName, plat::kStyleOverlappedWindow))
      return false;
    frame_->CenterWindow();
    frame_->UpdateWindow();
    frame_->ShowWindow(plat::ShowCommand::kShowMaximized);
    if (!SDL_GL_GetCurrentContext()) {
      std::fprintf(stderr, "quillfin-bench: the view has no GL context\n");
      return false;
    }
    SDL_GL_SetSwapInterval(0);
    Drain();
    return true;
  }
  ~SceneWindow() {
    frame_.reset();
    app_.StopVideo();
  }
  CAquariumView& View() { return frame_->m_wndView; }
  CMainFrame& Frame() { return *frame_; }
  CSceneDriver& Driver() override { return View().m_driver; }
  void DrawOne() override { Draw(1); }

  void Drain() override {
    drained_ += DrainMessages(app_, [this] {
      frame_->Validate();
      View().Validate();
      View().m_driver.Expose();
      ++paints_;
    });
  }
  long Drained() const { return drained_; }
  long Paints() const override { return paints_; }
  void Draw(int count) {
    for (int i = 0; i < count; ++i) {
      View().RenderFrame();
      Drain();
    }
  }

 private:
  plat::App app_;
  std::unique_ptr<CMainFrame> frame_;
  long drained_ = 0;
  long paints_ = 0;
};

// A saver copy as a screensaver daemon starts it: drawing into a window that another client
// (here the benchmark's own connection) made and mapped over the screen.
class SaverCopy : public PixelHost {
 public:
  bool Open(int width, int height) {
    daemon_ = std::make_unique<DaemonWindow>(width, height);
    if (daemon_->Id() == 0) return false;
    RunChoice choice;
    choice.saver = true;
    choice.windowId = daemon_->Id();
    saver_ = std::make_unique<CSaverView>(CommandLine{}, choice);
    if (saver_->Start() != 0) return false;
    SDL_GL_SetSwapInterval(0);
    Drain();
    return true;
  }
  CSceneDriver& Driver() override { return saver_->m_driver; }
  // The cover's window surface may have made a context of SDL's own current.
  void DrawOne() override {
    saver_->m_glContext.MakeCurrent(saver_->m_window);
    saver_->m_driver.DrawFrame(1);
  }
  SDL_Window* Shown() override { return saver_->m_window.NativeWindow(); }
  // What the copy's frame loop does with the window's news before each frame.
  void Drain() override {
    switch (saver_->m_window.Poll()) {
      case plat::ForeignWindow::Change::kResized:
        saver_->OnSize(saver_->m_window.Width(), saver_->m_window.Height());
        break;
      case plat::ForeignWindow::Change::kExposed:
        saver_->m_driver.Expose();
        ++paints_;
        break;
      default:
        break;
    }
  }
  long Paints() const override { return paints_; }

 private:
  std::unique_ptr<DaemonWindow> daemon_;
  std::unique_ptr<CSaverView> saver_;  // goes before the window it draws into
  long paints_ = 0;
};

// The window the program opens on a further display, over the private screen. The settings are
// loaded first, as the main window's scene has loaded them in the program. The main view is
// never made, but its scene's fish took the sequence's first random numbers when it was
// constructed: the sequence starts again, so this scene draws the aquarium that a main window's
// scene, the first in its process, draws.
class DisplayCopy : public PixelHost {
 public:
  bool Open(int width, int height) {
    if (!StartVideoAt(app_, width, height)) return false;
    LoadSettings();
    plat::SeedRand(1);
    window_ = std::make_unique<CDisplayWindow>(mainView_);
    if (!window_->Open(plat::Rect{0, 0, width, height}, 0, 0)) return false;
    window_->ShowWindow(plat::ShowCommand::kShowNoActivate);
    SDL_GL_SetSwapInterval(0);
    Drain();
    return true;
  }
  ~DisplayCopy() {
    window_.reset();
    app_.StopVideo();
  }
  CSceneDriver& Driver() override { return window_->m_driver; }
  void DrawOne() override { window_->m_driver.DrawFrame(1); }
  void Drain() override {
    DrainMessages(app_, [this] {
      window_->Validate();
      window_->m_driver.Expose();
      ++paints_;
    });
  }
  long Paints() const override { return paints_; }

 private:
  plat::App app_;
  CAquariumView mainView_;  // never created: no multisampling
  std::unique_ptr<CDisplayWindow> window_;
  long paints_ = 0;
};

int FishInPlay() {
  int total = 0;
  for (int j = 0; j < kSpeciesCount; ++j) total += g_nFishCount[j];
  return std::min(total, kMaxFish);
}

void PrintSetting(const Options& o) {
  std::printf("size: %dx%d\n", o.width, o.height);
  std::printf("lp_num_threads: %d\n", o.threads);
  std::printf("fish: %d%s\n", FishInPlay(), o.fish < 0 ? " (a fresh home's own)" : "");
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  GLint alpha = 0, depth = 0, samples = 0;
  glGetIntegerv(GL_ALPHA_BITS, &alpha);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_SAMPLES, &samples);
  std::printf("gl_alpha_bits: %d\ngl_depth_bits: %d\ngl_samples: %d\n", alpha, depth, samples);
}

// Frames of the program after its help text has gone (200 frames), as it runs for hours.
constexpr int kPacingSettleSwaps = 210;

int RunPacing(const Options& o, const std::string& display) {
  ProgramRunOptions p{o.program,          o.shim,          display,    "",    o.threads,
                      kPacingSettleSwaps, o.forceSoftware, o.fullMesh, o.fish};
  ProgramRun run;
  const double load0 = LoadAverage();
  if (!RunProgram(p, o.pacingSeconds, run)) return 1;
  if (run.swapNs.size() <= static_cast<std::size_t>(kPacingSettleSwaps) + 1) {
    std::fprintf(stderr, "quillfin-bench: the program stopped swapping\n");
    return 1;
  }
  std::vector<double> intervals;
  for (std::size_t i = kPacingSettleSwaps + 1; i < run.swapNs.size(); ++i)
    intervals.push_back(static_cast<double>(run.swapNs[i] - run.swapNs[i - 1]) / 1e6);
  const double span = static_cast<double>(run.swapNs.back() - run.swapNs[kPacingSettleSwaps]) / 1e9;
  std::printf("size: %dx%d\nlp_num_threads: %d\n", o.width, o.height, o.threads);
  Figure("pacing_seconds", span, 2);
  Figure("pacing_after_frame", kPacingSettleSwaps, 0);
  Figure("frames", static_cast<double>(intervals.size()), 0);
  Figure("fps", span > 0 ? static_cast<double>(intervals.size()) / span : 0, 1);
  Figure("frame_interval_ms_p50", Percentile(intervals, 0.50));
  Figure("frame_interval_ms_p99", Percentile(intervals, 0.99));
  Figure("frame_interval_ms_max", Percentile(intervals, 1.0));
  Figure("peak_rss_mb", run.peakRssMb, 1);
  Figure("loadavg_1min_start", load0, 2);
  Figure("loadavg_1min_end", LoadAverage(), 2);
  return 0;
}

uint64_t Fnv1a(const std::vector<unsigned char>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

void WritePpm(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  for (int y = h - 1; y >= 0; --y)  // GL rows run bottom-up
    out.write(reinterpret_cast<const char*>(&rgb[static_cast<std::size_t>(y) * w * 3]), w * 3);
}

// Every frame from the first on, read back after its swap and hashed. The frame ends with the
// swap, so it is read from the back buffer, which llvmpipe's software path leaves holding the
// frame it has just shown (its front buffer reads back black under Xvfb). plat::Rand is never
// seeded by the program, so two builds that draw the same thing give the same record.
int RunPixels(const Options& o, PixelHost& host) {
  const CAquariumScene& scene = host.Driver().m_scene;
  const int w = scene.m_nViewWidth, h = scene.m_nViewHeight;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  // The record's lines by frame number.
  std::map<int, std::string> expected;
  if (!o.checkPixels.empty()) {
    std::ifstream in(o.checkPixels);
    for (std::string line; std::getline(in, line);) {
      int number = 0;
      if (std::sscanf(line.c_str(), "frame %d", &number) == 1) expected[number] = line;
    }
    if (expected.empty()) {
      std::fprintf(stderr, "quillfin-bench: no record in %s\n", o.checkPixels.c_str());
      return 2;
    }
  }
  std::ofstream record;
  if (!o.recordPixels.empty()) record.open(o.recordPixels);
  const int first = scene.m_nWarmup;  // frames the window's own first paint drew
  int compared = 0, missing = 0, differing = 0, firstDiffering = 0;
  int windowCompared = 0, windowDiffering = 0, firstWindowDiffering = 0, covered = 0;
  WindowPixels screen;
  std::vector<unsigned char> shown;
  std::unique_ptr<CoverWindow> cover;
  const long paints0 = host.Paints();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  for (int f = 0; f < o.frames; ++f) {
    if (o.coverEvery > 0) {
      // A quarter of the view, a little off its middle, for a fifth of the period.
      const int phase = f % o.coverEvery, start = o.coverEvery / 2;
      if (phase == start) {
        cover = std::make_unique<CoverWindow>(w / 3, h / 4, w / 2, h / 2);
        ++covered;
      }
      if (phase == start + std::max(1, o.coverEvery / 5)) cover.reset();
      host.Drain();
    }
    host.DrawOne();
    if (o.coverEvery == 0) host.Drain();
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    if (o.checkWindow && screen.ok() && screen.Read(host.Shown(), w, h, shown)) {
      // The server shows what the frame drew, wherever no other window lies over it.
      bool same = true;
      for (int y = 0; y < h && same; ++y) {
        for (int x = 0; x < w; ++x) {
          if (cover && cover->Covers(x, y, h)) continue;
          const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
          if (shown[i] != rgb[i] || shown[i + 1] != rgb[i + 1] || shown[i + 2] != rgb[i + 2]) {
            same = false;
            break;
          }
        }
      }
      ++windowCompared;
      if (!same && windowDiffering++ == 0) firstWindowDiffering = first + f + 1;
    }
    const int number = first + f + 1;
    char line[96];
    std::snprintf(line, sizeof line, "frame %d %dx%d %016llx", number, w, h,
                  static_cast<unsigned long long>(Fnv1a(rgb)));
    if (record.is_open()) record << line << "\n";
    if (!expected.empty() && number >= o.checkFrom) {
      const auto it = expected.find(number);
      if (it == expected.end()) {
        ++missing;
      } else {
        ++compared;
        if (it->second != line && differing++ == 0) firstDiffering = number;
      }
    }
    if (!o.dumpDir.empty() && (f == 0 || f == o.frames / 2 || f == o.frames - 1)) {
      std::filesystem::create_directories(o.dumpDir);
      WritePpm(o.dumpDir + "/frame" + std::to_string(number) + ".ppm", w, h, rgb);
    }
  }
  std::printf("pixel_role: %s\n", o.role.c_str());
  std::printf("pixel_frames: %d\n", o.frames);
  if (o.coverEvery > 0) {
    std::printf("pixel_covered_times: %d\n", covered);
    std::printf("pixel_paints_after_cover: %ld\n", host.Paints() - paints0);
  }
  if (o.checkWindow) {
    std::printf("window_frames_compared: %d\n", windowCompared);
    std::printf("window_frames_differing: %d\n", windowDiffering);
    if (windowDiffering) std::printf("window_first_differing_frame: %d\n", firstWindowDiffering);
  }
  if (expected.empty()) return windowDiffering ? 1 : 0;
  if (o.checkFrom == 0 && static_cast<std::size_t>(o.frames) != expected.size()) {
    std::printf("pixel_check: record holds %zu frames, drew %d\n", expected.size(), o.frames);
    return 1;
  }
  if (o.checkFrom > 0) std::printf("pixel_compared_from_frame: %d\n", o.checkFrom);
  std::printf("pixel_frames_compared: %d\n", compared);
  if (missing) std::printf("pixel_frames_not_in_record: %d\n", missing);
  std::printf("pixel_frames_differing: %d\n", differing);
  if (differing) std::printf("pixel_first_differing_frame: %d\n", firstDiffering);
  const bool fail = differing || missing || compared == 0;
  std::printf("pixel_check: %s\n", fail ? "DIFFERENT" : "identical");
  return fail || windowDiffering ? 1 : 0;
}

// Puts a frame read back from the back buffer into it again, as it was.
void PutBack(int w, int h, const std::vector<unsigned char>& rgb) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  for (GLenum cap : {GL_TEXTURE_2D, GL_LIGHTING, GL_DEPTH_TEST, GL_FOG, GL_BLEND, GL_SCISSOR_TEST})
    glDisable(cap);
  glWindowPos2i(0, 0);
  glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glPopAttrib();
  glFinish();
}

// Every frame as the view shows it, then the same step drawn whole twice: as each fish's size on
// screen chose, and with the full mesh from both sides for every fish (as --full-mesh draws). The
// two whole drawings are compared pixel by pixel (the share of the view that differs, the largest
// difference of a colour channel), and the frame shown is put back so the next one builds on it.
int RunMeshDifference(const Options& o, SceneWindow& window) {
  CAquariumView& view = window.View();
  CAquariumScene& scene = view.m_driver.m_scene;
  const int w = scene.m_nViewWidth, h = scene.m_nViewHeight;
  const std::size_t bytes = static_cast<std::size_t>(w) * h * 3;
  std::vector<unsigned char> shown(bytes), chosen(bytes), full(bytes);
  FishDetail kept[kMaxFish];
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  const int first = scene.m_nWarmup;
  double worstShare = 0, shareSum = 0;
  int worstFrame = 0, largest = 0, differingFrames = 0, reducedMost = 0;
  long reducedSum = 0;
  for (int f = 0; f < o.frames; ++f) {
    window.Draw(1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, shown.data());
    FishPassFrame& fish = scene.m_fishFrame;
    int reduced = 0;
    for (int n = 0; n < fish.nCount; ++n) {
      kept[n] = fish.fish[n].drawing.detail;
      reduced += kept[n] == FishDetail::kReduced ? 1 : 0;
    }
    scene.DrawScene();
    glFinish();
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, chosen.data());
    for (int n = 0; n < fish.nCount; ++n) fish.fish[n].drawing.detail = FishDetail::kFullBothSides;
    scene.DrawScene();
    glFinish();
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, full.data());
    for (int n = 0; n < fish.nCount; ++n) fish.fish[n].drawing.detail = kept[n];
    long differing = 0;
    for (std::size_t i = 0; i < bytes; i += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(chosen[i + c] - full[i + c]));
      if (d == 0) continue;
      ++differing;
      largest = std::max(largest, d);
    }
    const double share = 100.0 * static_cast<double>(differing) / (static_cast<double>(w) * h);
    shareSum += share;
    differingFrames += differing ? 1 : 0;
    if (share > worstShare) worstShare = share, worstFrame = first + f + 1;
    reducedSum += reduced;
    reducedMost = std::max(reducedMost, reduced);
    if (!o.dumpDir.empty() && (f == 0 || f == o.frames / 2 || f == o.frames - 1)) {
      std::filesystem::create_directories(o.dumpDir);
      const std::string name = o.dumpDir + "/frame" + std::to_string(first + f + 1);
      WritePpm(name + "-chosen.ppm", w, h, chosen);
      WritePpm(name + "-full.ppm", w, h, full);
    }
    PutBack(w, h, shown);
  }
  std::printf("size: %dx%d\n", w, h);
  Figure("mesh_frames", o.frames, 0);
  Figure("mesh_reduced_fish_mean", static_cast<double>(reducedSum) / o.frames, 1);
  Figure("mesh_reduced_fish_max", reducedMost, 0);
  Figure("mesh_frames_differing", differingFrames, 0);
  Figure("mesh_differing_pct_mean", shareSum / o.frames, 4);
  Figure("mesh_differing_pct_max", worstShare, 4);
  Figure("mesh_worst_frame", worstFrame, 0);
  Figure("mesh_largest_difference", largest, 0);
  return 0;
}

// The share of the view's pixels in 8 x 8 tiles where two RGB pictures of w x h differ.
double ChangedTileShare(int w, int h, const std::vector<unsigned char>& a,
                        const std::vector<unsigned char>& b) {
  constexpr int kTile = 8;
  long area = 0;
  for (int ty = 0; ty < h; ty += kTile) {
    for (int tx = 0; tx < w; tx += kTile) {
      const int tw = std::min(kTile, w - tx), th = std::min(kTile, h - ty);
      bool differs = false;
      for (int y = ty; y < ty + th && !differs; ++y) {
        const std::size_t at = (static_cast<std::size_t>(y) * w + tx) * 3;
        differs = std::memcmp(a.data() + at, b.data() + at, static_cast<std::size_t>(tw) * 3) != 0;
      }
      if (differs) area += static_cast<long>(tw) * th;
    }
  }
  return static_cast<double>(area) / (static_cast<double>(w) * h);
}

// Draws `frames` frames both ways: as the view shows them (only what changed redrawn over the
// last frame it showed), read back; then the same step's drawing whole, read back; every pixel
// compared. A frame that differs is put back as the view drew it, so the next frame builds on
// what the view would really have. Returns the frames that differed.
int CompareDamageFrames(SceneWindow& window, int frames) {
  CAquariumView& view = window.View();
  const int w = view.m_driver.m_scene.m_nViewWidth, h = view.m_driver.m_scene.m_nViewHeight;
  std::vector<unsigned char> shown(static_cast<std::size_t>(w) * h * 3), whole(shown.size());
  std::vector<unsigned char> before;
  std::vector<double> changedShare;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  int differing = 0, partial = 0;
  for (int f = 0; f < frames; ++f) {
    window.Draw(1);
    partial += view.m_driver.m_presenter.LastFrameWhole() ? 0 : 1;
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, shown.data());
    view.m_driver.m_scene.DrawScene();
    glFinish();
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, whole.data());
    if (!before.empty()) changedShare.push_back(ChangedTileShare(w, h, before, whole));
    before = whole;
    if (shown == whole) continue;
    if (differing++ == 0) std::printf("damage_first_differing_frame: %d\n", f + 1);
    PutBack(w, h, shown);
  }
  Figure("damage_compared_frames", frames, 0);
  Figure("damage_compared_partial_frames", partial, 0);
  // What the redraw could not do with less: the 8 x 8 tiles whose pixels differ from the frame
  // before's, drawn whole both.
  if (!changedShare.empty()) Figure("damage_changed_tile_share_median", Median(changedShare), 3);
  // At small sizes every frame may be drawn whole, which is cheaper there: then both ways are
  // the same drawing, and the figure says nothing of damage.
  if (partial == 0) std::fprintf(stderr, "quillfin-bench: no frame was drawn in parts\n");
  return differing;
}

int RunFrames(const Options& o, SceneWindow& window, const FreshHome& home,
              const std::string& display) {
  CAquariumView& view = window.View();
  PrintSetting(o);
  const double load0 = LoadAverage();

  window.Draw(o.warmup);
  Samples frame, whole, floor, floorBlack;
  std::vector<double> damageShare, damageRects, markedShare, overMarked;
  int partial = 0, restored = 0;
  const double viewArea =
      static_cast<double>(view.m_driver.m_scene.m_nViewWidth) * view.m_driver.m_scene.m_nViewHeight;
  const int perRound = std::max(1, o.frames / o.rounds);
  for (int r = 0; r < o.rounds; ++r) {
    for (int i = 0; i < perRound; ++i) {
      frame.Time([&] { window.Draw(1); });
      const CFramePresenter& p = view.m_driver.m_presenter;
      partial += p.LastFrameWhole() ? 0 : 1;
      restored += view.m_driver.m_presenter.LastFrameRestored() ? 1 : 0;
      damageShare.push_back(static_cast<double>(p.LastDamageArea()) / viewArea);
      damageRects.push_back(p.LastRectCount());
      markedShare.push_back(static_cast<double>(p.LastMarkedArea()) / viewArea);
      if (!p.LastFrameWhole() && p.LastMarkedArea() > 0)
        overMarked.push_back(static_cast<double>(p.LastDamageArea()) / p.LastMarkedArea());
    }
    // The same build, every frame drawn and shown whole.
    view.m_driver.m_presenter.SetWholeFramesOnly(true);
    for (int i = 0; i < perRound; ++i) whole.Time([&] { window.Draw(1); });
    view.m_driver.m_presenter.SetWholeFramesOnly(false);
    for (int i = 0; i < perRound; ++i)
      floor.Time([&] {
        DrawFloorFrame(view);
        window.Drain();
      });
    for (int i = 0; i < perRound; ++i)
      floorBlack.Time([&] {
        DrawFloorFrame(view, true);
        window.Drain();
      });
  }
  Figure("frame_cpu_ms_median", Median(frame.cpuMs));
  Figure("frame_wall_ms_median", Median(frame.wallMs));
  Figure("full_frame_cpu_ms_median", Median(whole.cpuMs));
  Figure("full_frame_wall_ms_median", Median(whole.wallMs));
  Figure("frame_to_full_frame_cpu_ratio", Median(frame.cpuMs) / Median(whole.cpuMs), 2);
  std::printf("damage_show_method: %s\n", view.m_driver.m_presenter.ShowMethod());
  Figure("damage_partial_frames", partial, 0);
  // Part frames whose backdrop layers came back from the cache rather than being drawn.
  Figure("damage_restored_frames", restored, 0);
  Figure("damage_area_share_median", Median(damageShare), 3);
  Figure("damage_area_share_p90", Percentile(damageShare, 0.9), 3);
  Figure("damage_rects_median", Median(damageRects), 0);
  // The tiles the marks named (this frame's and the buffer's frame's), and how much more the
  // rectangles redrew than those tiles (part frames only).
  Figure("damage_marked_share_median", Median(markedShare), 3);
  if (!overMarked.empty()) {
    Figure("damage_area_to_marked_median", Median(overMarked), 2);
    Figure("damage_area_to_marked_p90", Percentile(overMarked, 0.9), 2);
  }
  Figure("floor_cpu_ms_median", Median(floor.cpuMs));
  Figure("floor_wall_ms_median", Median(floor.wallMs));
  Figure("frame_to_floor_cpu_ratio", Median(frame.cpuMs) / Median(floor.cpuMs), 2);
  Figure("floor_with_black_layer_cpu_ms_median", Median(floorBlack.cpuMs));
  Figure("frame_to_floor_with_black_layer_cpu_ratio",
         Median(frame.cpuMs) / Median(floorBlack.cpuMs), 2);

  // The frames again with all fifty fish, as a home whose settings ask for them draws them: the
  // program in a fresh home draws its own one to three of each species, and the fish are most
  // of a part frame.
  const int fish = FishInPlay();
  if (fish != kMaxFish) {
    int kept[kSpeciesCount];
    std::copy(g_nFishCount, g_nFishCount + kSpeciesCount, kept);
    SpreadFishCounts(kMaxFish);
    window.Draw(o.warmup);
    Samples fifty;
    for (int i = 0; i < perRound * o.rounds; ++i) fifty.Time([&] { window.Draw(1); });
    std::copy(kept, kept + kSpeciesCount, g_nFishCount);
    window.Draw(o.warmup);
    Figure("frame_cpu_ms_median_50_fish", Median(fifty.cpuMs));
    Figure("frame_cpu_ms_50_fish_minus_own_count", Median(fifty.cpuMs) - Median(frame.cpuMs));
  }

  const int differing = CompareDamageFrames(window, o.frames);
  Figure("damage_frames_differing", differing, 0);

  Samples sim;
  for (int i = 0; i < o.frames; ++i) sim.Time([&] { SimulateFrame(view); });
  Figure("sim_cpu_us_median", Median(sim.cpuMs) * 1e3, 1);

  // The same frames at a 64 x 64 window, where filling costs next to nothing: what is left
  // is building and submitting the geometry, and the driver's share of the frame.
  window.Frame().MoveWindow(plat::Rect{0, 0, 64, 64});
  window.Drain();
  view.m_driver.m_scene.Resize(64, 64);
  window.Draw(20);
  int drawableW = 0, drawableH = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &drawableW, &drawableH);
  std::printf("submit_drawable: %dx%d\n", drawableW, drawableH);
  Samples submit;
  for (int i = 0; i < o.frames; ++i) submit.Time([&] { window.Draw(1); });
  Figure("submit_cpu_us_median", Median(submit.cpuMs) * 1e3, 1);
  Figure("submit_wall_us_median", Median(submit.wallMs) * 1e3, 1);

  rusage u;
  getrusage(RUSAGE_SELF, &u);
  Figure("bench_peak_rss_mb", static_cast<double>(u.ru_maxrss) / 1024.0, 1);

  if (o.startupRuns > 0) {
    // The first start on a machine compiles every shader; later starts find them in Mesa's
    // disk cache. The runs share one cache, so the first is cold and the others are warm.
    ProgramRunOptions p{o.program, o.shim, display,         home.Path() + "/.cache/programs",
                        o.threads, 0,      o.forceSoftware, o.fullMesh};
    std::vector<double> startups;
    double cold = 0, rss = 0;
    for (int i = 0; i <= o.startupRuns; ++i) {
      ProgramRun run;
      // The last run lives a few seconds, long enough to reach its working set.
      const bool last = i == o.startupRuns;
      if (!RunProgram(p, last ? 3.0 : 0.0, run)) return 1;
      if (i == 0) {
        cold = run.startupMs;
      } else {
        startups.push_back(run.startupMs);
      }
      if (last) rss = run.peakRssMb;
    }
    // The program's own frames past its help text and warm-up, CPU of all its threads by frame,
    // against the frames measured here with the same fish.
    ProgramRun steady;
    ProgramRunOptions q = p;
    q.settleSwaps = kPacingSettleSwaps + 40;
    if (!RunProgram(q, 5.0, steady)) return 1;
    Figure("program_frame_cpu_ms", steady.frameCpuMs);
    if (steady.frameCpuMs > 0)
      Figure("frame_cpu_to_program_ratio", Median(frame.cpuMs) / steady.frameCpuMs, 2);
    Figure("startup_ms", Median(startups), 1);
    Figure("startup_ms_max", Percentile(startups, 1.0), 1);
    Figure("startup_cold_cache_ms", cold, 1);
    Figure("peak_rss_mb", rss, 1);
  }
  Figure("loadavg_1min_start", load0, 2);
  Figure("loadavg_1min_end", LoadAverage(), 2);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    Usage(stderr);
    return 2;
  }
  setenv("LP_NUM_THREADS", std::to_string(o.threads).c_str(), 1);
  if (o.forceSoftware) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  g_bFullFishMesh = o.fullMesh;

  PrivateDisplay xvfb;
  std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  if (!o.userDisplay) {
    if (!xvfb.Start(o.width, o.height)) return 1;
    display = xvfb.Name();
    setenv("DISPLAY", display.c_str(), 1);
  } else if (display.empty()) {
    std::fprintf(stderr, "quillfin-bench: --display given but DISPLAY is not set\n");
    return 2;
  }

  if (o.pacingSeconds > 0) return RunPacing(o, display);

  FreshHome home;
  if (!home.Create()) return 1;
  if (o.fish >= 0) home.WriteFishCounts(o.fish);

  std::size_t count = 0;
  const plat::ResourceEntry* table = EmbeddedResources(&count);
  plat::Resources::Install(table, count);
  const bool pixels = !o.recordPixels.empty() || !o.checkPixels.empty();
  if (o.role != "primary" && !pixels) {
    std::fprintf(stderr, "quillfin-bench: --role is for the pixel record\n");
    return 2;
  }
  if (o.role == "saver") {
    SaverCopy saver;
    if (!saver.Open(o.width, o.height)) return 1;
    return RunPixels(o, saver);
  }
  if (o.role == "extra-display") {
    DisplayCopy display;
    if (!display.Open(o.width, o.height)) return 1;
    return RunPixels(o, display);
  }
  SceneWindow window;
  if (!window.Open(o.width, o.height)) return 1;
  if (o.meshDifference) return RunMeshDifference(o, window);
  if (pixels) return RunPixels(o, window);
  return RunFrames(o, window, home, display);
}
