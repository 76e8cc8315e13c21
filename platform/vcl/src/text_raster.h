#pragma once
// Text rasterised into coverage masks by the kit's fonts (the face nearest to the font's name
// that covers the text). Internal to the form library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/font.h"

namespace vcl::detail {

struct TextMask {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width * height, 0..255
};

// utf8 must be UTF-8. Cached: the reference stays valid until the next call.
const TextMask& RenderText(const TFont& font, std::string_view utf8);
// The size of the text's cell: advance width and the font's line height.
int TextWidth(const TFont& font, std::string_view utf8);
int TextHeight(const TFont& font);

// The library's 8-bit text as UTF-8.
std::string ToUtf8(std::string_view text);

}  // namespace vcl::detail
