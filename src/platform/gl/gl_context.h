// plat::GlContext: an OpenGL context for a window's drawable: create, make current, delete, and
// the swap of whichever drawable is current.
#pragma once

namespace plat {

class ForeignWindow;
class GlDrawable;

class GlContext {
 public:
  GlContext() = default;
  ~GlContext() { Delete(); }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // A context for the drawable (its pixel format must be set); it becomes current, and swaps
  // wait for the display's refresh where the driver can.
  bool Create(GlDrawable& drawable);
  bool MakeCurrent(GlDrawable& drawable);
  // The same for another program's window that a saver copy draws into; the context takes the
  // visual of the window drawn into.
  bool Create(const ForeignWindow& window);
  bool MakeCurrent(const ForeignWindow& window);
  // No context current afterwards.
  static void ReleaseCurrent();
  // Deletes the context (releasing it first when it is current).
  void Delete();
  bool IsValid() const { return context_ != nullptr; }
  bool IsCurrent() const;

  // Swaps the buffers of the window whose context is current; false when none is (an
  // offscreen context made current outside SDL has nothing to swap).
  static bool SwapCurrentBuffers();

 private:
  void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace plat
