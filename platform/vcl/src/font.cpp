#include "vcl/font.h"

#include <cstdlib>

namespace vcl {

int TFont::PixelHeight() const {
  if (Height != 0) return std::abs(Height);
  return (Size * 96 + 36) / 72;
}

}  // namespace vcl
