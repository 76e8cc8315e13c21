// WAV files from anywhere through tanks' chunk walker, which turns the engine sound to start
// part of the way in: the answer is nothing, or the same file with only its sound data moved.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "scratch_dir.h"
#include "u_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The whole input is the file; its last byte also picks the turn, a little outside 0..1 too.
  if (size < 1) return 0;
  const double fraction = data[size - 1] / 200.0 - 0.1;
  const std::vector<uint8_t> wav(data, data + size);
  const std::vector<uint8_t> turned = tanks::RotatedWave(wav, fraction);
  if (turned.empty()) return 0;
  VSK_FUZZ_CHECK(turned.size() == wav.size());
  VSK_FUZZ_CHECK(std::equal(wav.begin(), wav.begin() + 12, turned.begin()));
  std::vector<uint8_t> a = wav, b = turned;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  VSK_FUZZ_CHECK(a == b);
  return 0;
}
