// plat::App: the one thread's message loop. SDL events become messages for the right window,
// posted messages come next, invalidated windows are painted when nothing else waits, and due
// timers come last. Modal loops (message boxes, dialogs, menus) nest on the same queue. Every
// pass also moves on the web addresses being opened (PollOpenUrls).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/toolkit/message.h"
#include "platform/toolkit/message_queue.h"

union SDL_Event;

namespace plat {

class Window;

class App : private PaintSource {
 public:
  App();
  virtual ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The App whose loop runs now (the last one constructed); null before any.
  static App* Current() { return current_; }

  // Starts SDL video, runs InitInstance, then Run while it returned true; returns the exit
  // code. When SDL video cannot start, says why on stderr and returns 1.
  int Main();
  // Main's first and last steps on their own: SDL video with the loop's hints and clock.
  // StartVideo fails (with SDL's error set) when there is no display to show windows on: a
  // driver that draws only into memory counts as none unless SDL_VIDEODRIVER names it.
  bool StartVideo();
  void StopVideo();
  // First work of the program; false ends it at once with status 0.
  virtual bool InitInstance();
  // The main loop: until a quit message arrives; returns its code.
  virtual int Run();
  // Last work before SDL shuts down; returns the exit code.
  virtual int ExitInstance(int code);

  Window* MainWindow() const { return mainWindow_; }
  void SetMainWindow(Window* window) { mainWindow_ = window; }

  // The loop's parts. GetMessage waits for a message (sleeping until the next event or timer
  // tick) and returns false for the quit message. PumpMessage gets one message, drops input
  // that a modal loop blocks, walks PreTranslateMessage and dispatches; false on quit.
  bool GetMessage(Message* out);
  bool PeekMessage(Message* out, Window* window, uint32_t first, uint32_t last, bool remove);
  bool PumpMessage();
  bool PreTranslate(Message& msg);
  void DispatchMessage(const Message& msg);
  void PostMessage(const Message& msg);
  void PostQuitMessage(int code);

  // Runs a nested loop until EndModalLoop(window): while it runs, input for any window outside
  // `window`'s tree is dropped, and everything else (timers, paints, posts) goes on. A quit
  // message ends it and is posted again for the outer loop. Returns EndModalLoop's result.
  int RunModalLoop(Window& window);
  void EndModalLoop(Window& window, int result);
  bool InModalLoop() const { return !modal_.empty(); }

  // Ends the process at once with `code`: no window is destroyed, nothing is released; only the
  // files that live for a moment go (EndProcessNow, term_signals.h).
  [[noreturn]] static void ExitProcess(int code);

  // Microseconds since the loop's epoch, from SDL's performance counter.
  int64_t NowUs() const;
  MessageQueue& Queue() { return queue_; }

 private:
  friend class Window;
  struct ModalLoop {
    Window* window;
    bool ended;
    int result;
  };

  // Window bookkeeping, called by Window.
  void AddTopLevel(Window* window);
  void RemoveWindow(Window* window);
  void DestroyOwnedBy(Window* owner);
  void Activate(Window* topLevel);
  void Deactivate(Window* topLevel);
  void SetFocus(Window* window);
  void SetCapture(Window* window);
  void PaintTree(Window* topLevel);

  bool NextPaint(Window* window, Message* out) override;
  void PumpEvents();
  // Sleeps until the next event or timer tick, but no longer than longestMs (-1: no limit).
  void WaitForWork(int longestMs);
  void Translate(const SDL_Event& e);
  void TranslateWindowEvent(const SDL_Event& e);
  void TranslateKey(const SDL_Event& e);
  void TranslateMouse(const SDL_Event& e);
  Window* TopLevelForSdlId(uint32_t sdlWindowId) const;
  Window* HitTest(Window* topLevel, Point screen) const;
  bool BlockedByModal(const Message& msg) const;
  void FollowCapture(Message* msg) const;
  void QueueInput(Window* target, uint32_t message, uint64_t wParam, int64_t lParam, Point screen,
                  bool toFocus = false);

  static App* current_;
  MessageQueue queue_;
  std::vector<Window*> topLevels_;  // creation order
  std::vector<ModalLoop> modal_;    // innermost last
  Window* mainWindow_ = nullptr;
  Window* focus_ = nullptr;
  Window* capture_ = nullptr;
  Window* activeTop_ = nullptr;
  uint64_t epoch_ = 0;
  uint64_t frequency_ = 1;
  uint32_t mouseButtons_ = 0;  // MouseFlags of the buttons held
  // The last button press, for double clicks.
  Window* lastClickWindow_ = nullptr;
  uint32_t lastClickMessage_ = 0;
  uint32_t lastClickTime_ = 0;
  Point lastClickPoint_;
  int quitCode_ = 0;
};

}  // namespace plat
