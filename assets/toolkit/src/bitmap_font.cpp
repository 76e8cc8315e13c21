/*
 * Turns a font file into a 16 by 16 grid of equal cells, one for each byte of a code page, with
 * the metrics needed to lay out text. A first pass loads glyphs without rendering to find the
 * widest; that fixes the cell size, so the image can be allocated before the second pass renders
 * and plots the ink. Both passes must load a glyph with the same index and boldness, or the
 * measured cells would not match what is drawn.
 */
#include "assets/bitmap_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <kit/codepage.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace assets {
namespace {

struct Library {
  FT_Library handle = nullptr;
  Library() {
    if (FT_Init_FreeType(&handle)) throw std::runtime_error("FreeType could not start");
  }
  ~Library() { FT_Done_FreeType(handle); }
};

struct Face {
  FT_Face handle = nullptr;
  Face(FT_Library lib, const std::filesystem::path& file) {
    if (FT_New_Face(lib, file.c_str(), 0, &handle)) throw std::runtime_error("cannot open font " + file.string());
  }
  ~Face() { FT_Done_Face(handle); }
};

// Rounds FreeType's 26.6 fixed point, 64 units to a pixel, to the nearest pixel: 100 gives 132 >>
// 6 = 2.
int pixels26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

void drawGlyph(Image& img, const FT_Bitmap& bm, int x, int y, Color color) {
  for (unsigned row = 0; row < bm.rows; ++row)
    for (unsigned col = 0; col < bm.width; ++col) {
      // Rows lie pitch bytes apart, which can be more than the width.
      const uint8_t coverage = bm.buffer[static_cast<long>(row) * bm.pitch + col];
      if (coverage) img.plot(x + static_cast<int>(col), y + static_cast<int>(row), color, Blend::Over, coverage / 255.0f);
    }
}

// Loads a glyph's outline, emboldened when asked, and renders it when `render`.
bool loadGlyph(FT_Face face, FT_UInt index, bool bold, bool render) {
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) return false;
  if (bold) FT_GlyphSlot_Embolden(face->glyph);
  return !render || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

}  // namespace

int FontSheet::textWidth(std::string_view bytes) const {
  int w = 0;
  // Without the cast, bytes from 0x80 up would become negative indexes where char is signed.
  for (char c : bytes) w += glyphs[static_cast<unsigned char>(c)].advance;
  return w;
}

FontSheet renderFontSheet(const std::filesystem::path& ttf, const FontSheetOptions& o) {
  if (o.pixelSize < 4 || o.pixelSize > 256) throw std::invalid_argument("font pixel size must be 4..256");
  if (!kit::isSupportedCodepage(o.codePage) || o.codePage == kit::codepage::Utf8)
    throw std::invalid_argument("font sheets need a byte code page");
  // Declared before the face so that the face is released first; FT_Done_FreeType destroys open
  // faces, and FT_Done_Face must not follow it.
  Library lib;
  Face face(lib.handle, ttf);
  if (FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(o.pixelSize)))
    throw std::runtime_error("font " + ttf.string() + " has no size " + std::to_string(o.pixelSize));

  FontSheet sheet;
  const FT_Size_Metrics& m = face.handle->size->metrics;
  sheet.ascent = pixels26(m.ascender);
  // FreeType counts the descender as negative below the baseline; it is negated here so the cell
  // height can add it.
  sheet.descent = -pixels26(m.descender);
  sheet.lineHeight = pixels26(m.height);

  // First pass: the metrics, to size the cells for the widest glyph.
  std::array<FT_UInt, 256> index{};
  int widest = 1;
  for (int c = 0; c < 256; ++c) {
    const char32_t ch = kit::toUnicode(static_cast<unsigned char>(c), o.codePage);
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) continue;  // control characters have no glyph
    index[c] = FT_Get_Char_Index(face.handle, ch);
    if (!index[c] && ch != ' ') continue;
    if (!loadGlyph(face.handle, index[c], o.bold, false)) continue;
    // The face has one glyph slot, overwritten by the next load, so its values are copied out at
    // once.
    const FT_GlyphSlot g = face.handle->glyph;
    GlyphMetrics& gm = sheet.glyphs[c];
    gm.present = true;
    gm.advance = pixels26(g->advance.x);
    widest = std::max({widest, gm.advance, pixels26(g->metrics.horiBearingX + g->metrics.width)});
  }
  const int extra = std::max(0, o.shadow);
  // With a widest glyph of 12, padding 1 and shadow 2, a cell is 12 + 2 + 2 = 16 wide and the
  // sheet 256.
  sheet.cellWidth = widest + 2 * o.padding + extra;
  sheet.cellHeight = sheet.ascent + sheet.descent + 2 * o.padding + extra;
  sheet.image = Image(sheet.cellWidth * 16, sheet.cellHeight * 16, o.background);

  const Color shadowColor{0, 0, 0, o.color.a};
  for (int c = 0; c < 256; ++c) {
    GlyphMetrics& gm = sheet.glyphs[c];
    if (!gm.present || !loadGlyph(face.handle, index[c], o.bold, true)) continue;
    const FT_GlyphSlot g = face.handle->glyph;
    // Glyphs reaching left of the pen are moved in so that no ink leaves the cell.
    const int x = sheet.cellX(c) + o.padding + std::max(0, g->bitmap_left);
    const int y = sheet.cellY(c) + o.padding + sheet.ascent - g->bitmap_top;
    // The shadow goes down first so that the glyph covers it where they overlap.
    if (o.shadow > 0) drawGlyph(sheet.image, g->bitmap, x + o.shadow, y + o.shadow, shadowColor);
    drawGlyph(sheet.image, g->bitmap, x, y, o.color);
    gm.left = x - sheet.cellX(c);
    gm.top = y - sheet.cellY(c);
    gm.width = static_cast<int>(g->bitmap.width);
    gm.height = static_cast<int>(g->bitmap.rows);
  }
  return sheet;
}

}  // namespace assets
