// ChooseMultisampling: how many samples a pixel the view's drawable asks for. Smooth edges are
// cheap on a GPU and double a software renderer's frame time, so by default a hardware
// renderer gets 4 and a software one (Mesa's llvmpipe or softpipe) none; --msaa N, or else
// QUILLFIN_MSAA=N, decides either way.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/gl/gl_renderer_probe.h"

struct MultisampleChoice {
  int samples = 0;
  // Who asked for them: "--msaa" or "QUILLFIN_MSAA"; empty for the renderer's default.
  std::string askedBy;
};

// Samples by default on a hardware renderer.
constexpr int kHardwareSamples = 4;

// Whether the renderer draws in software: its name, or the driver's own word. A renderer that
// could not be asked counts as software, whose default (none) every drawable can give.
bool IsSoftwareRenderer(const plat::GlRendererInfo& info);

// The option's value when it was given; else the variable's `envValue` (null or empty when
// unset) when it is 0, 2, 4, 8 or 16, and a variable with anything else is named in *warning and
// left aside; else the default for the renderer that `probe` finds, which runs only then.
MultisampleChoice ChooseMultisampling(std::optional<int> option, const char* envValue,
                                      const std::function<plat::GlRendererInfo()>& probe,
                                      std::string* warning);
