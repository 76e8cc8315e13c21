// The ground of Orvanel: one height field that both the background picture ("test.jpg") and
// the slope map ("test_Normal.jpg") are made from, so the hills a player sees are the hills
// the balls feel. Flat meadow is height 0; hills and hollows are smooth bumps; holes sit in
// the hollows; the scoring corner (x < 130, y > 666) is a gentle funnel; the top-left corner,
// where the balls start and the score is written, is a peak that sends every ball away.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/texture.h"

namespace balls_assets {

inline constexpr int kWidth = 1024, kHeight = 768;
inline constexpr int kFlatBlue = 200;  // blue of the slope map away from the holes

// Bell: round-topped, flat at its centre and beyond its reach. Peak: sharp-topped, steepest at
// its centre and easing off to flat at its reach, so nothing can rest on its top.
enum class Shape { Bell, Peak };

struct Bump {
  float x, y;
  float sigma;     // width, pixels: the bump reaches out to 2.5 sigma
  float slope;     // steepest slope (red or green units off 127); negative for a hollow
  float hole = 0;  // radius of the hole at its centre, 0 for none
  Shape shape = Shape::Bell;
};

// The hills, hollows and holes, the start mound and the corner funnel.
const std::vector<Bump>& Bumps();
assets::HeightField Heights();
// The slope units (red and green off 127) at a pixel, by central differences.
void SlopeAt(const assets::HeightField& h, int x, int y, float& sx, float& sy);
bool InHole(int x, int y);
// The slope map's red and green for the 8 x 8 block at (bx, by): 127 plus the block's mean
// slope, rounded. Blocks are the JPEG's own unit, so each comes back as one colour.
inline constexpr int kBlock = 8;
void BlockSlope(const assets::HeightField& h, int bx, int by, uint8_t& red, uint8_t& green);

}  // namespace balls_assets
