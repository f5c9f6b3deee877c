// plat::ProbeGlRenderer: which renderer this display's GL is, asked of a throwaway context before
// the first GL window is made (a window's multisampling must be chosen before it exists).
#pragma once
#include <string>

namespace plat {

struct GlRendererInfo {
  bool ok = false;             // a context could be made and asked
  std::string renderer;        // GL_RENDERER, "llvmpipe (LLVM 15.0.6, 256 bits)"
  bool unaccelerated = false;  // the driver says so itself (GLX_MESA_query_renderer)
};

// Makes a hidden 1 x 1 GL window and a context for it, asks them, and destroys both; no context
// is current afterwards. Costs a few milliseconds; SDL video must be running.
GlRendererInfo ProbeGlRenderer();

}  // namespace plat
