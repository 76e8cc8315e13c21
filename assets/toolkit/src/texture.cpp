/*
 * Builds height fields from noise and turns them into pictures. noiseField fills a field, mapField
 * reshapes it in place, colorize looks heights up in a gradient, and emboss shades a picture by
 * the field's slopes. Neighbours beyond an edge are read through wrapped, so a field that tiles
 * gives shading that tiles.
 */
#include "assets/texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assets {

float HeightField::wrapped(int x, int y) const {
  // % keeps the sign, so at width 8 an x of -1 stays -1 here and becomes 7 in the return.
  x %= width;
  y %= height;
  return at(x < 0 ? x + width : x, y < 0 ? y + height : y);
}

HeightField noiseField(int width, int height, const ValueNoise& noise, float cellSize, int octaves, float persistence) {
  if (width <= 0 || height <= 0 || cellSize <= 0) throw std::invalid_argument("noise field size must be positive");
  HeightField field(width, height);
  // For a field that tiles, the noise's period should match the size in cells: 256 pixels with
  // cellSize 32 span 8 cells, so period 8.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) field.at(x, y) = noise.fractal(x / cellSize, y / cellSize, octaves, persistence);
  return field;
}

void mapField(HeightField& field, const std::function<float(float, int, int)>& fn) {
  // Values are replaced row by row, so an fn that reads the same field sees new values in the
  // cells already passed.
  for (int y = 0; y < field.height; ++y)
    for (int x = 0; x < field.width; ++x) field.at(x, y) = fn(field.at(x, y), x, y);
}

Image colorize(const HeightField& field, const std::vector<GradientStop>& stops) {
  Image img(field.width, field.height);
  for (int y = 0; y < field.height; ++y)
    for (int x = 0; x < field.width; ++x) img.at(x, y) = sampleGradient(stops, field.at(x, y));
  return img;
}

void emboss(Image& img, const HeightField& field, float strength, float lightAngle) {
  if (img.width() != field.width || img.height() != field.height)
    throw std::invalid_argument("emboss needs a field of the picture's size");
  const float lx = std::cos(lightAngle), ly = std::sin(lightAngle);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Slope by central differences (wrapped, so tiling textures stay seamless); light from
      // (lx, ly) brightens the sides rising towards it.
      const float dx = field.wrapped(x + 1, y) - field.wrapped(x - 1, y);
      const float dy = field.wrapped(x, y + 1) - field.wrapped(x, y - 1);
      const float light = -(dx * lx + dy * ly) * strength;
      // Flat ground has factor 1 and keeps its colour. At strength 2 a height change of 0.2 along
      // (lx, ly) gives 0.6, and one of -0.2 gives 1.4. The lower limit keeps steep slopes from a
      // negative factor.
      img.at(x, y) = scaled(img.at(x, y), std::max(0.0f, 1.0f + light));
    }
}

}  // namespace assets
