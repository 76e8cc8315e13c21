/*
 * Walks the RIFF chunks in order, takes the frame size from the format chunk and rotates the first
 * data chunk inside a copy, so all other bytes stay as they were.
 */
#include "u_wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tanks {

namespace {

uint32_t Little32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Little16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::vector<uint8_t> RotatedWave(const std::vector<uint8_t>& wav, double fraction) {
  if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
    return {};
  size_t blockAlign = 0, at = 12;
  while (at + 8 <= wav.size()) {
    const uint8_t* chunk = wav.data() + at;
    const size_t size = Little32(chunk + 4);
    // The loop condition keeps this subtraction from wrapping below zero.
    if (size > wav.size() - at - 8) return {};
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (Little16(chunk + 8) != 1) return {};  // PCM only
      blockAlign = Little16(chunk + 8 + 12);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A zero here also covers data that comes before any format chunk.
      if (blockAlign == 0 || size < blockAlign) return {};
      const size_t frames = size / blockAlign;
      const double turn = std::clamp(fraction, 0.0, 1.0);
      // The cap matters at fraction 1: of 100 frames, 0.25 starts at 25 and 1 at 99, not 100.
      const size_t start = std::min(frames - 1, static_cast<size_t>(std::floor(turn * static_cast<double>(frames))));
      std::vector<uint8_t> out = wav;
      uint8_t* data = out.data() + at + 8;
      // Bytes after the last whole frame stay in place.
      std::rotate(data, data + start * blockAlign, data + frames * blockAlign);
      return out;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  return {};
}

}  // namespace tanks
