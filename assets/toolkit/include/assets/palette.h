// Reducing a picture to a small palette (median cut) for GIF files, 8-bit textures and a posterised look.
#pragma once
#include <optional>
#include <vector>

#include "assets/image.h"

namespace assets {

struct Palette {
  std::vector<Color> colors;  // at most 256
  // Index of the closest colour (ignoring alpha).
  int nearest(Color c) const;
};

// Up to maxColors colours (1..256) chosen from the picture's opaque-enough pixels (alpha >= 128).
Palette quantize(const Image& img, int maxColors);
// One index per pixel; pixels with alpha < 128 get transparentIndex when one is given.
std::vector<uint8_t> remap(const Image& img, const Palette& palette, std::optional<int> transparentIndex = {});
// The picture drawn with the palette's colours only (alpha kept).
Image posterize(const Image& img, const Palette& palette);

}  // namespace assets
