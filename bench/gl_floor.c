/* gl_floor.c: the cheapest frames an SDL2 + OpenGL program can show, as a floor under the
 * aquarium's figures: "clear" clears and swaps; "quad" also draws one full-screen textured
 * quad, the least a scene with a backdrop picture must do per frame.
 *
 * usage: gl_floor clear|quad WIDTH HEIGHT [COUNT_FILE]
 * Runs until SIGTERM or SIGINT, then writes the number of swaps it made to COUNT_FILE so
 * the benchmark can check its external frame counter against the program's own. */
#include <SDL.h>
#include <SDL_opengl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kTexSize = 1024 };

static GLuint make_texture(void) {
  static unsigned char pixels[kTexSize * kTexSize * 3];
  for (int y = 0; y < kTexSize; ++y) {
    for (int x = 0; x < kTexSize; ++x) {
      unsigned char* p = &pixels[(y * kTexSize + x) * 3];
      p[0] = (unsigned char)(x / 4);
      p[1] = (unsigned char)(y / 4);
      p[2] = (unsigned char)(((x / 64) ^ (y / 64)) & 1 ? 200 : 60);
    }
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTexSize, kTexSize, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  return tex;
}

static void draw_quad(void) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
}

int main(int argc, char** argv) {
  if (argc < 4 || (strcmp(argv[1], "clear") != 0 && strcmp(argv[1], "quad") != 0)) {
    fprintf(stderr, "usage: %s clear|quad WIDTH HEIGHT [COUNT_FILE]\n", argv[0]);
    return 2;
  }
  const int quad = strcmp(argv[1], "quad") == 0;
  const int width = atoi(argv[2]), height = atoi(argv[3]);
  const char* count_file = argc > 4 ? argv[4] : NULL;
  if (width <= 0 || height <= 0) {
    fprintf(stderr, "gl_floor: bad size %sx%s\n", argv[2], argv[3]);
    return 2;
  }
  /* SDL turns SIGTERM into SDL_QUIT, which lets the loop finish its frame and report. */
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "gl_floor: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* win =
      SDL_CreateWindow("gl_floor", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
  SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : NULL;
  if (!ctx) {
    fprintf(stderr, "gl_floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.2f, 0.4f, 1.0f);
  if (quad) {
    make_texture();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  }
  unsigned long long swaps = 0;
  for (int running = 1; running;) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) running = 0;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (quad) draw_quad();
    SDL_GL_SwapWindow(win);
    ++swaps;
  }
  if (count_file) {
    FILE* f = fopen(count_file, "w");
    if (f) {
      fprintf(f, "%llu\n", swaps);
      fclose(f);
    }
  }
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
