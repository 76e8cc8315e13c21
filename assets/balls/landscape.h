// The ground of Orvanel: one height field that both the background picture ("test.jpg") and
// the slope map ("test_Normal.jpg") are made from, so the hills a player sees are the hills
// the balls feel. Flat meadow is height 0; hills and hollows are smooth bumps; holes sit in
// the hollows; the scoring corner (x < 130, y > 666) is a gentle funnel.
#pragma once
#include <vector>

#include "assets/texture.h"

namespace balls_assets {

inline constexpr int kWidth = 1024, kHeight = 768;
inline constexpr int kFlatBlue = 200;  // blue of the slope map away from the holes

struct Bump {
  float x, y;
  float sigma;     // width, pixels
  float slope;     // steepest slope (red or green units off 127); negative for a hollow
  float hole = 0;  // radius of the hole at its centre, 0 for none
};

// The hills, hollows and holes, the start mound and the corner funnel.
const std::vector<Bump>& Bumps();
assets::HeightField Heights();
// The slope units (red and green off 127) at a pixel, by central differences.
void SlopeAt(const assets::HeightField& h, int x, int y, float& sx, float& sy);
bool InHole(int x, int y);

}  // namespace balls_assets
