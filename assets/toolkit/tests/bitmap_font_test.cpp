/*
 * Renders a real system font into sheets and checks the glyph metrics against the pixels drawn.
 * The tests need the DejaVu Sans file at the path below. They compare sheets that differ in one
 * option, such as code page or weight, and test relations between glyphs more than exact pixels,
 * so small changes in rasterising do not break them.
 */
#include "assets/bitmap_font.h"

#include <gtest/gtest.h>

using namespace assets;

namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Counts the pixels of one character cell that have any alpha, so faint antialiased edges count as
// ink too.
int inkInCell(const FontSheet& s, int c) {
  int ink = 0;
  for (int y = 0; y < s.cellHeight; ++y)
    for (int x = 0; x < s.cellWidth; ++x) ink += s.image.at(s.cellX(c) + x, s.cellY(c) + y).a > 0;
  return ink;
}
}  // namespace

TEST(BitmapFont, SheetHoldsTheCodePageWithAdvances) {
  const FontSheet s = renderFontSheet(kFont, {.pixelSize = 16, .codePage = 1251});
  // The 256 codes of a code page fill a grid of 16 by 16 cells.
  EXPECT_EQ(s.image.width(), 16 * s.cellWidth);
  EXPECT_EQ(s.image.height(), 16 * s.cellHeight);
  EXPECT_GE(s.cellHeight, 16);
  // At the default padding a cell is two rows taller than ascent plus descent.
  EXPECT_EQ(s.ascent + s.descent + 2, s.cellHeight);

  // The printable ASCII and Cyrillic letters are all there.
  for (int c = 0x21; c < 0x7F; ++c) EXPECT_TRUE(s.glyphs[c].present && inkInCell(s, c) > 0) << c;
  for (int c = 0xC0; c <= 0xFF; ++c) EXPECT_TRUE(s.glyphs[c].present && inkInCell(s, c) > 0) << c;
  // A line feed has no glyph, but its cell still exists and must stay blank.
  EXPECT_FALSE(s.glyphs[0x0A].present);
  EXPECT_EQ(inkInCell(s, 0x0A), 0);
  // A space advances but draws nothing.
  EXPECT_TRUE(s.glyphs[' '].present);
  EXPECT_GT(s.glyphs[' '].advance, 2);
  EXPECT_EQ(inkInCell(s, ' '), 0);
  // Proportional advances.
  EXPECT_GT(s.glyphs['W'].advance, s.glyphs['i'].advance + 4);
  EXPECT_GT(s.glyphs[0xD8].advance, s.glyphs[0xE3].advance);  // Ш wider than г
  for (int c = 0; c < 256; ++c) {
    if (s.glyphs[c].present) {
      // A glyph that crossed the right edge of its cell would show up in the neighbouring
      // character.
      EXPECT_LE(s.glyphs[c].left + s.glyphs[c].width, s.cellWidth) << c;
    }
  }
}

TEST(BitmapFont, CodePagesDifferAboveAscii) {
  const FontSheet cyr = renderFontSheet(kFont, {.pixelSize = 12, .codePage = 1251});
  const FontSheet west = renderFontSheet(kFont, {.pixelSize = 12, .codePage = 1252});
  EXPECT_EQ(cyr.glyphs['A'].advance, west.glyphs['A'].advance);
  // 0xC0 is А in one and À in the other: the same width, but À has its accent above.
  EXPECT_LT(west.glyphs[0xC0].top, cyr.glyphs[0xC0].top);
}

TEST(BitmapFont, BoldIsHeavierAndWider) {
  const FontSheet regular = renderFontSheet(kFont, {.pixelSize = 16});
  const FontSheet bold = renderFontSheet(kFont, {.pixelSize = 16, .bold = true});
  EXPECT_GT(inkInCell(bold, 'H'), inkInCell(regular, 'H'));
  EXPECT_GE(bold.glyphs['H'].advance, regular.glyphs['H'].advance);
  EXPECT_GT(bold.textWidth("Ironveld"), regular.textWidth("Ironveld"));
  // Text width is the plain sum of the advances, with no kerning between the letters.
  EXPECT_EQ(regular.textWidth("ab"), regular.glyphs['a'].advance + regular.glyphs['b'].advance);
}

TEST(BitmapFont, ColourShadowAndErrors) {
  const FontSheet s =
      renderFontSheet(kFont, {.pixelSize = 20, .color = Color{255, 200, 0, 255}, .shadow = 2, .padding = 2});
  bool gold = false, dark = false;
  for (int y = 0; y < s.cellHeight; ++y)
    for (int x = 0; x < s.cellWidth; ++x) {
      const Color c = s.image.at(s.cellX('O') + x, s.cellY('O') + y);
      gold |= c == Color{255, 200, 0, 255};
      // The text colour has red 255, so an opaque pixel with red 0 can only come from the shadow.
      dark |= c.a == 255 && c.r == 0;
    }
  EXPECT_TRUE(gold);
  EXPECT_TRUE(dark);
  EXPECT_THROW(renderFontSheet("/nonexistent.ttf"), std::runtime_error);
  EXPECT_THROW(renderFontSheet(kFont, {.pixelSize = 0}), std::invalid_argument);
  // 65001 is the Windows number for UTF-8, which is not a single-byte page and cannot map onto 256
  // cells.
  EXPECT_THROW(renderFontSheet(kFont, {.codePage = 65001}), std::invalid_argument);
}
