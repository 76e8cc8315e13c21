/*
 * Turns a list of draw commands into pixels. Rasterize sizes and clears the target, then passes
 * each command to the routine for its kind, in list order because blending reads what earlier
 * draws left. Each routine clips to the target first, and the pattern routines use the ink boxes
 * to skip pixels that cannot change the screen. Commands must carry a texture and a valid pattern
 * number unless they are rectangles.
 */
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

// Patterns run left to right, then down: number 5 in 4 columns of 2 x 2 patterns starts at (2, 2).
PatternRect patternRect(const TextureData& t, int pattern) {
  return {(pattern % t.columns) * t.patternWidth, (pattern / t.columns) * t.patternHeight, t.patternWidth,
          t.patternHeight};
}

// Bilinear inside the pattern, its edge pixels repeated outward (no bleeding from the
// neighbouring patterns); u and v in 1/256 pixels, pixel centres at +128.
uint32_t sampleBilinear(const TextureData& t, const PatternRect& p, int u, int v) {
  // Moves the origin to the first pixel's centre. u = 128 gives x0 = 0 and weight 0, that pixel
  // alone; u = 256 gives weight 128, halfway to the next. u = 0 gives x0 = -1, which px clamps
  // back to 0.
  const int fx = u - 128, fy = v - 128;
  const int x0 = fx >> 8, y0 = fy >> 8;
  const uint32_t wx = static_cast<uint32_t>(fx & 255), wy = static_cast<uint32_t>(fy & 255);
  auto px = [&](int x, int y) {
    return t.at(p.left + std::clamp(x, 0, p.width - 1), p.top + std::clamp(y, 0, p.height - 1));
  };
  const uint32_t a = px(x0, y0), b = px(x0 + 1, y0), c = px(x0, y0 + 1), d = px(x0 + 1, y0 + 1);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255, cc = (c >> shift) & 255, cd = (d >> shift) & 255;
    const uint32_t top = ca * (256 - wx) + cb * wx, bottom = cc * (256 - wx) + cd * wx;
    // The four weights add up to 65536, so the shift by 16 brings the sum back to 0..255, and
    // 32768 rounds it. The sum stays within 32 bits.
    out |= ((top * (256 - wy) + bottom * wy + 32768) >> 16) << shift;
  }
  return out;
}

// Far outside any surface (or not a number): nothing to draw, and no overflow in the casts.
bool placeable(double x, double y) { return std::abs(x) < 1e8 && std::abs(y) < 1e8; }

// Draws the ink box of the pattern with its top-left corner at `at` on the screen.
void drawPatternPart(const DrawCommand& c, const PatternRect& p, vcl::TPoint at, const InkBox& ink,
                     vcl::TBitmap& target) {
  const TextureData& t = *c.texture;
  // When the ink starts left of the screen, x starts at 0 and src is read from -at.X on, so the
  // visible part stays aligned.
  const int x0 = std::max(0, at.X), y0 = std::max(0, at.Y);
  const int x1 = std::min(target.Width(), at.X + ink.right - ink.left);
  const int y1 = std::min(target.Height(), at.Y + ink.bottom - ink.top);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = target.ScanLine(y);
    const uint32_t* src = &t.pixels[static_cast<size_t>(p.top + ink.top + y - at.Y) * t.width + p.left + ink.left];
    for (int x = x0; x < x1; ++x) row[x] = BlendPixel(row[x], src[x - at.X], c.colour, c.effect);
  }
}

// The pattern's pixels that can change the screen under the effect.
InkBox inkOf(const DrawCommand& c, const PatternRect& p) {
  const auto i = static_cast<size_t>(c.pattern);
  // Under fxNone transparent pixels replace the screen too, so the whole pattern counts. A tint
  // cannot enlarge the other boxes, since a channel of 0 stays 0 when multiplied.
  if (c.effect == fxNone) return {0, 0, p.width, p.height};
  if (c.effect == fxAdd) return c.texture->addInk[i];
  return c.texture->blendInk[i];
}

void drawPattern(const DrawCommand& c, vcl::TBitmap& target) {
  if (!placeable(c.x, c.y)) return;
  const TextureData& t = *c.texture;
  const PatternRect p = patternRect(t, c.pattern);
  // floor rather than a plain cast, which would round towards zero: -0.5 belongs to pixel -1, not
  // 0.
  const int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(c.y));
  if (c.effect == fxNone) {
    // A plain copy, row by row.
    const int x0 = std::max(0, left), x1 = std::min(target.Width(), left + p.width);
    for (int y = std::max(0, top); y < std::min(target.Height(), top + p.height) && x1 > x0; ++y)
      std::copy_n(&t.pixels[static_cast<size_t>(p.top + y - top) * t.width + p.left + x0 - left], x1 - x0,
                  target.ScanLine(y) + x0);
    return;
  }
  const InkBox ink = inkOf(c, p);
  if (ink.empty()) return;
  drawPatternPart(c, p, {left + ink.left, top + ink.top}, ink, target);
}



