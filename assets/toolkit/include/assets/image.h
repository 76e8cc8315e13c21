// A 32-bit RGBA picture (straight alpha, bytes r, g, b, a in memory) and the ways to put
// one picture or pixel onto another.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assets {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  // From 0xRRGGBB, opaque.
  static constexpr Color hex(uint32_t rgb, uint8_t alpha = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), alpha};
  }
  constexpr Color withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
  friend constexpr bool operator==(Color, Color) = default;
};

// Straight interpolation of all four channels, t in [0, 1].
Color mix(Color a, Color b, float t);
// Multiplies the colour channels by factor (alpha kept), clamped.
Color scaled(Color c, float factor);

enum class Blend {
  Replace,   // the source pixel as it is
  Over,      // source over destination by the source's alpha
  Add,       // adds the source colour weighted by its alpha (glows, fire)
  Multiply,  // darkens the destination by the source colour weighted by its alpha (shading)
};

// Puts src onto dst with the blend mode; coverage scales the source's alpha (antialiasing).
void blendPixel(Color& dst, Color src, Blend mode, float coverage = 1.0f);

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Color& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Color& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // The pixel with coordinates wrapped around the edges (for tiling textures).
  const Color& wrapped(int x, int y) const;
  // Blends onto one pixel; outside the picture nothing happens.
  void plot(int x, int y, Color c, Blend mode = Blend::Over, float coverage = 1.0f);

  void fill(Color c);
  // A copy of a rectangle; parts outside the picture come out transparent.
  Image crop(int x, int y, int width, int height) const;

  std::vector<Color>& pixels() { return pixels_; }
  const std::vector<Color>& pixels() const { return pixels_; }
  // width * height * 4 bytes, r g b a.
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color> pixels_;
};

// Draws src onto dst with its top-left corner at (x, y); opacity scales the source's alpha.
void composite(Image& dst, const Image& src, int x, int y, Blend mode = Blend::Over, float opacity = 1.0f);

}  // namespace assets
