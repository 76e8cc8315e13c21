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

#include <cstdint>

namespace pd3d {

inline constexpr int fxNone = 0;
inline constexpr int fxBlend = 2;
inline constexpr int fxBlendColor = 258;
inline constexpr int fxAdd = 259;

bool IsKnownEffect(int effect);

// One pixel of a draw: the screen pixel after drawing source (a texture or rectangle pixel)
// with colour (ignored by fxNone and fxBlend) by effect. Unknown effects draw like fxBlend.
uint32_t BlendPixel(uint32_t screen, uint32_t source, uint32_t colour, int effect);

}  // namespace pd3d
