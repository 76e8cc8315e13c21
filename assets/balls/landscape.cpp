#include "landscape.h"

#include <algorithm>
#include <cmath>

namespace balls_assets {

const std::vector<Bump>& Bumps() {
  // The balls start piled at (0, 0): the mound there rolls them out over the meadow; the
  // corner funnel draws in what comes close; no hole lies near the start or the corner's edges.
  static const std::vector<Bump> bumps = {
      {0, 0, 150, 3.5f},           // the start mound
      {0, 0, 80, 3.0f, 0, Shape::Peak},  // its top: nothing stays under the score
      {0, kHeight, 90, -2.5f},     // the scoring corner's funnel
      {520, 190, 85, 4.0f},        // hills
      {830, 430, 105, 4.0f},
      {330, 560, 75, 3.5f},
      {690, 660, 70, 3.5f},
      {960, 120, 70, 3.0f},
      {430, 340, 42, -5.0f, 15},   // hollows with holes
      {640, 470, 45, -5.0f, 16},
      {880, 230, 40, -5.0f, 14},
      {570, 730, 38, -4.5f, 14},
      {960, 650, 44, -5.0f, 16},
      {210, 470, 36, -4.5f, 13},
      {300, 730, 34, -4.5f, 13},
      {40, 540, 28, -3.0f, 12},    // a trap for balls sliding down the left wall
      {760, 110, 40, -4.0f, 0},    // hollows without a hole: resting places
      {120, 260, 45, -3.0f, 0},
  };
  return bumps;
}

assets::HeightField Heights() {
  assets::HeightField h(kWidth, kHeight);
  for (const Bump& b : Bumps()) {
    // Bell: (1 - (r/R)^2)^3 out to R = 2.5 sigma, and truly flat beyond R, so that the meadow
    // between the bumps is level; its steepest slope, at r = R / sqrt 5, is 1.7173 height / R.
    // Peak: (1 - r/R)^2, its steepest slope 2 height / R at the top.
    const float reach = 2.5f * b.sigma;
    const bool peak = b.shape == Shape::Peak;
    const float height = peak ? b.slope * reach / 2 : b.slope * reach / 1.7173f;
    const int x0 = std::max(0, static_cast<int>(b.x - reach)), x1 = std::min(kWidth, static_cast<int>(b.x + reach));
    const int y0 = std::max(0, static_cast<int>(b.y - reach)), y1 = std::min(kHeight, static_cast<int>(b.y + reach));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const float dx = x + 0.5f - b.x, dy = y + 0.5f - b.y;
        const float u2 = (dx * dx + dy * dy) / (reach * reach);
        if (u2 >= 1) continue;
        if (peak) h.at(x, y) += height * (1 - std::sqrt(u2)) * (1 - std::sqrt(u2));
        else h.at(x, y) += height * (1 - u2) * (1 - u2) * (1 - u2);
      }
  }
  return h;
}

void SlopeAt(const assets::HeightField& h, int x, int y, float& sx, float& sy) {
  const int xl = std::max(0, x - 1), xr = std::min(h.width - 1, x + 1);
  const int yu = std::max(0, y - 1), yd = std::min(h.height - 1, y + 1);
  sx = (h.at(xr, y) - h.at(xl, y)) / static_cast<float>(xr - xl);
  sy = (h.at(x, yd) - h.at(x, yu)) / static_cast<float>(yd - yu);
}

void BlockSlope(const assets::HeightField& h, int bx, int by, uint8_t& red, uint8_t& green) {
  float sumX = 0, sumY = 0;
  for (int y = by; y < by + kBlock; ++y)
    for (int x = bx; x < bx + kBlock; ++x) {
      float sx = 0, sy = 0;
      SlopeAt(h, x, y, sx, sy);
      sumX += sx;
      sumY += sy;
    }
  auto byte = [](float slope) { return static_cast<uint8_t>(std::clamp(127 + std::lround(slope), 1L, 254L)); };
  red = byte(sumX / (kBlock * kBlock));
  green = byte(sumY / (kBlock * kBlock));
}

bool InHole(int x, int y) {
  for (const Bump& b : Bumps()) {
    if (b.hole <= 0) continue;
    const float dx = x + 0.5f - b.x, dy = y + 0.5f - b.y;
    if (dx * dx + dy * dy <= b.hole * b.hole) return true;
  }
  return false;
}

}  // namespace balls_assets
