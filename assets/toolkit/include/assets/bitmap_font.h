// Bitmap font sheets: the 256 characters of a code page rendered from a TrueType font into a
// 16 x 16 grid of equal cells, with each glyph's advance.
#pragma once
#include <array>
#include <filesystem>
#include <string_view>

#include "assets/image.h"

namespace assets {

struct FontSheetOptions {
  int pixelSize = 16;  // em height in pixels
  int codePage = 1251;  // a byte code page of <kit/codepage.h>: 1251 Cyrillic, 1252 Western
  Color color{255, 255, 255, 255};  // glyphs are this colour with coverage as alpha
  Color background{0, 0, 0, 0};
  bool bold = false;                // emboldened outlines, for faces without a bold file
  int shadow = 0;                   // offset of a dark drop shadow, 0 for none
  int padding = 1;                  // free pixels around each glyph in its cell
};

struct GlyphMetrics {
  int advance = 0;  // pen advance in pixels
  int left = 0;     // ink box inside the cell
  int top = 0;
  int width = 0;
  int height = 0;
  bool present = false;  // the font has this character
};

struct FontSheet {
  Image image;  // 16 columns x 16 rows of cells; character c is in column c % 16, row c / 16
  int cellWidth = 0, cellHeight = 0;
  int ascent = 0, descent = 0;  // baseline is `ascent` pixels below a cell's top (plus padding)
  int lineHeight = 0;
  std::array<GlyphMetrics, 256> glyphs{};

  int cellX(int c) const { return (c % 16) * cellWidth; }
  // Width in pixels of 8-bit text in the sheet's code page.
  int textWidth(std::string_view bytes) const;
  int cellY(int c) const { return (c / 16) * cellHeight; }
};

// Throws std::runtime_error when the font cannot be opened.
FontSheet renderFontSheet(const std::filesystem::path& ttf, const FontSheetOptions& options = {});

}  // namespace assets
