#include "core/font.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <kit/codepage.h>
#include <kit/fonts.h>

#include "core/code_page.h"
#include "core/drawing.h"

namespace vsk {

int codePageOfCharSet(int charSet) {
  switch (charSet) {
  case 0: return kit::codepage::Western;    // ANSI_CHARSET
  case 204: return kit::codepage::Cyrillic; // RUSSIAN_CHARSET
  default: return libraryCodePage();
  }
}

namespace {

constexpr int kMaxFontHeight = 1024;

// One rendered character: coverage bytes of a cx x cy cell.
struct GlyphImage {
  int cx = 0, cy = 0;
  std::vector<uint8_t> coverage;
};

struct FaceCloser {
  void operator()(FT_Face f) const { FT_Done_Face(f); }
};
struct LibraryCloser {
  void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};

int ceil26(FT_Pos v) { return int((v + 63) >> 6); }
int round26(FT_Pos v) { return int((v + 32) >> 6); }

void setSize(FT_Face face, int height) {
  if (!FT_IS_SCALABLE(face)) {
    FT_Select_Size(face, 0);
    return;
  }
  FT_Size_RequestRec req{};
  if (height < 0) {
    req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    req.height = FT_Long(-int64_t{height}) * 64;
  } else {
    req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM; // ascender + descender: the cell height
    req.height = FT_Long(height == 0 ? 16 : height) * 64;
  }
  FT_Request_Size(face, &req);
}

// A horizontal band of rows [top, top + thickness) over the whole cell.
void drawBand(GlyphImage& g, int top, int thickness) {
  for (int y = std::max(top, 0); y < std::min(top + thickness, g.cy); ++y)
    std::fill_n(&g.coverage[size_t(y) * g.cx], g.cx, uint8_t(255));
}

// Renders all 256 codes of the request's code page; empty when no face can be opened.
std::vector<GlyphImage> renderGlyphs(const FontRequest& req) {
  int codePage = codePageOfCharSet(req.charSet);
  std::u32string chars(256, U'\0'), cover;
  for (int c = 0; c < 256; ++c) {
    chars[c] = kit::toUnicode(uint8_t(c), codePage);
    if (chars[c] >= 0x20 && (chars[c] < 0x7F || chars[c] > 0x9F))
      cover.push_back(chars[c]);
  }
  std::string family = kit::toUtf8(req.faceName, codePage);
  if (family.empty())
    family = "DejaVu Sans";
  int weight = req.weight <= 0 ? 400 : std::clamp(req.weight, 100, 1000);
  std::string file = kit::findFontFile(family, weight, req.italic, cover);
  if (file.empty())
    return {};

  FT_Library rawLib = nullptr;
  if (FT_Init_FreeType(&rawLib))
    return {};
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> lib(rawLib);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(lib.get(), file.c_str(), 0, &rawFace))
    return {};
  std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
  FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE);
  setSize(face.get(), req.height);

  const FT_Size_Metrics& m = face->size->metrics;
  int ascent = ceil26(m.ascender), descent = ceil26(-m.descender);
  int cellHeight = std::max(1, req.height > 0 ? req.height : ascent + descent);
  if (req.height > 0)
    ascent = std::min(ascent, cellHeight);
  bool embolden = weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  bool slant = req.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  if (slant) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
    FT_Set_Transform(face.get(), &shear, nullptr);
  }

  // Line positions in pixels from the top of the cell.
  double yScale = double(face->size->metrics.y_scale) / 65536.0 / 64.0;
  int lineThickness = std::max(1, int(std::lround(face->underline_thickness * yScale)));
  int underlineTop = ascent - int(std::lround(face->underline_position * yScale)) - lineThickness / 2;
  int strikeTop = ascent - std::max(1, ascent / 3);
  int strikeThickness = lineThickness;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2)); os2 && os2->yStrikeoutSize > 0) {
    strikeThickness = std::max(1, int(std::lround(os2->yStrikeoutSize * yScale)));
    strikeTop = ascent - int(std::lround(os2->yStrikeoutPosition * yScale));
  }

  FT_Int32 loadFlags = req.antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  FT_Render_Mode renderMode = req.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  std::vector<GlyphImage> glyphs(256);
  for (int c = 0; c < 256; ++c) {
    GlyphImage& g = glyphs[c];
    g.cy = cellHeight;
    if (FT_Load_Char(face.get(), chars[c], loadFlags))
      continue;
    FT_GlyphSlot slot = face->glyph;
    if (embolden)
      FT_GlyphSlot_Embolden(slot);
    g.cx = std::max(0, round26(slot->advance.x));
    g.coverage.assign(size_t(g.cx) * g.cy, 0);
    if (FT_Render_Glyph(slot, renderMode) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      int left = slot->bitmap_left, top = ascent - slot->bitmap_top;
      for (int row = 0; row < int(bm.rows); ++row) {
        int y = top + row;
        if (y < 0 || y >= g.cy)
          continue;
        const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
        for (int col = 0; col < int(bm.width); ++col) {
          int x = left + col;
          if (x < 0 || x >= g.cx)
            continue;
          uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
          g.coverage[size_t(y) * g.cx + x] = std::max(g.coverage[size_t(y) * g.cx + x], v);
        }
      }
    }
    if (req.underline)
      drawBand(g, underlineTop, lineThickness);
    if (req.strikeOut)
      drawBand(g, strikeTop, strikeThickness);
  }
  return glyphs;
}

} // namespace

