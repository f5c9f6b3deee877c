// A dialog's layout held in code: caption, style, font, size and the control table, all
// positions in dialog units.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

enum class ControlClass { kButton, kStatic, kListView };

struct ControlTemplate {
  int id;
  ControlClass controlClass;
  const char* text;
  int x, y, cx, cy;  // dialog units
  uint32_t style;    // window style bits (kStyleVisible, kStyleTabStop, ...) | ControlStyle(...)
};

struct DialogTemplate {
  int id;
  const char* caption;
  uint32_t style;  // kStyleCaption, kStyleSysMenu (the close box)
  const char* fontFamily;
  int fontPointSize;
  int cx, cy;  // client size in dialog units
  const ControlTemplate* controls;
  std::size_t controlCount;
};

}  // namespace plat
