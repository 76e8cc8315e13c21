/*
 * Holds the pixel container and the colour arithmetic beneath it. blendPixel is the centre: plot
 * calls it for single pixels after a bounds check, and composite calls it for a rectangle it has
 * clipped beforehand. Colours are stored without alpha multiplied in, so blending weighs them by
 * alpha and divides again.
 */
#include "assets/image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assets {
namespace {
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)); }
}  // namespace

Color mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Bytes promote to int, so y - x may be negative: from 200 to 100 at 0.25 gives 175.
  auto ch = [t](uint8_t x, uint8_t y) { return toByte(x + (y - x) * t); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

Color scaled(Color c, float factor) {
  return {toByte(c.r * factor), toByte(c.g * factor), toByte(c.b * factor), c.a};
}

void blendPixel(Color& dst, Color src, Blend mode, float coverage) {
  const float sa = src.a / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
  switch (mode) {
    case Blend::Replace:
      // Alpha is interpolated like the other channels here, so a transparent source erases.
      dst = coverage >= 1.0f ? src : mix(dst, src, coverage);
      return;
    case Blend::Over: {
      // Also keeps oa above zero for the division below.
      if (sa <= 0.0f) return;
      const float da = dst.a / 255.0f;
      const float oa = sa + da * (1.0f - sa);
      // An opaque colour at coverage 0.5 over a transparent pixel keeps its full colour and gets
      // alpha 128.
      auto ch = [&](uint8_t s, uint8_t d) { return toByte((s * sa + d * da * (1.0f - sa)) / oa); };
      dst = {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), toByte(oa * 255.0f)};
      return;
    }
    case Blend::Add: {
      // In premultiplied terms, so that light added to a transparent pixel keeps its colour.
      if (sa <= 0.0f) return;
      const float da = dst.a / 255.0f;
      const float oa = std::min(1.0f, da + sa);
      auto ch = [&](uint8_t s, uint8_t d) { return toByte((d * da + s * sa) / oa); };
      dst = {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), toByte(oa * 255.0f)};
      return;
    }
    case Blend::Multiply: {
      // White leaves the pixel as it is and black darkens it by sa; 200 times 128 at full strength
      // gives 100.
      auto ch = [&](uint8_t s, uint8_t d) { return toByte(d * (1.0f - sa + sa * s / 255.0f)); };
      dst = {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), dst.a};
      return;
    }
  }
}

Image::Image(int width, int height, Color fill) {
  // Widened to 64 bits before multiplying, so huge sizes cannot overflow past the limit. Zero
  // sizes are allowed.
  if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 28))
    throw std::invalid_argument("image size out of range");
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, fill);
}

const Color& Image::wrapped(int x, int y) const {
  // % keeps the sign in C++, so -1 in a width of 8 stays -1 and becomes 7 below. The image must
  // not be empty, or this divides by zero.
  x %= width_;
  y %= height_;
  if (x < 0) x += width_;
  if (y < 0) y += height_;
  return at(x, y);
}

void Image::plot(int x, int y, Color c, Blend mode, float coverage) {
  if (contains(x, y)) blendPixel(at(x, y), c, mode, coverage);
}

void Image::fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), c); }

Image Image::crop(int x, int y, int width, int height) const {
  Image out(width, height);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      if (contains(x + col, y + row)) out.at(col, row) = at(x + col, y + row);
  return out;
}

void composite(Image& dst, const Image& src, int x, int y, Blend mode, float opacity) {
  // Clips to the overlap; with x = -3, column 0 of dst reads column 3 of src.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst.width(), x + src.width()), y1 = std::min(dst.height(), y + src.height());
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) blendPixel(dst.at(col, row), src.at(col - x, row - y), mode, opacity);
}

}  // namespace assets
