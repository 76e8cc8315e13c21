#pragma once
// The drawing effects: how a drawn pixel meets the screen. Colours are 0xAARRGGBB. For the
// pattern draws the source is the texture's pixel, tinted by the drawing colour where the
// effect says so; for rectangles it is the rectangle's colour.
//
//   fxNone        0    the source replaces the screen
//   fxBlend       2    source over screen by the source's alpha
//   fxBlendColor  258  tinted source over screen by source alpha x colour alpha
//   fxAdd         259  tinted source added to the screen in proportion to source alpha x
//                      colour alpha, clamped at 255

#include <algorithm>
#include <cstdint>

namespace pd3d {

inline constexpr int fxNone = 0;
inline constexpr int fxBlend = 2;
inline constexpr int fxBlendColor = 258;
inline constexpr int fxAdd = 259;

bool IsKnownEffect(int effect);

namespace detail {

inline uint32_t channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }
// a * b / 255, rounded.
inline uint32_t mul(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

inline uint32_t tinted(uint32_t source, uint32_t colour) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= mul(channel(source, shift), channel(colour, shift)) << shift;
  return out;
}

inline uint32_t over(uint32_t screen, uint32_t source, uint32_t alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = channel(source, shift), d = channel(screen, shift);
    out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  }
  const uint32_t da = channel(screen, 24);
  return out | ((alpha + mul(da, 255 - alpha)) << 24);
}

inline uint32_t added(uint32_t screen, uint32_t source, uint32_t alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= std::min<uint32_t>(255, channel(screen, shift) + mul(channel(source, shift), alpha)) << shift;
  return out | (screen & 0xFF000000u);
}

}  // namespace detail

// One pixel of a draw: the screen pixel after drawing source (a texture or rectangle pixel)
// with colour (ignored by fxNone and fxBlend) by effect. Unknown effects draw like fxBlend.
[[gnu::always_inline]] inline uint32_t BlendPixel(uint32_t screen, uint32_t source, uint32_t colour, int effect) {
  switch (effect) {
    case fxNone: return source;
    case fxBlendColor: {
      const uint32_t s = detail::tinted(source, colour);
      return detail::over(screen, s, detail::channel(s, 24));
    }
    case fxAdd: {
      const uint32_t s = detail::tinted(source, colour);
      return detail::added(screen, s, detail::channel(s, 24));
    }
    default: return detail::over(screen, source, detail::channel(source, 24));
  }
}



}  // namespace pd3d
