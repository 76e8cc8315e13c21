#include "vcl/font.h"

#include <cstdlib>

namespace vcl {

int TFont::PixelHeight() const {
  if (Height != 0) return std::abs(Height);
  if (Size < 0) return -Size;  // a negative size is already in pixels
  return (Size * 96 + 36) / 72;
}

}  // namespace vcl
