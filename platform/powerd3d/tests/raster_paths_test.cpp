// The row kernels against the per-pixel reference: random rows through every effect kernel of
// every vector unit this CPU has, and random scenes through both paths of Rasterize.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "../src/effect_spans.h"
#include "powerd3d/power_graph.h"

namespace pd3d {
namespace {

// Pixels that hit the kernels' shortcuts: transparent, opaque, and anything between.
uint32_t randomPixel(std::mt19937& rng) {
  const uint32_t rgb = rng() & 0xFFFFFF;
  switch (rng() % 4) {
    case 0: return rgb;
    case 1: return 0xFF000000u | rgb;
    default: return rng();
  }
}

std::vector<uint32_t> randomPixels(std::mt19937& rng, size_t n) {
  std::vector<uint32_t> px(n);
  // Runs of one kind, so whole vectors of transparent or opaque pixels occur.
  for (size_t i = 0; i < n;) {
    const uint32_t kind = rng() % 3;
    for (size_t run = 1 + rng() % 12; run > 0 && i < n; --run, ++i)
      px[i] = kind == 0 ? rng() & 0xFFFFFF : kind == 1 ? 0xFF000000u | (rng() & 0xFFFFFF) : randomPixel(rng);
  }
  return px;
}

TEST(EffectSpans, EveryVectorKernelGivesTheBytesOfTheFormulas) {
  std::vector<const EffectKernels*> units = {&sse2::kKernels};
  if (__builtin_cpu_supports("avx2")) units.push_back(&avx2::kKernels);
  const uint32_t colours[] = {0xFFFFFFFF, 0x00FFFFFF, 0x80FF4020, 0xFF000000, 0x01020304};
  std::mt19937 rng(11);
  for (const EffectKernels* unit : units)
    for (int round = 0; round < 200; ++round) {
      const int n = static_cast<int>(rng() % 70);
      const std::vector<uint32_t> source = randomPixels(rng, static_cast<size_t>(n));
      const std::vector<uint32_t> screen = randomPixels(rng, static_cast<size_t>(n));
      const uint32_t colour = round % 2 ? colours[rng() % 5] : rng();
      const std::pair<int, EffectSpan> cases[] = {
          {fxNone, unit->copy}, {fxBlend, unit->blend}, {fxBlendColor, unit->blendTinted}, {fxAdd, unit->add}};
      for (const auto& [effect, kernel] : cases) {
        std::vector<uint32_t> want = screen, got = screen;
        ScalarSpan(effect, want.data(), source.data(), n, colour);
        kernel(got.data(), source.data(), n, colour);
        ASSERT_EQ(got, want) << "effect " << effect << " n " << n << std::hex << " colour " << colour;
      }
    }
}

// Random scenes of every kind of draw, partly off the surface, turned, scaled, tinted.
TEST(RasterPaths, RowsAndScalarDrawTheSameBytes) {
  std::mt19937 rng(5);
  TAGFImage atlas(nullptr), solid(nullptr);
  atlas.LoadFromPixels(randomPixels(rng, 64 * 32), 64, 32, pfA8R8G8B8, 16, 16);
  std::vector<uint32_t> blob(24 * 20, 0);
  for (int y = 4; y < 16; ++y)
    for (int x = 5; x < 20; ++x) blob[y * 24 + x] = (x + y) % 3 ? 0xFFC08040 : 0x80FFFFFF;
  solid.LoadFromPixels(blob, 24, 20, pfA8R8G8B8);
  const int effects[] = {fxNone, fxBlend, fxBlendColor, fxAdd, 7};
  constexpr int kW = 97, kH = 61;
  for (int scene = 0; scene < 60; ++scene) {
    std::vector<DrawCommand> draws;
    for (int i = 0; i < 25; ++i) {
      DrawCommand c;
      const TAGFImage& image = rng() % 2 ? atlas : solid;
      c.texture = image.Data();
      c.pattern = static_cast<int>(rng() % static_cast<uint32_t>(image.PatternCount()));
      c.kind = static_cast<DrawCommand::Kind>(rng() % 3);
      c.x = static_cast<double>(rng() % 140) - 20 + (rng() % 4) / 4.0;
      c.y = static_cast<double>(rng() % 100) - 20 + (rng() % 4) / 4.0;
      // Whole quarter turns walk pattern rows or columns; the rest walk both.
      const double quarters[] = {0, 64, 128, 192};
      c.angle = rng() % 2 == 0 ? quarters[rng() % 4] : static_cast<double>(rng() % 2560) / 10;
      c.scale = 16 + static_cast<double>(rng() % 2000);
      c.colour = rng() % 3 == 0 ? 0xFFFFFFFF : static_cast<uint32_t>(rng());
      c.outline = static_cast<uint32_t>(rng());
      c.width = 1 + static_cast<int>(rng() % 60);
      c.height = 1 + static_cast<int>(rng() % 40);
      c.effect = effects[rng() % 5];
      c.filtered = rng() % 4 != 0;
      draws.push_back(c);
    }
    vcl::TBitmap scalar, rows;
    Rasterize(draws, kW, kH, scalar, RasterPath::Scalar);
    Rasterize(draws, kW, kH, rows, RasterPath::Rows);
    ASSERT_EQ(rows.Pixels(), scalar.Pixels()) << "scene " << scene;
  }
}

}  // namespace
}  // namespace pd3d
