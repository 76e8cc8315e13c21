#pragma once
// The one uniform random generator of a program, seeded once: from --seed under the harness
// (so a run repeats exactly), else from the clock. The mapping from the generator to ranges
// is our own, so a seed gives the same numbers with every standard library. Like the games'
// own generators it belongs to the main thread.

#include <cstdint>
#include <random>

namespace kit::random {

void seed(uint32_t value); // also seeds std::rand
// Seeds from the clock and returns the seed used.
uint32_t seedFromClock();
uint32_t currentSeed();

std::mt19937& engine();

uint32_t next();                       // all 32 bits
int integer(int n);                    // [0, n); 0 when n <= 0
int range(int lo, int hi);             // [lo, hi], either order
double real();                         // [0, 1)
double real(double lo, double hi);     // [lo, hi)
bool chance(double probability);       // true with that probability

} // namespace kit::random
