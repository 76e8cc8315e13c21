/*
 * Computes repeatable value noise. Hashed values in [0, 1) sit on the integer lattice, and at
 * blends the four around a point. fractal sums several octaves of at and divides by the total
 * amplitude, so with a positive persistence the result stays in the same range. Nothing is cached:
 * a result depends on the arguments, seed_ and, where no period is passed, period_.
 */
#include "assets/noise.h"

#include <cmath>

#include "assets/random.h"

namespace assets {
namespace {
float smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
int64_t wrapIndex(int64_t v, int64_t period) {
  if (period <= 0) return v;
  // % keeps the sign of v, so -1 with period 8 gives -1 and needs the period added to become 7.
  v %= period;
  return v < 0 ? v + period : v;
}
}  // namespace

float ValueNoise::lattice(int64_t x, int64_t y, int64_t period, int octave) const {
  const uint64_t h = hashCoords(seed_, wrapIndex(x, period), wrapIndex(y, period), octave);
  // The top 24 bits of the hash fit a float exactly, so the quotient stays below 1.
  return static_cast<float>(h >> 40) / static_cast<float>(1 << 24);
}

float ValueNoise::at(float x, float y, int64_t period, int octave) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  const float a = lattice(ix, iy, period, octave), b = lattice(ix + 1, iy, period, octave);
  const float c = lattice(ix, iy + 1, period, octave), d = lattice(ix + 1, iy + 1, period, octave);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float ValueNoise::at(float x, float y) const { return at(x, y, period_, 0); }

float ValueNoise::fractal(float x, float y, int octaves, float persistence, float lacunarity) const {
  float sum = 0, amplitude = 1, total = 0, frequency = 1;
  for (int o = 0; o < octaves; ++o) {
    // The period grows with the frequency so that octaves repeat over the same span: period 4 at
    // frequency 2 wraps at 8 lattice steps.
    const int64_t period = period_ > 0 ? static_cast<int64_t>(std::lround(period_ * frequency)) : 0;
    sum += amplitude * at(x * frequency, y * frequency, period, o);
    total += amplitude;
    amplitude *= persistence;
    frequency *= lacunarity;
  }
  return total > 0 ? sum / total : 0.0f;
}

}  // namespace assets
