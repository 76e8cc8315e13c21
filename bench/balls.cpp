// One frame of the ball game drawn three ways, all in one run so the ratios compare like with
// like. The frame is recorded from the game itself (started from the generated data, run for a
// fixed number of ticks from a fixed seed): the background copy, the balls (rotated and scaled,
// blended), the fire and hole particles (scaled, tinted, added) and the overlay (a translucent
// box and tinted glyphs). Names are balls_frame/<impl>:
//   kit     pd3d::Rasterize, the drawing kit as the game uses it
//   scalar  the kit's per-pixel reference path (the exact formulas, one pixel at a time)
//   pixman  the same draw list through pixman: affine transforms with bilinear filtering,
//           OVER and ADD, the tint as a solid component-alpha mask
//   floor   copying the frame: the least memory traffic any way of drawing it makes
// Run bench/balls_ratios.py <build>/bin/bench_balls for the ratios.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <kit/random.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "Unit1.h"
#include "powerd3d/scene.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTicks = 400;  // 1.2 s of game time: the intro box is up, fire and holes burn
constexpr int kSeed = 4;

struct Frame {
  int width = 0, height = 0;
  std::vector<pd3d::DrawCommand> draws;
};

// Runs the game headless from the generated data and keeps the draw list of its last frame.
Frame recordFrame() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  const fs::path data = fs::path(root ? root : VSK_DATA_ROOT) / "balls";
  const fs::path old = fs::current_path();
  fs::current_path(data);
  kit::random::seed(kSeed);
  Frame frame;
  {
    balls::TForm1 form(false);
    form.DoCreate();
    if (!form.Started()) {
      std::fprintf(stderr, "bench_balls: the game did not start from %s\n", data.c_str());
      std::exit(1);
    }
    for (int i = 0; i < kTicks; ++i) form.Timer1Timer(&form);
    frame = {form.Graph->Width, form.Graph->Height, form.Graph->PresentedDraws()};
  }
  fs::current_path(old);
  return frame;
}

const Frame& recorded() {
  static const Frame frame = recordFrame();
  return frame;
}

void countDraws(benchmark::State& state, const Frame& f) {
  int transformed = 0, added = 0, glyphs = 0, boxes = 0;
  for (const pd3d::DrawCommand& c : f.draws) {
    if (c.kind == pd3d::DrawCommand::Kind::Transformed) ++(c.effect == pd3d::fxAdd ? added : transformed);
    if (c.kind == pd3d::DrawCommand::Kind::Pattern && c.effect == pd3d::fxBlendColor) ++glyphs;
    if (c.kind == pd3d::DrawCommand::Kind::Rectangle) ++boxes;
  }
  state.counters["balls"] = transformed;
  state.counters["particles"] = added;
  state.counters["glyphs"] = glyphs;
  state.counters["boxes"] = boxes;
  double area = 0, addArea = 0;
  for (const pd3d::DrawCommand& c : f.draws)
    if (c.kind == pd3d::DrawCommand::Kind::Transformed) {
      const double s = c.scale / 256.0;
      (c.effect == pd3d::fxAdd ? addArea : area) += c.texture->patternWidth * s * c.texture->patternHeight * s;
    }
  state.counters["ball_px"] = area;
  state.counters["particle_px"] = addArea;
}

void BM_Kit(benchmark::State& state, pd3d::RasterPath path) {
  const Frame& f = recorded();
  vcl::TBitmap target;
  for (auto _ : state) {
    pd3d::Rasterize(f.draws, f.width, f.height, target, path);
    benchmark::DoNotOptimize(target.Pixels().data());
    benchmark::ClobberMemory();
  }
  countDraws(state, f);
}

// One part of the frame over the background (the background alone is the first row).
enum class Part { Background, Balls, Particles, Overlay };

bool inPart(const pd3d::DrawCommand& c, Part part) {
  switch (part) {
    case Part::Background: return false;
    case Part::Balls: return c.kind == pd3d::DrawCommand::Kind::Transformed && c.effect != pd3d::fxAdd;
    case Part::Particles: return c.kind == pd3d::DrawCommand::Kind::Transformed && c.effect == pd3d::fxAdd;
    case Part::Overlay: return c.kind != pd3d::DrawCommand::Kind::Transformed;
  }
  return false;
}

