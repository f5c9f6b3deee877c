// What the GL fuzz targets share: a small offscreen OSMesa context made current for the run,
// and a scratch file the target writes each input to.
#pragma once
#include <GL/osmesa.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct GlScratch {
  explicit GlScratch(const char* name) : pixels(16 * 16 * 4) {
    ctx = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!ctx || !OSMesaMakeCurrent(ctx, pixels.data(), GL_UNSIGNED_BYTE, 16, 16)) std::abort();
    // The gl* calls (GLU's too) must reach this context: where another GL library comes first
    // in the link, they go to a dispatcher with no context current, and every query answers 0.
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    if (alignment != 4) {
      std::fputs("gl_scratch: GL calls do not reach the OSMesa context (link order)\n", stderr);
      std::abort();
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = mkstemp(buffer.data());
    if (fd < 0) std::abort();
    close(fd);
    path = buffer.data();
  }
  ~GlScratch() {
    unlink(path.c_str());
    OSMesaDestroyContext(ctx);
  }
  OSMesaContext ctx = nullptr;
  std::vector<unsigned char> pixels;
  std::string path;
};
