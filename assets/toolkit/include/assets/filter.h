// Whole-picture operations: blur, rotation, scaling, colour adjustment.
#pragma once
#include <functional>

#include "assets/image.h"

namespace assets {

enum class Edges { Clamp, Wrap };

// Close to a Gaussian of the given radius (three box passes), weighting colour by alpha.
Image blur(const Image& src, float radius, Edges edges = Edges::Clamp);
// Rotated by `radians` (clockwise on screen) about the centre, bilinear; same size, corners transparent.
Image rotate(const Image& src, float radians);
// Bilinear resampling to a new size (box-averaged when shrinking).
Image resize(const Image& src, int width, int height);
// Flipped left to right.
Image mirrored(const Image& src);
// Applies fn to every pixel.
void mapPixels(Image& img, const std::function<Color(Color, int x, int y)>& fn);

}  // namespace assets