void BM_KitPart(benchmark::State& state, Part part) {
  const Frame& f = recorded();
  std::vector<pd3d::DrawCommand> draws = {f.draws.front()};
  for (size_t i = 1; i < f.draws.size(); ++i)
    if (inPart(f.draws[i], part)) draws.push_back(f.draws[i]);
  vcl::TBitmap target;
  for (auto _ : state) {
    pd3d::Rasterize(draws, f.width, f.height, target, pd3d::RasterPath::Rows);
    benchmark::DoNotOptimize(target.Pixels().data());
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = static_cast<double>(draws.size());
}

// ---- pixman: the same list on premultiplied copies of the textures ----

uint32_t premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | m((p >> 16) & 255) << 16 | m((p >> 8) & 255) << 8 | m(p & 255);
}

pixman_color_t pixmanColour(uint32_t argb) {
  auto wide = [](uint32_t c) { return static_cast<uint16_t>(c * 257); };
  const uint32_t a = argb >> 24;
  auto pm = [&](uint32_t c) { return wide((c * a + 127) / 255); };
  return {pm((argb >> 16) & 255), pm((argb >> 8) & 255), pm(argb & 255), wide(a)};
}

class PixmanFrame {
 public:
  explicit PixmanFrame(const Frame& f) : frame_(f), pixels_(static_cast<size_t>(f.width) * f.height) {
    target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, f.width, f.height, pixels_.data(), f.width * 4);
    for (const pd3d::DrawCommand& c : f.draws) {
      if (!c.texture) continue;  // a rectangle
      auto& copy = textures_[c.texture.get()];
      if (!copy.empty()) continue;
      copy.resize(c.texture->pixels.size());
      for (size_t i = 0; i < copy.size(); ++i) copy[i] = premultiply(c.texture->pixels[i]);
    }
  }
  ~PixmanFrame() {
    for (auto& [key, image] : patterns_) pixman_image_unref(image);
    pixman_image_unref(target_);
  }

  void draw() {
    for (const pd3d::DrawCommand& c : frame_.draws) {
      switch (c.kind) {
        case pd3d::DrawCommand::Kind::Pattern: drawPattern(c); break;
        case pd3d::DrawCommand::Kind::Transformed: drawTransformed(c); break;
        case pd3d::DrawCommand::Kind::Rectangle: drawRectangle(c); break;
      }
    }
  }
  const uint32_t* pixels() const { return pixels_.data(); }

 private:
  // A pattern as an image of its own over the texture's bits (edges repeated, as the kit does).
  pixman_image_t* pattern(const pd3d::DrawCommand& c) {
    auto& image = patterns_[{c.texture.get(), c.pattern}];
    if (image) return image;
    const pd3d::TextureData& t = *c.texture;
    const int left = (c.pattern % t.columns) * t.patternWidth, top = (c.pattern / t.columns) * t.patternHeight;
    uint32_t* bits = textures_[&t].data() + static_cast<size_t>(top) * t.width + left;
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, t.patternWidth, t.patternHeight, bits, t.width * 4);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
    return image;
  }

  static pixman_image_t* tint(uint32_t colour) {
    if (colour == 0xFFFFFFFF) return nullptr;
    const pixman_color_t pc = pixmanColour(colour);
    pixman_image_t* mask = pixman_image_create_solid_fill(&pc);
    pixman_image_set_component_alpha(mask, true);
    return mask;
  }

  static pixman_op_t opOf(int effect) {
    return effect == pd3d::fxNone ? PIXMAN_OP_SRC : effect == pd3d::fxAdd ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
  }

  void drawPattern(const pd3d::DrawCommand& c) {
    pixman_image_t* src = pattern(c);
    pixman_image_set_transform(src, nullptr);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_t* mask = tint(c.colour);
    pixman_image_composite32(opOf(c.effect), src, mask, target_, 0, 0, 0, 0, static_cast<int>(std::floor(c.x)),
                             static_cast<int>(std::floor(c.y)), c.texture->patternWidth, c.texture->patternHeight);
    if (mask) pixman_image_unref(mask);
  }

  void drawTransformed(const pd3d::DrawCommand& c) {
    const pd3d::TextureData& t = *c.texture;
    const double s = c.scale / 256.0, turn = c.angle / 256.0 * 2 * std::numbers::pi;
    const double cs = std::cos(turn), sn = std::sin(turn);
    // Screen to pattern: undo the turn and the scale about the centre.
    const double m[6] = {cs / s, sn / s, t.patternWidth / 2.0 - (cs * c.x + sn * c.y) / s,
                         -sn / s, cs / s, t.patternHeight / 2.0 - (-sn * c.x + cs * c.y) / s};
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    for (int i = 0; i < 3; ++i) {
      transform.matrix[0][i] = pixman_double_to_fixed(m[i]);
      transform.matrix[1][i] = pixman_double_to_fixed(m[3 + i]);
    }
    pixman_image_t* src = pattern(c);
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, c.filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // The screen box of the turned, scaled pattern.
    const double hw = t.patternWidth / 2.0 * s, hh = t.patternHeight / 2.0 * s;
    const double ex = std::abs(cs) * hw + std::abs(sn) * hh, ey = std::abs(sn) * hw + std::abs(cs) * hh;
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - ex)));
    const int y0 = std::max(0, static_cast<int>(std::floor(c.y - ey)));
    const int x1 = std::min(frame_.width, static_cast<int>(std::ceil(c.x + ex)));
    const int y1 = std::min(frame_.height, static_cast<int>(std::ceil(c.y + ey)));
    if (x1 <= x0 || y1 <= y0) return;
    pixman_image_t* mask = tint(c.colour);
    pixman_image_composite32(opOf(c.effect), src, mask, target_, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    if (mask) pixman_image_unref(mask);
  }

  void drawRectangle(const pd3d::DrawCommand& c) {
    const pixman_color_t fill = pixmanColour(c.colour), edge = pixmanColour(c.outline);
    const int x = static_cast<int>(std::floor(c.x)), y = static_cast<int>(std::floor(c.y));
    const pixman_box32_t inside{x + 1, y + 1, x + c.width - 1, y + c.height - 1};
    const pixman_box32_t edges[4] = {{x, y, x + c.width, y + 1},
                                     {x, y + c.height - 1, x + c.width, y + c.height},
                                     {x, y + 1, x + 1, y + c.height - 1},
                                     {x + c.width - 1, y + 1, x + c.width, y + c.height - 1}};
    pixman_image_fill_boxes(opOf(c.effect), target_, &fill, 1, &inside);
    pixman_image_fill_boxes(opOf(c.effect), target_, &edge, 4, edges);
  }

  const Frame& frame_;
  std::vector<uint32_t> pixels_;
  pixman_image_t* target_;
  std::map<const pd3d::TextureData*, std::vector<uint32_t>> textures_;
  std::map<std::pair<const pd3d::TextureData*, int>, pixman_image_t*> patterns_;
};

