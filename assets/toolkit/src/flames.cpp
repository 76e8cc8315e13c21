#include "assets/flames.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "assets/draw.h"
#include "assets/noise.h"
#include "assets/random.h"

namespace assets {
namespace {

// Heat 0..1 to colour: black-red embers, orange, yellow, a white core.
const std::vector<GradientStop> kHeat = {
    {0.00f, Color{60, 8, 0, 0}},       {0.15f, Color{150, 20, 0, 180}}, {0.35f, Color{230, 80, 10, 240}},
    {0.60f, Color{255, 170, 30, 255}}, {0.85f, Color{255, 235, 120, 255}}, {1.00f, Color{255, 255, 235, 255}},
};

float easeOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

std::vector<Image> explosionFrames(const ExplosionLook& look) {
  if (look.size < 4 || look.frames < 2) throw std::invalid_argument("explosion needs a size >= 4 and 2+ frames");
  const ValueNoise noise(look.seed);
  Random rng(look.seed);
  struct Spark {
    float angle, speed, size;
  };
  std::vector<Spark> sparks;
  for (int i = 0; i < look.sparks; ++i)
    sparks.push_back({static_cast<float>(rng.uniform(0, 2 * std::numbers::pi)), static_cast<float>(rng.uniform(0.6, 1.0)),
                      static_cast<float>(rng.uniform(0.6, 1.4))});

  const float centre = look.size / 2.0f, radius = look.size * 0.42f;
  std::vector<Image> frames;
  for (int f = 0; f < look.frames; ++f) {
    const float t = static_cast<float>(f) / (look.frames - 1);
    Image img(look.size, look.size);
    if (f == look.frames - 1) {  // burnt out
      frames.push_back(img);
      continue;
    }
    const float r = radius * (0.3f + 0.7f * easeOut(std::min(1.0f, t * 1.6f)));
    const float heat = 1.0f - t;                                            // cools as it grows
    const float fade = t < 0.55f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.55f) / 0.45f);  // smoke thins out
    for (int y = 0; y < look.size; ++y)
      for (int x = 0; x < look.size; ++x) {
        const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
        const float n = noise.fractal(x * 6.0f / look.size + t * 1.5f, y * 6.0f / look.size - t * 2.0f, 3);
        const float d = std::hypot(dx, dy) / r + (n - 0.5f) * 2.0f * look.turbulence;
        if (d >= 1.0f) continue;
        const float inner = 1.0f - d;  // 1 at the core, 0 at the edge
        const float h = std::clamp(inner * (0.4f + 0.9f * heat) + (n - 0.5f) * 0.3f, 0.0f, 1.0f);
        Color fire = sampleGradient(kHeat, h);
        // Cooling fire turns to grey smoke from the outside in.
        const float smoke = std::clamp(t * 1.4f - inner * 0.6f, 0.0f, 1.0f);
        const uint8_t grey = static_cast<uint8_t>(70 + 50 * n);
        fire = mix(fire, Color{grey, grey, grey, 200}, smoke);
        const float edge = std::clamp(inner * 4.0f, 0.0f, 1.0f);  // a soft rim
        fire.a = static_cast<uint8_t>(fire.a * edge * fade);
        img.at(x, y) = fire;
      }
    // Sparks fly out and fade faster than the fireball.
    for (const Spark& s : sparks) {
      const float dist = radius * (0.2f + 1.1f * easeOut(t) * s.speed);
      const float alpha = std::max(0.0f, 1.0f - t * 1.8f);
      if (alpha <= 0) continue;
      fillCircle(img, {centre + std::cos(s.angle) * dist, centre + std::sin(s.angle) * dist}, look.size / 48.0f * s.size + 0.5f,
                 Color{255, 230, 150, static_cast<uint8_t>(255 * alpha)}, Blend::Add);
    }
    frames.push_back(std::move(img));
  }
  return frames;
}

std::vector<Image> fireFrames(const FireLook& look) {
  if (look.width < 4 || look.height < 4 || look.frames < 1 || look.scale <= 0)
    throw std::invalid_argument("fire needs a size >= 4, 1+ frames and a positive scale");
  // Noise cells are taller than wide, for tongues of flame. The noise repeats every `period`
  // cells; the flames rise one period over the loop.
  const float cellHeight = look.scale * 1.6f;
  const int period = std::max(2, static_cast<int>(std::ceil(look.height / cellHeight)));
  const ValueNoise noise(look.seed, period);
  std::vector<Image> frames;
  for (int f = 0; f < look.frames; ++f) {
    const float rise = static_cast<float>(period) * f / look.frames;
    Image img(look.width, look.height);
    for (int y = 0; y < look.height; ++y)
      for (int x = 0; x < look.width; ++x) {
        const float v = 1.0f - (y + 0.5f) / look.height;  // 0 at the bottom, 1 at the top
        const float u = ((x + 0.5f) / look.width * 2.0f - 1.0f) / (1.0f - 0.65f * v);  // narrowing upwards
        const float n = noise.fractal(x / look.scale, y / cellHeight + rise, 3);
        // Hot at the bottom middle, licking upwards where the noise is high.
        const float body = std::max(0.0f, 1.0f - u * u) * std::pow(1.0f - v, 0.7f);
        const float h = std::clamp(body * 1.2f + (n - 0.5f) * 1.3f * (0.4f + v), 0.0f, 1.0f);
        img.at(x, y) = sampleGradient(kHeat, h);
      }
    frames.push_back(std::move(img));
  }
  return frames;
}

}  // namespace assets
