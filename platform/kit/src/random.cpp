/*
 * Keeps one random engine for the whole process, together with the seed it started from, and
 * derives integers, ranges, reals and chances from its 32-bit draws. The first use seeds it from
 * the clock; a later seed restarts the sequence, so equal seeds and equal calls repeat it.
 */
#include <kit/random.h>

#include <chrono>
#include <cstdlib>
#include <utility>

namespace kit::random {
namespace {

struct State {
  uint32_t seed = 0;
  std::mt19937 engine;
  State() { seedFromClockInto(*this); }
  static void seedFromClockInto(State& s) {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    s.seed = static_cast<uint32_t>(ticks ^ (ticks >> 32));
    s.engine.seed(s.seed);
  }
};

State& state() {
  static State s;
  return s;
}

} // namespace

void seed(uint32_t value) {
  state().seed = value;
  state().engine.seed(value);
  std::srand(value); // code that still calls rand() repeats too
}

uint32_t seedFromClock() {
  State::seedFromClockInto(state());
  std::srand(state().seed);
  return state().seed;
}

uint32_t currentSeed() { return state().seed; }
std::mt19937& engine() { return state().engine; }
uint32_t next() { return static_cast<uint32_t>(engine()()); }

int integer(int n) {
  if (n <= 0) return 0;
  // Scales the draw down to 0..n-1 without a modulo: a draw of 0x80000000 with n = 6 gives 3.
  return static_cast<int>((static_cast<uint64_t>(next()) * static_cast<uint64_t>(n)) >> 32);
}

int range(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  // 64 bits hold the full int range, whose 2^32 values would wrap to 0 in 32.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<int64_t>((static_cast<uint64_t>(next()) * span) >> 32));
}

double real() { return next() * (1.0 / 4294967296.0); }
double real(double lo, double hi) { return lo + (hi - lo) * real(); }
bool chance(double probability) { return real() < probability; }

} // namespace kit::random