// How far pixman's picture is from the kit's: the mean difference of a colour channel (0..255)
// and the share of pixels that differ by more than 8 in a channel. Premultiplied colour and
// its own rounding make small differences; a large one would mean the draw lists differ.
void compareWithKit(benchmark::State& state, const Frame& f, const uint32_t* pixman) {
  vcl::TBitmap kit;
  pd3d::Rasterize(f.draws, f.width, f.height, kit, pd3d::RasterPath::Rows);
  double sum = 0;
  size_t far = 0;
  const size_t n = static_cast<size_t>(f.width) * f.height;
  for (size_t i = 0; i < n; ++i) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = std::abs(static_cast<int>((kit.Pixels()[i] >> shift) & 255) - static_cast<int>((pixman[i] >> shift) & 255));
      sum += d;
      worst = std::max(worst, d);
    }
    far += worst > 8;
  }
  state.counters["mean_diff"] = sum / (3.0 * n);
  state.counters["far_pixels"] = static_cast<double>(far) / n;
}

void BM_Pixman(benchmark::State& state) {
  const Frame& f = recorded();
  PixmanFrame frame(f);
  for (auto _ : state) {
    frame.draw();
    benchmark::DoNotOptimize(frame.pixels());
    benchmark::ClobberMemory();
  }
  countDraws(state, f);
  compareWithKit(state, f, frame.pixels());
}

void BM_Floor(benchmark::State& state) {
  const Frame& f = recorded();
  const size_t n = static_cast<size_t>(f.width) * f.height;
  std::vector<uint32_t> from(n, 0xFF204060), to(n);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(BM_Kit, kit, pd3d::RasterPath::Rows)->Name("balls_frame/kit")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kit, scalar, pd3d::RasterPath::Scalar)->Name("balls_frame/scalar")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KitPart, background, Part::Background)->Name("balls_part/background")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KitPart, balls, Part::Balls)->Name("balls_part/background+balls")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KitPart, particles, Part::Particles)->Name("balls_part/background+particles")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KitPart, overlay, Part::Overlay)->Name("balls_part/background+overlay")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman)->Name("balls_frame/pixman")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Name("balls_frame/floor")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