void drawTransformed(const DrawCommand& c, vcl::TBitmap& target) {
  const TextureData& t = *c.texture;
  const PatternRect p = patternRect(t, c.pattern);
  const double s = c.scale / 256.0;
  // Written as !(s > 0) so that a scale that is not a number is refused along with zero and
  // negative ones.
  if (!(s > 0) || s > 1e4 || !placeable(c.x, c.y)) return;
  const InkBox ink = inkOf(c, p);
  if (ink.empty()) return;
  const double turn = c.angle / 256.0 * 2.0 * std::numbers::pi;
  const double cs = std::cos(turn), sn = std::sin(turn);
  // The screen box of the ink's corners (one pixel more for the filter), turned and scaled.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  // The box reaches one pixel past the ink because the filter mixes in neighbours and spreads ink
  // beyond its own edge.
  for (const double u : {ink.left - 1.0, ink.right + 1.0})
    for (const double v : {ink.top - 1.0, ink.bottom + 1.0}) {
      const double du = (u - p.width / 2.0) * s, dv = (v - p.height / 2.0) * s;
      const double sx = c.x + cs * du - sn * dv, sy = c.y + sn * du + cs * dv;
      minX = std::min(minX, sx);
      maxX = std::max(maxX, sx);
      minY = std::min(minY, sy);
      maxY = std::max(maxY, sy);
    }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  // The minimum is taken before the cast, limiting the value to the target's size.
  const int x1 = static_cast<int>(std::min<double>(target.Width(), std::ceil(maxX)));
  const int y1 = static_cast<int>(std::min<double>(target.Height(), std::ceil(maxY)));
  // Back from the screen into the pattern: undo the clockwise turn, then the scale; u and v
  // step evenly along a row.
  const double dudx = cs / s, dvdx = -sn / s;
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = target.ScanLine(y);
    // Screen pixels are measured at their centres, hence the 0.5, relative to the point the
    // pattern turns about.
    const double dy = y + 0.5 - c.y, dx0 = x0 + 0.5 - c.x;
    double u = (cs * dx0 + sn * dy) / s + p.width / 2.0;
    double v = (-sn * dx0 + cs * dy) / s + p.height / 2.0;
    for (int x = x0; x < x1; ++x, u += dudx, v += dvdx) {
      // The box of a turned pattern has corners outside it. Skipping them also keeps the
      // unfiltered read in range; u and v still advance, as their steps are in the loop header.
      if (u < 0 || v < 0 || u >= p.width || v >= p.height) continue;
      const uint32_t source =
          c.filtered ? sampleBilinear(t, p, static_cast<int>(u * 256), static_cast<int>(v * 256))
                     : t.at(p.left + static_cast<int>(u), p.top + static_cast<int>(v));
      row[x] = BlendPixel(row[x], source, c.colour, c.effect);
    }
  }
}

void drawRectangle(const DrawCommand& c, vcl::TBitmap& target) {
  if (!placeable(c.x, c.y)) return;
  const int left = static_cast<int>(std::floor(c.x)), top = static_cast<int>(std::floor(c.y));
  // In 64 bits, because a corner near 1e8 plus a very large width would overflow int.
  const int64_t right = int64_t{left} + c.width, bottom = int64_t{top} + c.height;
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = static_cast<int>(std::min<int64_t>(target.Width(), right));
  const int y1 = static_cast<int>(std::min<int64_t>(target.Height(), bottom));
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = target.ScanLine(y);
    for (int x = x0; x < x1; ++x) {
      // Compared with the unclipped sides, so a side that lies off the screen leaves no outline at
      // the screen's border.
      const bool edge = x == left || y == top || x == right - 1 || y == bottom - 1;
      // The rectangle's own colour is the source; the white tint leaves it unchanged for the
      // tinting effects.
      row[x] = BlendPixel(row[x], edge ? c.outline : c.colour, 0xFFFFFFFF, c.effect);
    }
  }
}

}  // namespace

void Rasterize(const std::vector<DrawCommand>& commands, int width, int height, vcl::TBitmap& target) {
  target.SetSize(width, height);
  // Scenes start black, unless the first draw is an opaque copy over the whole surface.
  const bool covered = !commands.empty() && commands.front().kind == DrawCommand::Kind::Pattern &&
                       commands.front().effect == fxNone && commands.front().x == 0 && commands.front().y == 0 &&
                       commands.front().texture->patternWidth >= width &&
                       commands.front().texture->patternHeight >= height && commands.front().pattern == 0;
  // Skipped only when the first draw overwrites the whole target anyway. Otherwise the pixels
  // would not be sure to start black, and blended draws would mix with whatever was there.
  if (!covered) std::fill(target.Pixels().begin(), target.Pixels().end(), 0xFF000000u);
  for (const DrawCommand& c : commands) {
    switch (c.kind) {
      case DrawCommand::Kind::Pattern: drawPattern(c, target); break;
      case DrawCommand::Kind::Transformed: drawTransformed(c, target); break;
      case DrawCommand::Kind::Rectangle: drawRectangle(c, target); break;
    }
  }
}

}  // namespace pd3d
