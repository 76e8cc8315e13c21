#pragma once
// The pixel formats a texture is kept in. Pictures are loaded as 32-bit ARGB and converted:
// without alpha every pixel is opaque; 16-bit 5-6-5 keeps 5, 6 and 5 bits of red, green and
// blue (widened back by repeating the top bits, so black stays 0 and white 255) and no alpha.

#include <cstdint>

namespace pd3d {

enum TPixelFormat { pfA8R8G8B8, pfX8R8G8B8, pfR5G6B5 };

uint32_t ToFormat(uint32_t argb, TPixelFormat format);

}  // namespace pd3d
