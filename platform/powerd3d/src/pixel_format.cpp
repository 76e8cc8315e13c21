/*
 * Reduces ARGB pixels to what a format can keep, still stored as 32-bit ARGB.
 */
#include "powerd3d/pixel_format.h"

namespace pd3d {
namespace {

// Works for 5 and 6 bits: 16 in 5 bits becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255.
uint32_t widen(uint32_t value, int bits) { return (value << (8 - bits)) | (value >> (2 * bits - 8)); }

}  // namespace

uint32_t ToFormat(uint32_t argb, TPixelFormat format) {
  switch (format) {
    case pfA8R8G8B8: return argb;
    case pfX8R8G8B8: return argb | 0xFF000000u;
    case pfR5G6B5: {
      const uint32_t r = widen((argb >> 19) & 0x1F, 5);
      const uint32_t g = widen((argb >> 10) & 0x3F, 6);
      const uint32_t b = widen((argb >> 3) & 0x1F, 5);
      return 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  return argb;
}

}  // namespace pd3d
