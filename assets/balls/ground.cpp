// "test_Normal.jpg", the slope map the balls roll on, and "test.jpg", the ground the player
// sees, both from the one height field of landscape.cpp.
//
// Slope map: red = 127 + the slope to the right, green = 127 + the slope downwards (a ball
// is pushed by (127 - red, 127 - green) / 256 a tick, downhill), blue = 200, and 0 in the
// holes. It is written at quality 100 without chroma subsampling in blocks of one slope, so flat
// ground decodes to exactly 127, 127 and a hole's blue stays far from the ground's; the generator decodes its
// own file and refuses one that breaks either.
#include <kit/image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "assets/draw.h"
#include "assets/generator.h"
#include "assets/image_file.h"
#include "assets/noise.h"
#include "assets/random.h"
#include "landscape.h"

using namespace balls_assets;
using assets::Color;
using assets::Image;
using assets::Point;

namespace {

// The slope is the mean of each 8 x 8 block, the JPEG's own unit: a block of one colour comes
// back as one colour, and a flat one as exactly 127, 127 (checked below).
Image SlopeMap(const assets::HeightField& h) {
  Image map(kWidth, kHeight);
  for (int by = 0; by < kHeight; by += kBlock)
    for (int bx = 0; bx < kWidth; bx += kBlock) {
      uint8_t r = 127, g = 127;
      BlockSlope(h, bx, by, r, g);
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x)
          map.at(x, y) = {r, g, static_cast<uint8_t>(InHole(x, y) ? 0 : kFlatBlue), 255};
    }
  return map;
}

// The decoded map must hold what the game relies on.
void CheckSlopeMap(const std::filesystem::path& file, const Image& intended) {
  const kit::Image decoded = kit::loadImage(file);
  if (decoded.width != kWidth || decoded.height != kHeight) throw std::runtime_error("the slope map does not decode");
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t p = decoded.at(x, y);
      const Color want = intended.at(x, y);
      const bool flat = want.r == 127 && want.g == 127 && want.b == kFlatBlue;
      if (flat && (kit::redOf(p) != 127 || kit::greenOf(p) != 127))
        throw std::runtime_error("flat ground at " + std::to_string(x) + "," + std::to_string(y) +
                                 " decodes to red " + std::to_string(kit::redOf(p)) + " green " +
                                 std::to_string(kit::greenOf(p)));
      if ((kit::blueOf(p) < 10) != (want.b == 0))
        throw std::runtime_error("the holes' blue does not survive the JPEG at " + std::to_string(x) + "," +
                                 std::to_string(y));
    }
}

// ---- the visible ground ----

Color Grass(float height, float detail, float moisture) {
  // Low and moist: deep green; meadow: fresh green; high: dry, yellowish.
  const Color deep{52, 104, 38, 255}, meadow{92, 156, 54, 255}, dry{168, 170, 82, 255};
  const float t = std::clamp(height / 900.0f, -1.0f, 1.0f);
  Color c = t < 0 ? assets::mix(meadow, deep, -t) : assets::mix(meadow, dry, t * 0.9f);
  c = assets::mix(c, Color{70, 128, 44, 255}, moisture * 0.35f);
  return assets::scaled(c, 0.86f + 0.28f * detail);
}

void PaintGrass(Image& img, const assets::HeightField& h) {
  const assets::ValueNoise fine(11), patches(12), blades(13);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float detail = 0.6f * fine.fractal(x / 6.0f, y / 6.0f, 3) + 0.4f * blades.at(x / 1.7f, y / 4.5f);
      const float moisture = patches.fractal(x / 90.0f, y / 90.0f, 4);
      Color c = Grass(h.at(x, y), detail, moisture);
      // Light from the top left: slopes facing it are brighter.
      float sx = 0, sy = 0;
      SlopeAt(h, x, y, sx, sy);
      const float light = std::clamp(1.0f - (sx + sy) * 0.055f, 0.55f, 1.45f);
      img.at(x, y) = assets::scaled(c, light);
    }
}

