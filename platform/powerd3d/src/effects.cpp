#include "powerd3d/effects.h"

#include <algorithm>

namespace pd3d {
namespace {

uint32_t channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }
// a * b / 255, rounded.
uint32_t mul(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

uint32_t tinted(uint32_t source, uint32_t colour) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= mul(channel(source, shift), channel(colour, shift)) << shift;
  return out;
}

uint32_t over(uint32_t screen, uint32_t source, uint32_t alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = channel(source, shift), d = channel(screen, shift);
    out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  }
  const uint32_t da = channel(screen, 24);
  return out | ((alpha + mul(da, 255 - alpha)) << 24);
}

uint32_t added(uint32_t screen, uint32_t source, uint32_t alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= std::min<uint32_t>(255, channel(screen, shift) + mul(channel(source, shift), alpha)) << shift;
  return out | (screen & 0xFF000000u);
}

}  // namespace

bool IsKnownEffect(int effect) {
  return effect == fxNone || effect == fxBlend || effect == fxBlendColor || effect == fxAdd;
}

uint32_t BlendPixel(uint32_t screen, uint32_t source, uint32_t colour, int effect) {
  switch (effect) {
    case fxNone: return source;
    case fxBlendColor: {
      const uint32_t s = tinted(source, colour);
      return over(screen, s, channel(s, 24));
    }
    case fxAdd: {
      const uint32_t s = tinted(source, colour);
      return added(screen, s, channel(s, 24));
    }
    default: return over(screen, source, channel(source, 24));
  }
}

}  // namespace pd3d