TVskFont::TVskFont() : Fwords(new TVskList) { Fwords->fOwner = this; }

TVskFont::~TVskFont() {
  Fwords->fOwner = nullptr;
  delete Fwords;
}

bool TVskFont::CreateFont(const FontRequest& request) {
  Fwords->Clear(true);
  fWordsSize = {};
  // Glyphs are kept as buffers of at most 65535 pixels a side; far below that, 256 of them
  // would already take gigabytes.
  if (request.height < -kMaxFontHeight || request.height > kMaxFontHeight)
    return false;
  std::vector<GlyphImage> images = renderGlyphs(request);
  if (images.empty())
    return false;
  for (int c = 0; c < 256; ++c) {
    const GlyphImage& g = images[c];
    fWordsSize[c] = {g.cx, g.cy};
    // Codes 0..15 are measured but drawn as nothing.
    bool drawn = c >= 16 && !g.coverage.empty();
    TCustomBuffer* b = makeBuffer(kTypeRowsBuffer, drawn ? uint16_t(g.cx) : 0, drawn ? uint16_t(g.cy) : 0);
    if (!b) {
      Fwords->Clear(true);
      return false;
    }
    for (int y = 0; drawn && y < g.cy; ++y) {
      uint32_t* line = b->GetLine(uint16_t(y));
      for (int x = 0; x < g.cx; ++x) {
        uint32_t v = g.coverage[size_t(y) * g.cx + x];
        line[x] = v << 24 | v << 16 | v << 8 | v; // grey as rendered, alpha = coverage
      }
    }
    Fwords->Add(b);
  }
  return true;
}

int TVskFont::TextWidth(std::string_view text) const {
  int64_t w = 0;
  for (char ch : text)
    w += width(uint8_t(ch));
  return int(std::min<int64_t>(w, INT32_MAX));
}

int TVskFont::drawnWidth(std::string_view text, int maxWidth) const {
  if (maxWidth == 0)
    return TextWidth(text);
  int64_t w = 0;
  for (char ch : text) {
    if (w + width(uint8_t(ch)) > maxWidth)
      break;
    w += width(uint8_t(ch));
  }
  return int(w);
}

bool TVskFont::TextOut(TCustomBuffer* target, int x, int y, std::string_view text, uint32_t colour,
                       int maxWidth) const {
  int64_t pen = x, limit = int64_t{x} + maxWidth;
  for (char ch : text) {
    uint8_t c = uint8_t(ch);
    if (maxWidth != 0 && pen + width(c) > limit)
      break;
    if (pen > INT32_MAX)
      break;
    TCustomBuffer* g = glyph(c);
    if (g && !drawBufferMask(target, g, int(pen), y, colour))
      return false;
    pen += width(c);
  }
  return true;
}

bool TVskFont::TextOutEx(TCustomBuffer* target, int x, int y, std::string_view text, uint32_t colour,
                         int maxWidth, uint32_t flags) const {
  // With a width limit the shift uses the part that is drawn, so clipped text still ends at
  // (or is centred on) x.
  int64_t w = drawnWidth(text, maxWidth), h = TextHeight();
  int64_t ox = x, oy = y;
  if (flags & 1)
    ox -= w;
  else if (flags & 2)
    ox -= w / 2;
  if (flags & 4)
    oy -= h;
  else if (flags & 8)
    oy -= h / 2;
  ox = std::clamp<int64_t>(ox, INT32_MIN, INT32_MAX);
  oy = std::clamp<int64_t>(oy, INT32_MIN, INT32_MAX);
  return TextOut(target, int(ox), int(oy), text, colour, maxWidth);
}

} // namespace vsk
