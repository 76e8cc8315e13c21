// "ball.tga", the ball every one of the 64 is drawn with (scaled to its size), and
// "Particles.jpg", the four soft patterns of the particle effects.
//
// The ball is drawn a quarter turn clockwise, so its light, which falls from the top left on
// screen, is painted at the picture's bottom left. Outside the disc the picture is
// transparent but keeps the rim's colour, so filtering at the edge shows no dark fringe.
//
// The particles are added to the screen, so their black must be exactly 0 after the JPEG
// round trip, or every particle would show a faint square. A JPEG codes 8 x 8 blocks on
// their own, and at quality 100 a block of one colour comes back as that colour: so each
// pattern keeps its ink inside the middle 16 x 16 of its cell (whole blocks), the blocks
// around it are pure black, and the generator checks that they decode to 0.
#include <kit/image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "assets/generator.h"
#include "assets/image_file.h"
#include "assets/noise.h"

using assets::Color;
using assets::Image;

namespace {

constexpr int kBall = 64;

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Image Ball() {
  Image img(kBall, kBall);
  const float c = kBall / 2.0f, r = kBall / 2.0f - 1.0f;
  // Light direction in the picture's own frame (bottom left, towards the viewer).
  const float lx = -0.45f, ly = 0.5f, lz = 0.74f;
  const Color base{214, 60, 40, 255};
  for (int y = 0; y < kBall; ++y)
    for (int x = 0; x < kBall; ++x) {
      const float px = (x + 0.5f - c) / r, py = (y + 0.5f - c) / r;
      const float d2 = px * px + py * py;
      const float cover = 1.0f - Smooth(0.94f, 1.02f, std::sqrt(d2));
      const float pz = std::sqrt(std::max(0.0f, 1.0f - std::min(d2, 1.0f)));
      const float diffuse = std::max(0.0f, px * lx + py * ly + pz * lz);
      // Half-vector of light and viewer for the gloss.
      const float hx = lx, hy = ly, hz = lz + 1.0f, hn = std::sqrt(hx * hx + hy * hy + hz * hz);
      const float highlight = std::pow(std::max(0.0f, (px * hx + py * hy + pz * hz) / hn), 60.0f);
      const float ambient = 0.22f + 0.1f * pz;
      const float shade = ambient + 0.85f * diffuse;
      auto channel = [&](uint8_t v) {
        return static_cast<uint8_t>(std::clamp(v * shade + 255.0f * highlight * 0.9f, 0.0f, 255.0f));
      };
      img.at(x, y) = {channel(base.r), channel(base.g), channel(base.b),
                      static_cast<uint8_t>(std::lround(255.0f * cover))};
    }
  return img;
}

constexpr int kCell = 32;
constexpr int kInk = 16;  // the inked middle of a cell
bool InkBlock(int at) { return at >= (kCell - kInk) / 2 && at < (kCell + kInk) / 2; }

// Intensity of pattern k at a point of its cell, centred coordinates in -1..1; 0 from 0.9 out.
float Pattern(int k, float x, float y, const assets::ValueNoise& noise) {
  const float r = std::sqrt(x * x + y * y);
  const float fade = 1.0f - Smooth(0.7f, 0.9f, r);
  switch (k) {
    case 0:  // a soft round glow
      return std::exp(-r * r * 5.0f) * fade;
    case 1: {  // a four-pointed sparkle with a bright core
      const float rays = std::exp(-std::abs(x) * 14.0f) * std::exp(-std::abs(y) * 2.6f) +
                         std::exp(-std::abs(y) * 14.0f) * std::exp(-std::abs(x) * 2.6f);
      return std::min(1.0f, rays * 0.8f + std::exp(-r * r * 30.0f)) * fade;
    }
    case 2:  // a soft ring
      return std::exp(-std::pow((r - 0.5f) * 7.0f, 2.0f)) * fade;
    default: {  // a wisp of smoke
      const float n = noise.fractal(x * 2.2f + 7, y * 2.2f + 3, 3);
      return std::clamp(std::exp(-r * r * 3.2f) * (0.35f + 0.9f * n), 0.0f, 1.0f) * fade;
    }
  }
}

Image Particles() {
  Image img(4 * kCell, kCell, Color{0, 0, 0, 255});
  const assets::ValueNoise noise(31);
  for (int k = 0; k < 4; ++k)
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        if (!InkBlock(x) || !InkBlock(y)) continue;
        const float px = (x - kCell / 2 + 0.5f) / (kInk / 2.0f), py = (y - kCell / 2 + 0.5f) / (kInk / 2.0f);
        const int v = static_cast<int>(std::lround(255.0f * Pattern(k, px, py, noise)));
        const auto b = static_cast<uint8_t>(v);
        img.at(k * kCell + x, y) = {b, b, b, 255};
      }
  return img;
}

void CheckBlack(const std::filesystem::path& file, const Image& intended) {
  const kit::Image decoded = kit::loadImage(file);
  if (decoded.width != intended.width() || decoded.height != intended.height())
    throw std::runtime_error("the particle picture does not decode");
  for (int y = 0; y < decoded.height; ++y)
    for (int x = 0; x < decoded.width; ++x)
      if ((!InkBlock(x % kCell) || !InkBlock(y)) && (decoded.at(x, y) & 0xFFFFFF) != 0)
        throw std::runtime_error("the particles' black decodes to " + std::to_string(decoded.at(x, y) & 0xFFFFFF) +
                                 " at " + std::to_string(x) + "," + std::to_string(y));
}

}  // namespace

ASSET_GENERATOR(sprites) {
  assets::writeTga(outDir / "ball.tga", Ball());
  const Image particles = Particles();
  assets::writeJpeg(outDir / "Particles.jpg", particles, 100);
  CheckBlack(outDir / "Particles.jpg", particles);
}
