// The bubble sprite and the menu icons; the icons are drawn four times larger and
// box-filtered down, which gives them clean anti-aliased edges at 24 x 24.
#include "small_art.h"

namespace art {

Canvas PaintBubble() {
  const int kSize = 64;
  Canvas c(kSize, kSize);
  // The quad maps texture s to screen y and t to screen x, so the highlight that should sit
  // at the bubble's upper left lies at high s (right columns) and low t (bottom rows).
  const float hx = 0.68f, hy = 1.0f - 0.32f;  // canvas rows run top down
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float fx = (x + 0.5f) / kSize * 2 - 1, fy = (y + 0.5f) / kSize * 2 - 1;
      float r = std::sqrt(fx * fx + fy * fy);
      float inside = 1.0f - SmoothStep(0.90f, 0.96f, r);
      float rim = std::exp(-std::pow((r - 0.86f) / 0.07f, 2.0f));
      float body = 0.10f + 0.12f * r * r;
      float lx = (x + 0.5f) / kSize - hx, ly = (y + 0.5f) / kSize - hy;
      float spot = std::exp(-(lx * lx + ly * ly) / 0.004f);
      float glint = std::exp(-std::pow(((x + 0.5f) / kSize - (1 - hx)) / 0.05f, 2.0f) -
                             std::pow(((y + 0.5f) / kSize - (1 - hy)) / 0.05f, 2.0f));
      float v = inside * (body + 0.75f * rim) + spot * 0.95f + glint * 0.25f * inside;
      Rgb col = Mix(Hex(0x9FE8FF), Hex(0xFFFFFF), Clamp01(spot + rim * 0.3f)) * v;
      c.Set(x, y, col, 1.0f);
    }
  }
  return c;
}

Canvas PaintFishIcon() {
  const int k = 4;
  Canvas big(24 * k, 24 * k);
  // Orange fish swimming left, with a tail, a fin and an eye.
  Rgb orange = Hex(0xFF8A1C), dark = Hex(0xB04A08);
  big.FillEllipse(10.5f * k, 10.0f * k, 8.2f * k, 5.4f * k, dark);
  big.FillEllipse(10.5f * k, 10.0f * k, 7.4f * k, 4.6f * k, orange);
  big.FillEllipse(9.5f * k, 8.3f * k, 5.0f * k, 2.0f * k, Hex(0xFFC070), 0.8f);
  big.Stroke(17.5f * k, 10.0f * k, 22.0f * k, 5.5f * k, 2.4f * k, 3.4f * k, dark);
  big.Stroke(17.5f * k, 10.0f * k, 22.0f * k, 14.5f * k, 2.4f * k, 3.4f * k, dark);
  big.Stroke(17.5f * k, 10.0f * k, 21.6f * k, 6.0f * k, 1.2f * k, 2.0f * k, orange);
  big.Stroke(17.5f * k, 10.0f * k, 21.6f * k, 14.0f * k, 1.2f * k, 2.0f * k, orange);
  big.Stroke(7.0f * k, 6.0f * k, 8.4f * k, 9.0f * k, 1.0f * k, 1.8f * k, Hex(0xFFFFFF),
             0.9f);  // white band
  big.FillDisc(5.6f * k, 9.0f * k, 1.5f * k, Hex(0xFFFFFF));
  big.FillDisc(5.4f * k, 9.0f * k, 0.9f * k, Hex(0x101010));
  // Green plus in the lower right, outlined in white so it reads on any menu colour.
  Rgb green = Hex(0x1FA83A);
  big.Stroke(17.0f * k, 14.5f * k, 17.0f * k, 22.5f * k, 4.4f * k, 4.4f * k, Hex(0xFFFFFF));
  big.Stroke(13.0f * k, 18.5f * k, 21.0f * k, 18.5f * k, 4.4f * k, 4.4f * k, Hex(0xFFFFFF));
  big.Stroke(17.0f * k, 15.3f * k, 17.0f * k, 21.7f * k, 2.6f * k, 2.6f * k, green);
  big.Stroke(13.8f * k, 18.5f * k, 20.2f * k, 18.5f * k, 2.6f * k, 2.6f * k, green);
  return Downsample(big, k);
}

Canvas PaintExitIcon() {
  const int k = 4;
  Canvas big(24 * k, 24 * k);
  big.FillDisc(12.0f * k, 12.0f * k, 10.5f * k, Hex(0x8A1010));
  big.FillDisc(12.0f * k, 12.0f * k, 9.6f * k, Hex(0xE0302A));
  big.FillEllipse(12.0f * k, 8.0f * k, 7.0f * k, 4.0f * k, Hex(0xFF8070), 0.45f);
  big.Stroke(8.0f * k, 8.0f * k, 16.0f * k, 16.0f * k, 3.0f * k, 3.0f * k, Hex(0xFFFFFF));
  big.Stroke(16.0f * k, 8.0f * k, 8.0f * k, 16.0f * k, 3.0f * k, 3.0f * k, Hex(0xFFFFFF));
  return Downsample(big, k);
}

}  // namespace art
