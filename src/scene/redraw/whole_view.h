// WholeView: what every pixel of a drawing depends on, apart from where the fish, bubbles and
// text are.
#pragma once

class CAquariumScene;

// When it is not what the last drawing had, the whole picture has changed: a frame then cannot
// build on the last one, nor on a copy of its backdrop layers.
struct WholeView {
  int width, height;
  float cameraZ;
  bool fog;
  int backFixed, backColour, backGradient, backColour1, backColour2, backCycling;
  float backPhase;
  int backdropMode, showBackdrop, light;
  unsigned int backdropTexture;
  float sheetPhase;
  bool operator==(const WholeView& o) const;
  bool operator!=(const WholeView& o) const { return !(*this == o); }
};

// The scene's WholeView for its next drawing (fog is read from the current GL context).
WholeView WholeViewOf(const CAquariumScene& scene);
