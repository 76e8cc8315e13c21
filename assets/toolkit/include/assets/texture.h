// Textures made by code: height fields from noise, coloured by a gradient and lit as relief
// (grass, rock, water, sand, metal plates...).
#pragma once
#include <functional>
#include <vector>

#include "assets/draw.h"
#include "assets/image.h"
#include "assets/noise.h"

namespace assets {

struct HeightField {
  int width = 0, height = 0;
  std::vector<float> values;  // row by row, usually 0..1

  HeightField() = default;
  HeightField(int width, int height) : width(width), height(height), values(static_cast<size_t>(width) * height) {}
  float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
  float at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
  // With the coordinates wrapped, for tiling.
  float wrapped(int x, int y) const;
};

// Fractal noise sampled once per pixel, `cellSize` pixels per lattice cell. The field tiles when
// the noise's period is width / cellSize (and height / cellSize) cells.
HeightField noiseField(int width, int height, const ValueNoise& noise, float cellSize, int octaves,
                       float persistence = 0.5f);
// Applies fn to every value (ridges, terraces, contrast).
void mapField(HeightField& field, const std::function<float(float v, int x, int y)>& fn);
// The field's values through a colour gradient.
Image colorize(const HeightField& field, const std::vector<GradientStop>& stops);
// Lights the picture as if the field were its relief: slopes facing the light (angle in radians,
// 0 = from the right, clockwise, so -3/4 pi is from the top left) get lighter, the others darker.
void emboss(Image& img, const HeightField& field, float strength, float lightAngle = -2.356f);

}  // namespace assets
