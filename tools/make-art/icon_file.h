// The program's icon: one fish at every size a desktop asks for, packed into one icon file.
#pragma once
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace art {

// The sides of the icon's pictures, smallest first.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128};

// The icon's pictures, one per size of kIconSizes, with alpha.
std::vector<Canvas> PaintProgramIcon();
// Bytes of an icon file holding the pictures as 32-bit images with alpha, each with the
// 1-bit mask older readers look at.
std::vector<std::uint8_t> EncodeIco(const std::vector<Canvas>& pictures);

}  // namespace art
