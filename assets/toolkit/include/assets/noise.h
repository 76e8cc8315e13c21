// Smooth lattice (value) noise and its fractal sum, for grass, rock, water, clouds, fire.
#pragma once
#include <cstdint>

namespace assets {

class ValueNoise {
 public:
  // With period > 0 the noise repeats every `period` units in x and y, so textures tile.
  explicit ValueNoise(uint64_t seed, int period = 0) : seed_(seed), period_(period) {}

  // In [0, 1], one lattice cell per unit.
  float at(float x, float y) const;
  // Sum of octaves, each `lacunarity` times finer and `persistence` times weaker; in [0, 1].
  // Tiles as well when the period is set and lacunarity is a whole number.
  float fractal(float x, float y, int octaves, float persistence = 0.5f, float lacunarity = 2.0f) const;

 private:
  float lattice(int64_t x, int64_t y, int64_t period, int octave) const;
  float at(float x, float y, int64_t period, int octave) const;

  uint64_t seed_;
  int period_;
};

}  // namespace assets
