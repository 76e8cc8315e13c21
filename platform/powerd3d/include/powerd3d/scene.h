#pragma once
// A scene: the draws between begin scene and end scene, kept as a list and drawn onto a
// picture when it is shown. Only the scene that is on screen is ever rasterised, so a program
// that draws several scenes between two screen refreshes pays for the last one only.

#include <memory>
#include <vector>

#include "powerd3d/agf_image.h"
#include "vcl/bitmap.h"

namespace pd3d {

struct DrawCommand {
  enum class Kind { Pattern, Transformed, Rectangle };
  Kind kind = Kind::Pattern;
  std::shared_ptr<const TextureData> texture;
  int pattern = 0;
  double x = 0, y = 0;          // Pattern: top-left corner; Transformed: centre; Rectangle: corner
  double angle = 0;             // 256ths of a turn, clockwise on screen
  double scale = 256;           // 256ths
  uint32_t colour = 0xFFFFFFFF;  // tint (and the rectangle's fill)
  uint32_t outline = 0;         // the rectangle's outline
  int width = 0, height = 0;    // the rectangle's size
  int effect = 0;
  bool filtered = true;         // bilinear sampling of scaled and rotated patterns
};

// How the pixels are worked out: Scalar one at a time by the effect formulas (the reference),
// Rows a row of a draw at a time by a kernel chosen once per draw, with the vector unit this
// CPU has. Both give the same bytes.
enum class RasterPath { Scalar, Rows };

// Draws the commands in order onto target (resized to width x height, black where the first
// draw does not cover it).
void Rasterize(const std::vector<DrawCommand>& commands, int width, int height, vcl::TBitmap& target,
               RasterPath path = RasterPath::Rows);

}  // namespace pd3d
