// A small seeded generator (SplitMix64) so that generated data is the same on every build.
#pragma once
#include <cstdint>

namespace assets {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [lo, hi).
  double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // Uniform integer in [lo, hi] (inclusive); lo when hi < lo.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1));
  }
  bool chance(double p) { return uniform() < p; }
  // Uniform in [-1, 1).
  float bipolar() { return static_cast<float>(uniform() * 2.0 - 1.0); }

 private:
  uint64_t state_;
};

// A stateless hash of coordinates, for lattice noise and per-cell choices.
inline uint64_t hashCoords(uint64_t seed, int64_t x, int64_t y = 0, int64_t z = 0) {
  uint64_t h = seed * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(x) * 0xC2B2AE3D27D4EB4Full;
  h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  h ^= static_cast<uint64_t>(y) * 0x165667B19E3779F9ull;
  h = (h ^ (h >> 29)) * 0x94D049BB133111EBull;
  h ^= static_cast<uint64_t>(z) * 0x27D4EB2F165667C5ull;
  return h ^ (h >> 32);
}

}  // namespace assets
