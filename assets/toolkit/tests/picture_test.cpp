/*
 * Checks the drawing side of the toolkit, from blending a single pixel up to whole flame
 * animations. Expected values come from arithmetic or geometry where possible: alpha sums stand
 * for areas, pixel centres for gradient positions, and mean differences for smooth loops. Tests
 * build their own small images, and the colour constants below are shared. Random and noise
 * objects get fixed seeds, so their results repeat.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "assets/draw.h"
#include "assets/filter.h"
#include "assets/flames.h"
#include "assets/image.h"
#include "assets/noise.h"
#include "assets/palette.h"
#include "assets/random.h"
#include "assets/sheet.h"
#include "assets/svg.h"
#include "assets/texture.h"

using namespace assets;

namespace {
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kClear{0, 0, 0, 0};
}  // namespace

TEST(Blend, ModesOnOnePixel) {
  struct Case {
    Blend mode;
    Color dst, src;
    // Coverage scales the source's alpha: opaque red at 0.5 gives the same result as red with
    // alpha 128 at full coverage.
    float coverage;
    // Add scales the source by its alpha and stops at 255: 100 + 200 * 128 / 255 is 200, while 100
    // + 200 at full alpha is cut to 255. Multiply gives 200 * 128 / 255 = 100, and a source with
    // alpha 0 changes nothing.
    Color expected;
  } cases[] = {
      {Blend::Replace, kBlue, {1, 2, 3, 4}, 1, {1, 2, 3, 4}},
      {Blend::Over, kBlue, kRed, 1, kRed},
      {Blend::Over, kBlue, {255, 0, 0, 128}, 1, {128, 0, 127, 255}},
      {Blend::Over, kBlue, kRed, 0.5f, {128, 0, 127, 255}},
      {Blend::Over, kClear, {255, 0, 0, 128}, 1, {255, 0, 0, 128}},  // no darkening over transparent
      {Blend::Add, {100, 100, 100, 255}, {200, 50, 0, 255}, 1, {255, 150, 100, 255}},
      {Blend::Add, {100, 100, 100, 255}, {200, 50, 0, 128}, 1, {200, 125, 100, 255}},
      {Blend::Add, kClear, {200, 50, 0, 128}, 1, {200, 50, 0, 128}},  // glow on a clear layer
      {Blend::Multiply, {200, 200, 200, 255}, {128, 255, 0, 255}, 1, {100, 200, 0, 255}},
      {Blend::Multiply, {200, 200, 200, 255}, {0, 0, 0, 0}, 1, {200, 200, 200, 255}},
  };
  for (const Case& c : cases) {
    Color d = c.dst;
    blendPixel(d, c.src, c.mode, c.coverage);
    // One step of slack allows for either way of rounding.
    EXPECT_NEAR(d.r, c.expected.r, 1) << static_cast<int>(c.mode);
    EXPECT_NEAR(d.g, c.expected.g, 1) << static_cast<int>(c.mode);
    EXPECT_NEAR(d.b, c.expected.b, 1) << static_cast<int>(c.mode);
    EXPECT_NEAR(d.a, c.expected.a, 1) << static_cast<int>(c.mode);
  }
}

TEST(Image, CompositeClipsAtEveryEdge) {
  Image dst(4, 4, kBlue);
  const Image src(3, 3, kRed);
  // The source would cover columns -2 to 0 and rows 3 to 5.
  composite(dst, src, -2, 3);  // only (0, 3) overlaps
  int red = 0;
  for (Color c : dst.pixels()) red += c == kRed;
  EXPECT_EQ(red, 1);
  EXPECT_EQ(dst.at(0, 3), kRed);
  // Pixel (1, 1) of the crop is (4, 4) of the image, just outside, and comes back clear.
  EXPECT_EQ(dst.crop(3, 3, 2, 2).at(1, 1), kClear);
  EXPECT_THROW(Image(-1, 5), std::invalid_argument);
}

TEST(Draw, CircleCoversItsAreaWithSoftEdge) {
  Image img(40, 40, kClear);
  fillCircle(img, {20, 20}, 10, kRed);
  double covered = 0;
  int partial = 0;
  for (Color c : img.pixels()) {
    // Each pixel adds its covered fraction, so the sum is the drawn area in pixels, here about 314
    // for radius 10.
    covered += c.a / 255.0;
    partial += c.a > 0 && c.a < 255;
  }
  EXPECT_NEAR(covered, M_PI * 100, 3.0);
  EXPECT_GT(partial, 20);  // antialiased rim
  EXPECT_EQ(img.at(20, 20), kRed);
  EXPECT_EQ(img.at(20, 5).a, 0);
}

TEST(Draw, PolygonAndLineAreas) {
  Image img(20, 20, kClear);
  fillPolygon(img, {{2, 2}, {12, 2}, {2, 12}}, kRed);  // triangle of area 50
  double covered = 0;
  for (Color c : img.pixels()) covered += c.a / 255.0;
  EXPECT_NEAR(covered, 50, 1.5);
  EXPECT_EQ(img.at(3, 3), kRed);
  // The slanted side runs along x + y = 14, and this pixel lies well beyond it.
  EXPECT_EQ(img.at(10, 10).a, 0);

  Image line(20, 20, kClear);
  drawLine(line, {5, 10}, {15, 10}, 2, kBlue);  // 10 x 2 plus round caps
  covered = 0;
  for (Color c : line.pixels()) covered += c.a / 255.0;
  // The two caps are half circles of radius 1, together one circle of area pi.
  EXPECT_NEAR(covered, 20 + M_PI, 1.5);
  fillPolygon(line, {{1, 1}, {2, 2}}, kRed);  // too few points draws nothing
  EXPECT_EQ(line.at(1, 1).a, 0);
}

TEST(Draw, GradientsRunBetweenTheirStops) {
  Image img(11, 3);
  linearGradient(img, {0, 0}, {11, 0}, {{0, Color{0, 0, 0, 255}}, {1, Color{200, 100, 0, 255}}});
  // Colours are taken at pixel centres: 0.5 / 11 * 200 is 9, 5.5 / 11 gives 100 and 10.5 / 11
  // gives 191.
  EXPECT_NEAR(img.at(0, 1).r, 9, 2);
  EXPECT_NEAR(img.at(5, 1).r, 100, 2);
  EXPECT_NEAR(img.at(10, 1).r, 191, 2);
  // Positions before the first stop or after the last take that stop's colour.
  EXPECT_EQ(sampleGradient({{0.2f, kRed}, {0.8f, kBlue}}, 0.0f), kRed);
  EXPECT_EQ(sampleGradient({{0.2f, kRed}, {0.8f, kBlue}}, 1.0f), kBlue);

  Image disc(21, 21);
  // Pixel 10 has its centre at 10.5, so the gradient starts exactly there. The corner is about 14
  // away, beyond the radius, and gets the last stop.
  radialGradient(disc, {10.5f, 10.5f}, 10, {{0, kRed}, {1, kClear}});
  EXPECT_GT(disc.at(10, 10).a, 240);
  EXPECT_EQ(disc.at(0, 0).a, 0);
}

TEST(Noise, DeterministicBoundedAndTiling) {
  // The first argument is the seed and the second the period in noise cells.
  const ValueNoise a(7, 8), b(7, 8), other(8, 8);
  float lo = 1, hi = 0, differs = 0;
  for (int i = 0; i < 200; ++i) {
    const float x = i * 0.37f, y = i * 0.11f;
    const float v = a.fractal(x, y, 4);
    EXPECT_EQ(v, b.fractal(x, y, 4));
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    differs += std::abs(v - other.fractal(x, y, 4));
    // The period repeats the noise exactly.
    EXPECT_NEAR(a.fractal(x, y, 4), a.fractal(x + 8, y - 16, 4), 1e-5f);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  // Noise that returned a constant would pass the bounds, so some spread is required too.
  EXPECT_GT(hi - lo, 0.2f);
  EXPECT_GT(differs, 5.0f);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a.next(), b.next());
    const int r = a.range(-3, 3);
    // The second generator makes the same draws, so that both are at the same place in the
    // sequence when the next round compares them.
    b.range(-3, 3);
    EXPECT_GE(r, -3);
    EXPECT_LE(r, 3);
    const double u = a.uniform();
    b.uniform();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
  }
  EXPECT_EQ(a.range(5, 5), 5);
  // Both ends are included, and a range whose end lies below its start gives the start.
  EXPECT_EQ(a.range(5, 2), 5);
}

TEST(Filter, BlurSpreadsButKeepsTotalAndTransparentEdges) {
  Image img(31, 31, kClear);
  fillRect(img, 13, 13, 5, 5, Color{255, 255, 255, 255});
  const Image soft = blur(img, 2);
  double total = 0;
  for (Color c : soft.pixels()) total += c.a;
  // Blurring moves alpha around but neither adds nor removes it, within 1 percent.
  EXPECT_NEAR(total, 25 * 255, 25 * 255 * 0.01);
  EXPECT_GT(soft.at(20, 15).a, 0);
  EXPECT_LT(soft.at(15, 15).a, 255);
  EXPECT_EQ(soft.at(20, 15).r, 255);  // colour not darkened by transparent neighbours

  Image stripe(8, 8, Color{0, 0, 0, 255});
  for (int y = 0; y < 8; ++y) stripe.at(0, y) = Color{255, 255, 255, 255};
  const Image wrapped = blur(stripe, 1, Edges::Wrap);
  EXPECT_NEAR(wrapped.at(7, 3).r, wrapped.at(1, 3).r, 1);  // the left column bleeds across the seam
}

TEST(Filter, RotateResizeMirror) {
  Image img(9, 9, kClear);
  fillRect(img, 0, 4, 9, 1, kRed);  // horizontal bar through the centre row
  // A quarter turn about the centre moves the bar from row 4 to column 4, so (4, 1) fills up and
  // (1, 4) empties.
  const Image turned = rotate(img, static_cast<float>(M_PI / 2));
  EXPECT_GT(turned.at(4, 1).a, 200);
  EXPECT_LT(turned.at(1, 4).a, 50);

  const Image big = resize(Image(2, 2, kBlue), 8, 6);
  EXPECT_EQ(big.width(), 8);
  EXPECT_EQ(big.at(0, 0), kBlue);  // edges stay opaque
  EXPECT_EQ(big.at(7, 5), kBlue);

  Image half(4, 1);
  half.at(0, 0) = kRed;
  EXPECT_EQ(mirrored(half).at(3, 0), kRed);
}

TEST(Palette, QuantizeKeepsFewColoursExactlyAndSplitsMany) {
  Image few(4, 1);
  few.at(0, 0) = kRed;
  few.at(1, 0) = kBlue;
  few.at(2, 0) = kRed;
  few.at(3, 0) = kClear;  // transparent pixels take no slot
  const Palette p = quantize(few, 16);
  EXPECT_EQ(p.colors.size(), 2u);
  // Transparent pixels get the index passed here, even though the palette has only two entries and
  // 5 is not one of them.
  const auto idx = remap(few, p, 5);
  EXPECT_EQ(p.colors[idx[0]], kRed);
  EXPECT_EQ(p.colors[idx[1]], kBlue);
  EXPECT_EQ(idx[3], 5);

  Image many(64, 64);
  linearGradient(many, {0, 0}, {64, 64}, {{0, kRed}, {0.5f, Color{0, 255, 0, 255}}, {1, kBlue}});
  const Palette eight = quantize(many, 8);
  EXPECT_EQ(eight.colors.size(), 8u);
  const Image poster = posterize(many, eight);
  // A pixel that already has a palette colour is its own nearest match, so equality proves that no
  // other colour was left in.
  for (Color c : poster.pixels()) EXPECT_EQ(eight.colors[eight.nearest(c)], c.withAlpha(255));
  EXPECT_THROW(quantize(many, 0), std::invalid_argument);
}

TEST(Sheet, FramesRoundTripInOrder) {
  std::vector<Image> frames;
  for (int i = 0; i < 5; ++i) frames.emplace_back(3, 2, Color{static_cast<uint8_t>(i * 40), 0, 0, 255});
  const Image sheet = makeSheet(frames, 2);
  // Five frames in two columns need three rows: 2 * 3 pixels wide and 3 * 2 high.
  EXPECT_EQ(sheet.width(), 6);
  EXPECT_EQ(sheet.height(), 6);
  const auto back = splitSheet(sheet, 3, 2);
  ASSERT_EQ(back.size(), 6u);  // the last cell is empty
  for (int i = 0; i < 5; ++i) EXPECT_EQ(back[i].at(1, 1).r, i * 40);
  EXPECT_EQ(back[5].at(0, 0).a, 0);
}

TEST(Svg, RendersTinyDocumentToExpectedPixels) {
  const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" viewBox="0 0 4 4">
      <rect x="0" y="0" width="2" height="4" fill="#ff0000"/>
      <rect x="2" y="0" width="2" height="2" fill="#0000ff" fill-opacity="0.5"/>
    </svg>)";
  // One SVG unit is two pixels, so pixel (6, 1) lies in the half-transparent blue square and (6,
  // 6) in neither shape.
  const Image img = renderSvg(svg, 8, 8);  // scaled up twice
  ASSERT_EQ(img.width(), 8);
  EXPECT_EQ(img.at(1, 6), kRed);
  // Blue stays at 255 beside alpha 128, so the colour is not premultiplied.
  EXPECT_EQ(img.at(6, 1).b, 255);
  EXPECT_NEAR(img.at(6, 1).a, 128, 1);
  EXPECT_EQ(img.at(6, 6).a, 0);
  EXPECT_THROW(renderSvg("<svg", 8, 8), std::runtime_error);
  EXPECT_THROW(renderSvg(svg, 0, 8), std::invalid_argument);
  EXPECT_THROW(renderSvgFile("/nonexistent/a.svg", 8, 8), std::runtime_error);
}

TEST(Texture, NoiseFieldTilesColourizesAndEmbosses) {
  // 64 pixels at 16 per cell over a noise of period 4: the field repeats across its edges.
  const HeightField field = noiseField(64, 64, ValueNoise(3, 4), 16, 3);
  // The step from the last column to the first is compared with the step between two middle
  // columns, summed over all rows.
  double seam = 0, inside = 0;
  for (int y = 0; y < 64; ++y) {
    seam += std::abs(field.at(63, y) - field.at(0, y));
    inside += std::abs(field.at(31, y) - field.at(32, y));
  }
  EXPECT_LT(seam, 3 * inside + 0.5);

  const Image flat = colorize(field, {{0, Color{0, 0, 0, 255}}, {1, Color{255, 255, 255, 255}}});
  for (int i = 0; i < 64; i += 9) EXPECT_NEAR(flat.at(i, i).r, field.at(i, i) * 255, 1.5);

  // A ramp rising to the right faces left: lit from the left it gets lighter, from the right darker.
  HeightField ramp(8, 8);
  mapField(ramp, [](float, int x, int) { return x * 0.1f; });
  Image fromRight(8, 8, Color{100, 100, 100, 255}), fromLeft = fromRight;
  // The last argument is the light's direction in radians: 0 is from the right and pi from the
  // left.
  emboss(fromRight, ramp, 2.0f, 0.0f);
  emboss(fromLeft, ramp, 2.0f, static_cast<float>(M_PI));
  EXPECT_LT(fromRight.at(4, 4).r, 100);
  EXPECT_GT(fromLeft.at(4, 4).r, 100);
  Image wrong(4, 4);
  // Image and height field must have the same size.
  EXPECT_THROW(emboss(wrong, ramp, 1.0f), std::invalid_argument);
}

namespace {
// Clear pixels count as well, so the mean falls both when a flame shrinks and when it thins.
double meanAlpha(const Image& img) {
  double sum = 0;
  for (Color c : img.pixels()) sum += c.a;
  return sum / static_cast<double>(img.pixels().size());
}
// The mean change per pixel in red and alpha, with green and blue left out. The second image must
// have at least as many pixels as the first.
double difference(const Image& a, const Image& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels().size(); ++i)
    sum += std::abs(a.pixels()[i].r - b.pixels()[i].r) + std::abs(a.pixels()[i].a - b.pixels()[i].a);
  return sum / static_cast<double>(a.pixels().size());
}
}  // namespace

TEST(Flames, ExplosionGrowsCoolsAndBurnsOut) {
  const auto frames = explosionFrames({.size = 48, .frames = 10});
  ASSERT_EQ(frames.size(), 10u);
  for (const Image& f : frames) EXPECT_EQ(f.width(), 48);
  // Both colours are taken at the centre of the 48-pixel frame.
  const Color coreEarly = frames[1].at(24, 24), coreLate = frames[7].at(24, 24);
  EXPECT_GT(coreEarly.r + coreEarly.g + coreEarly.b, 600);  // white-hot
  EXPECT_LT(coreLate.g, coreEarly.g);                        // cooled
  EXPECT_GT(meanAlpha(frames[4]), meanAlpha(frames[0]));     // grown
  EXPECT_LT(meanAlpha(frames[8]), meanAlpha(frames[4]));     // thinning
  // The last frame is fully clear, so nothing is left to vanish abruptly when the animation ends.
  EXPECT_EQ(meanAlpha(frames[9]), 0.0);
  EXPECT_EQ(frames[0].at(0, 0).a, 0);
  EXPECT_THROW(explosionFrames({.frames = 1}), std::invalid_argument);
}

TEST(Flames, FireRisesAndLoops) {
  const auto frames = fireFrames({.width = 24, .height = 40, .frames = 8});
  ASSERT_EQ(frames.size(), 8u);
  // Hot at the bottom, clear at the top corners.
  EXPECT_GT(frames[0].at(12, 38).a, 200);
  EXPECT_LT(frames[0].at(0, 0).a, 40);
  // The step from the last frame back to the first is like any other step.
  double steps = 0;
  // Eight frames have seven steps between them, hence the division by 7 below.
  for (int i = 0; i + 1 < 8; ++i) steps += difference(frames[i], frames[i + 1]);
  const double wrap = difference(frames[7], frames[0]);
  EXPECT_LT(wrap, 1.5 * steps / 7);
  // A last frame equal to the first would make the loop pause for a frame, so the two must differ.
  EXPECT_GT(wrap, 0.0);
}