void PaintHoles(Image& img) {
  for (const Bump& b : Bumps()) {
    if (b.hole <= 0) continue;
    const Point c{b.x, b.y};
    // A worn earthen rim, then the dark shaft, its far (lower right) wall catching the light.
    assets::fillCircle(img, c, b.hole + 5, Color{96, 74, 44, 150});
    assets::fillCircle(img, c, b.hole + 2.5f, Color{70, 52, 30, 230});
    assets::fillCircle(img, c, b.hole + 0.5f, Color{38, 28, 16, 255});
    assets::fillCircle(img, c, b.hole - 1.5f, Color{14, 10, 6, 255});
    assets::fillCircle(img, {c.x - 1.5f, c.y - 1.5f}, b.hole - 3, Color{0, 0, 0, 255});
    assets::strokeCircle(img, c, b.hole + 1.5f, 1.2f, Color{150, 120, 80, 110});
  }
}

// Painted arrows on the grass pointing into the scoring corner, and the corner's border.
void PaintScoringCorner(Image& img) {
  const Color paint{250, 244, 210, 215}, shade{30, 40, 20, 90};
  for (int x = 0; x < 130; x += 12) assets::fillRect(img, x, 664, 7, 3, paint);
  for (int y = 668; y < kHeight; y += 12) assets::fillRect(img, 128, y, 3, 7, paint);
  auto arrow = [&](float cx, float cy, float size, Color c, float dx, float dy) {
    // Pointing down and to the left, 45 degrees.
    const float s = size;
    const std::vector<Point> shape = {
        {cx - 0.55f * s + dx, cy + 0.55f * s + dy}, {cx - 0.55f * s + dx, cy - 0.05f * s + dy},
        {cx - 0.33f * s + dx, cy + 0.17f * s + dy}, {cx + 0.35f * s + dx, cy - 0.51f * s + dy},
        {cx + 0.51f * s + dx, cy - 0.35f * s + dy}, {cx - 0.17f * s + dx, cy + 0.33f * s + dy},
        {cx + 0.05f * s + dx, cy + 0.55f * s + dy}};
    assets::fillPolygon(img, shape, c);
  };
  const struct {
    float x, y, size;
  } arrows[] = {{40, 728, 44}, {88, 716, 30}, {28, 688, 28}, {100, 750, 22}};
  for (const auto& a : arrows) arrow(a.x, a.y, a.size, shade, 2, 2);
  for (const auto& a : arrows) arrow(a.x, a.y, a.size, paint, 0, 0);
}

void PaintFlowers(Image& img) {
  assets::Random rnd(21);
  const Color colours[] = {{250, 250, 240, 230}, {250, 220, 70, 230}, {220, 120, 200, 220}};
  for (int i = 0; i < 420; ++i) {
    const float x = static_cast<float>(rnd.uniform(0, kWidth)), y = static_cast<float>(rnd.uniform(0, kHeight));
    if (InHole(static_cast<int>(x), static_cast<int>(y)) || (x < 140 && y > 656)) continue;
    assets::fillCircle(img, {x, y}, static_cast<float>(rnd.uniform(0.8, 1.6)), colours[rnd.range(0, 2)]);
  }
}

}  // namespace

ASSET_GENERATOR(ground) {
  const assets::HeightField h = Heights();
  const Image slopes = SlopeMap(h);
  assets::writeJpeg(outDir / "test_Normal.jpg", slopes, 100);
  CheckSlopeMap(outDir / "test_Normal.jpg", slopes);

  Image ground(kWidth, kHeight);
  PaintGrass(ground, h);
  PaintFlowers(ground);
  PaintHoles(ground);
  PaintScoringCorner(ground);
  assets::writeJpeg(outDir / "test.jpg", ground, 92);
}
