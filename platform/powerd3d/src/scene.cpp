#include "powerd3d/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "powerd3d/effects.h"

namespace pd3d {
namespace {

struct PatternRect {
  int left, top, width, height;
};

PatternRect patternRect(const TextureData& t, int pattern) {
  return {(pattern % t.columns) * t.patternWidth, (pattern / t.columns) * t.patternHeight, t.patternWidth,
          t.patternHeight};
}

uint32_t lerp(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) << shift;
  }
  return out;
}

// Bilinear inside the pattern, its edge pixels repeated outward (no bleeding from neighbours).
uint32_t sampleBilinear(const TextureData& t, const PatternRect& p, float u, float v) {
  const float fx = u - 0.5f, fy = v - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto px = [&](int x, int y) {
    return t.at(p.left + std::clamp(x, 0, p.width - 1), p.top + std::clamp(y, 0, p.height - 1));
  };
  return lerp(lerp(px(x0, y0), px(x0 + 1, y0), tx), lerp(px(x0, y0 + 1), px(x0 + 1, y0 + 1), tx), ty);
}

// Far outside any surface (or not a number): nothing to draw, and no overflow in the casts.
bool placeable(double x, double y) { return std::abs(x) < 1e8 && std::abs(y) < 1e8; }

void drawPattern(const DrawCommand& c, vcl::TBitmap& target) {
  if (!placeable(c.x, c.y)) return;
  const TextureData& t = *c.texture;
  const PatternRect p = patternRect(t, c.pattern);
  const int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(c.y));
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = std::min(target.Width(), left + p.width), y1 = std::min(target.Height(), top + p.height);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = target.ScanLine(y);
    for (int x = x0; x < x1; ++x)
      row[x] = BlendPixel(row[x], t.at(p.left + x - left, p.top + y - top), c.colour, c.effect);
  }
}

void drawTransformed(const DrawCommand& c, vcl::TBitmap& target) {
  const TextureData& t = *c.texture;
  const PatternRect p = patternRect(t, c.pattern);
  const double s = c.scale / 256.0;
  if (!(s > 0) || s > 1e4 || !placeable(c.x, c.y)) return;
  const double turn = c.angle / 256.0 * 2.0 * std::numbers::pi;
  const double cs = std::cos(turn), sn = std::sin(turn);
  const double reach = 0.5 * std::hypot(p.width, p.height) * s + 1.0;
  const int x0 = std::max(0, static_cast<int>(std::floor(c.x - reach)));
  const int y0 = std::max(0, static_cast<int>(std::floor(c.y - reach)));
  const int x1 = std::min<double>(target.Width(), std::ceil(c.x + reach));
  const int y1 = std::min<double>(target.Height(), std::ceil(c.y + reach));
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = target.ScanLine(y);
    const double dy = y + 0.5 - c.y;
    for (int x = x0; x < x1; ++x) {
      const double dx = x + 0.5 - c.x;
      // Back from the screen into the pattern: undo the clockwise turn, then the scale.
      const double u = (cs * dx + sn * dy) / s + p.width / 2.0;
      const double v = (-sn * dx + cs * dy) / s + p.height / 2.0;
      if (u < 0 || v < 0 || u >= p.width || v >= p.height) continue;
      const uint32_t source =
          c.filtered ? sampleBilinear(t, p, static_cast<float>(u), static_cast<float>(v))
                     : t.at(p.left + static_cast<int>(u), p.top + static_cast<int>(v));
      row[x] = BlendPixel(row[x], source, c.colour, c.effect);
    }
  }
}

void drawRectangle(const DrawCommand& c, vcl::TBitmap& target) {
  if (!placeable(c.x, c.y)) return;
  const int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(c.y));
  const int64_t right = int64_t{left} + c.width, bottom = int64_t{top} + c.height;
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = static_cast<int>(std::min<int64_t>(target.Width(), right));
  const int y1 = static_cast<int>(std::min<int64_t>(target.Height(), bottom));
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = target.ScanLine(y);
    for (int x = x0; x < x1; ++x) {
      const bool edge = x == left || y == top || x == right - 1 || y == bottom - 1;
      row[x] = BlendPixel(row[x], edge ? c.outline : c.colour, 0xFFFFFFFF, c.effect);
    }
  }
}

}  // namespace

void Rasterize(const std::vector<DrawCommand>& commands, int width, int height, vcl::TBitmap& target) {
  target.SetSize(width, height);
  std::fill(target.Pixels().begin(), target.Pixels().end(), 0xFF000000u);
  for (const DrawCommand& c : commands) {
    switch (c.kind) {
      case DrawCommand::Kind::Pattern: drawPattern(c, target); break;
      case DrawCommand::Kind::Transformed: drawTransformed(c, target); break;
      case DrawCommand::Kind::Rectangle: drawRectangle(c, target); break;
    }
  }
  for (uint32_t& p : target.Pixels()) p |= 0xFF000000u;
}

}  // namespace pd3d
