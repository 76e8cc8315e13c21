/*
 * Renders the characters of a code page to coverage cells with FreeType, turns each cell into a
 * pixel buffer, and measures or draws text glyph by glyph. CreateFont drives this: it opens a
 * renderer, renders codes 0 to 255 in order so that a code is also its buffer's place in Fwords,
 * and keeps the renderer for UTF-8 alone. Measuring and drawing share forEachGlyph, which takes
 * glyphs from that table or, for higher characters, through the cache in fMore. Cached buffers
 * belong to Fwords, so the two are emptied together.
 */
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

// The two named sets are tied to fixed code pages; the rest follow the library's setting, so the
// answer for them can change between calls.
int codePageOfCharSet(int charSet) {
  switch (charSet) {
  case 0: return kit::codepage::Western;    // ANSI_CHARSET
  case 204: return kit::codepage::Cyrillic; // RUSSIAN_CHARSET
  default: return libraryCodePage();
  }
}

namespace {

// Applies to either sign of the height: 256 square cells of 1024 pixels a side at 4 bytes a pixel
// come to 1 GiB.
constexpr int kMaxFontHeight = 1024;

// One rendered character: coverage bytes of a cx x cy cell.
struct GlyphImage {
  // Pixel (x, y) is coverage[y * cx + x]. A zero cx goes with empty coverage.
  int cx = 0, cy = 0;
  std::vector<uint8_t> coverage;
};

struct FaceCloser {
  void operator()(FT_Face f) const { FT_Done_Face(f); }
};
struct LibraryCloser {
  void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};

// FreeType's 26.6 units are 64 to the pixel: ceil26(65) is 2, while round26(95) is 1 and
// round26(96) is 2.
int ceil26(FT_Pos v) { return int((v + 63) >> 6); }
int round26(FT_Pos v) { return int((v + 32) >> 6); }

void setSize(FT_Face face, int height) {
  // A face with only fixed bitmap sizes cannot be scaled, so its first size is taken whatever the
  // height.
  if (!FT_IS_SCALABLE(face)) {
    FT_Select_Size(face, 0);
    return;
  }
  FT_Size_RequestRec req{};
  // A negative height sizes the em square, not the cell: -16 requests 16 * 64 = 1024 units. Width
  // stays 0, which makes FreeType scale both directions alike.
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
  // The band is clipped to the cell: top -1 with thickness 3 fills rows 0 and 1.
  for (int y = std::max(top, 0); y < std::min(top + thickness, g.cy); ++y)
    std::fill_n(&g.coverage[size_t(y) * g.cx], g.cx, uint8_t(255));
}

} // namespace

// An open face at the request's size and style, rendering any character into a cell.
class GlyphRenderer {
public:
  // False when no face can be opened.
  bool open(const FontRequest& req, int codePage, const std::u32string& cover);
  // Needs a successful open(). Each call reuses the face's single glyph slot, so the pixels are
  // copied out.
  GlyphImage render(char32_t ch) const;

private:
  // Must stay declared before face_: members are destroyed in reverse order, and the face has to
  // be closed before its library.
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> lib_;
  std::unique_ptr<FT_FaceRec_, FaceCloser> face_;
  FontRequest req_;
  int ascent_ = 0, cellHeight_ = 1;
  bool embolden_ = false;
  int lineThickness_ = 1, underlineTop_ = 0, strikeTop_ = 0, strikeThickness_ = 1;
  FT_Int32 loadFlags_ = 0;
  FT_Render_Mode renderMode_ = FT_RENDER_MODE_NORMAL;
};

bool GlyphRenderer::open(const FontRequest& req, int codePage, const std::u32string& cover) {
  req_ = req;
  std::string family = kit::toUtf8(req.faceName, codePage);
  if (family.empty())
    family = "DejaVu Sans";
  int weight = req.weight <= 0 ? 400 : std::clamp(req.weight, 100, 1000);
  std::string file = kit::findFontFile(family, weight, req.italic, cover);
  if (file.empty())
    return false;

  FT_Library rawLib = nullptr;
  if (FT_Init_FreeType(&rawLib))
    return false;
  lib_.reset(rawLib);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(lib_.get(), file.c_str(), 0, &rawFace))
    return false;
  face_.reset(rawFace);
  FT_Face face = face_.get();
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // Comes before the metrics are read, since they and y_scale describe the size now selected.
  setSize(face, req.height);

  const FT_Size_Metrics& m = face->size->metrics;
  // The descender is negative below the baseline. Both parts round up so no partial row is lost:
  // 912 and -224 units (14.25 and -3.5 pixels) give 15 + 4 = 19 rows.
  int ascent = ceil26(m.ascender), descent = ceil26(-m.descender);
  cellHeight_ = std::max(1, req.height > 0 ? req.height : ascent + descent);
  if (req.height > 0)
    ascent = std::min(ascent, cellHeight_);
  ascent_ = ascent;
  // Weight and slant are synthesised only where the face found lacks them, or a bold or italic
  // face would get the style twice.
  embolden_ = weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  bool slant = req.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  if (slant) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
    FT_Set_Transform(face, &shear, nullptr);
  }

  // Line positions in pixels from the top of the cell.
  double yScale = double(face->size->metrics.y_scale) / 65536.0 / 64.0;
  // yScale is pixels per font unit. At 1/128, a thickness of 100 rounds to 1 and a position of
  // -200 to -2, so with ascent 15 the underline starts at row 17.
  lineThickness_ = std::max(1, int(std::lround(face->underline_thickness * yScale)));
  underlineTop_ = ascent - int(std::lround(face->underline_position * yScale)) - lineThickness_ / 2;
  strikeTop_ = ascent - std::max(1, ascent / 3);
  strikeThickness_ = lineThickness_;
  // The font's own strikeout metrics replace the estimate of a third of the ascent above the
  // baseline; faces without this table keep the estimate.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->yStrikeoutSize > 0) {
    strikeThickness_ = std::max(1, int(std::lround(os2->yStrikeoutSize * yScale)));
    strikeTop_ = ascent - int(std::lround(os2->yStrikeoutPosition * yScale));
  }

  // The load target picks the hinting and has to match the render mode below.
  loadFlags_ = req.antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  renderMode_ = req.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  return true;
}

GlyphImage GlyphRenderer::render(char32_t ch) const {
  GlyphImage g;
  g.cy = cellHeight_;
  FT_Face face = face_.get();
  if (FT_Load_Char(face, ch, loadFlags_))
    return g;
  FT_GlyphSlot slot = face->glyph;
  // Done before the advance is read and the outline is rendered, because emboldening changes both.
  if (embolden_)
    FT_GlyphSlot_Embolden(slot);
  g.cx = std::max(0, round26(slot->advance.x));
  g.coverage.assign(size_t(g.cx) * g.cy, 0);
  if (FT_Render_Glyph(slot, renderMode_) == 0) {
    const FT_Bitmap& bm = slot->bitmap;
    // bitmap_top counts rows up from the baseline: with ascent 15 and bitmap_top 11 the glyph
    // starts at row 4. Parts overhanging the cell are dropped below.
    int left = slot->bitmap_left, top = ascent_ - slot->bitmap_top;
    for (int row = 0; row < int(bm.rows); ++row) {
      int y = top + row;
      if (y < 0 || y >= g.cy)
        continue;
      const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
      for (int col = 0; col < int(bm.width); ++col) {
        int x = left + col;
        if (x < 0 || x >= g.cx)
          continue;
        // One-bit rows hold the leftmost pixel in the highest bit: column 10 is bit 5 of byte 1.
        // The bitmap's own mode is tested, as a face's embedded bitmaps may be one-bit even when
        // antialiasing is requested.
        uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
        g.coverage[size_t(y) * g.cx + x] = std::max(g.coverage[size_t(y) * g.cx + x], v);
      }
    }
  }
  // Bands span the full advance, so the lines of neighbouring characters join up, spaces included.
  if (req_.underline)
    drawBand(g, underlineTop_, lineThickness_);
  if (req_.strikeOut)
    drawBand(g, strikeTop_, strikeThickness_);
  return g;
}

namespace {

// The characters of the 256 codes: those of the code page, or for UTF-8 text ASCII and
// Latin-1 (the bytes above 0x7F only ever stand in a sequence there).
std::u32string codeCharacters(int codePage) {
  std::u32string chars(256, U'\0');
  for (int c = 0; c < 256; ++c)
    chars[c] = codePage == kit::codepage::Utf8 ? char32_t(c) : kit::toUnicode(uint8_t(c), codePage);
  return chars;
}

// A rows buffer of the glyph's coverage (grey as rendered, alpha = coverage), or an empty one
// when it is not drawn.
TCustomBuffer* glyphBuffer(const GlyphImage& g, bool drawn) {
  // An undrawn or zero-width glyph still gets a 0 x 0 buffer, which keeps its place in the list.
  drawn = drawn && !g.coverage.empty();
  TCustomBuffer* b = makeBuffer(kTypeRowsBuffer, drawn ? uint16_t(g.cx) : 0, drawn ? uint16_t(g.cy) : 0);
  for (int y = 0; b && drawn && y < g.cy; ++y) {
    uint32_t* line = b->GetLine(uint16_t(y));
    for (int x = 0; x < g.cx; ++x) {
      // Coverage 0x80 becomes 0x80808080.
      uint32_t v = g.coverage[size_t(y) * g.cx + x];
      line[x] = v << 24 | v << 16 | v << 8 | v;
    }
  }
  return b;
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
  fMore.clear();
  fRenderer.reset();
  // Glyphs are kept as buffers of at most 65535 pixels a side; far below that, 256 of them
  // would already take gigabytes.
  if (request.height < -kMaxFontHeight || request.height > kMaxFontHeight)
    return false;
  const int codePage = codePageOfCharSet(request.charSet);
  // Stored before the face is opened, so after a failed open FollowCodePage can retry the request
  // when the code page changes.
  fRequest = request;
  fCodePage = codePage;
  const std::u32string chars = codeCharacters(codePage);
  // Control characters, U+0000 to U+001F and U+007F to U+009F, are not asked of the font file.
  std::u32string cover;
  for (char32_t ch : chars)
    if (ch >= 0x20 && (ch < 0x7F || ch > 0x9F))
      cover.push_back(ch);
  auto renderer = std::make_unique<GlyphRenderer>();
  if (!renderer->open(request, codePage, cover))
    return false;
  for (int c = 0; c < 256; ++c) {
    const GlyphImage g = renderer->render(chars[c]);
    fWordsSize[c] = {g.cx, g.cy};
    // Codes 0..15 are measured but drawn as nothing.
    TCustomBuffer* b = glyphBuffer(g, c >= 16);
    if (!b) {
      Fwords->Clear(true);
      return false;
    }
    Fwords->Add(b);
  }
  // UTF-8 text may hold any character: those above Latin-1 are rendered when first met.
  if (codePage == kit::codepage::Utf8)
    fRenderer = std::move(renderer);
  return true;
}

bool TVskFont::FollowCodePage() {
  // Code page 0 means no font was made yet. Character sets 0 and 204 have fixed pages and so never
  // render again here.
  if (fCodePage == 0 || codePageOfCharSet(fRequest.charSet) == fCodePage)
    return true;
  const FontRequest request = fRequest; // CreateFont replaces it
  return CreateFont(request);
}

void fontsFollowCodePage() {
  // The table size is read afresh each turn, since rendering registers new buffers and can grow
  // the table.
  for (size_t handle = 1; handle < objectTableSize(); ++handle)
    if (auto* font = lookUpAs<TVskFont>(uint32_t(handle)))
      font->FollowCodePage();
}

TVskFont::Glyph TVskFont::glyphOf(char32_t ch) const {
  if (ch < 256)
    return {width(uint8_t(ch)), glyph(uint8_t(ch))};
  auto found = fMore.find(ch);
  if (found == fMore.end()) {
    const GlyphImage g = fRenderer->render(ch);
    TCustomBuffer* b = glyphBuffer(g, true);
    if (b)
      Fwords->Add(b); // the list owns it like the others
    // A failed buffer is cached too: the character keeps its width, draws nothing and is not
    // rendered again.
    found = fMore.emplace(ch, Glyph{g.cx, b}).first;
  }
  return found->second;
}

template <class F>
void TVskFont::forEachGlyph(std::string_view text, F&& visit) const {
  // A kept renderer is what marks UTF-8 text. Otherwise each byte is a code, cast to unsigned
  // because char may be signed.
  if (!fRenderer) {
    for (char ch : text)
      if (!visit(Glyph{width(uint8_t(ch)), glyph(uint8_t(ch))}))
        return;
    return;
  }
  for (char32_t ch : kit::decodeUtf8(text))
    if (!visit(glyphOf(ch)))
      return;
}

int TVskFont::TextWidth(std::string_view text) const {
  int64_t w = 0;
  forEachGlyph(text, [&](const Glyph& g) { return w += g.width, true; });
  return int(std::min<int64_t>(w, INT32_MAX));
}

int TVskFont::drawnWidth(std::string_view text, int maxWidth) const {
  if (maxWidth == 0)
    return TextWidth(text);
  int64_t w = 0;
  // Must stop at the same glyph as TextOut, or aligned text shifts: three widths of 10 within 25
  // give 20.
  forEachGlyph(text, [&](const Glyph& g) {
    if (w + g.width > maxWidth)
      return false;
    w += g.width;
    return true;
  });
  return int(w);
}

bool TVskFont::TextOut(TCustomBuffer* target, int x, int y, std::string_view text, uint32_t colour,
                       int maxWidth) const {
  int64_t pen = x, limit = int64_t{x} + maxWidth;
  bool ok = true;
  forEachGlyph(text, [&](const Glyph& g) {
    // A glyph that would cross the limit ends the text, even if a narrower one follows. The second
    // test keeps the cast of pen to int in range.
    if ((maxWidth != 0 && pen + g.width > limit) || pen > INT32_MAX)
      return false;
    // A failed draw stops the walk; glyphs drawn before it stay on the target.
    if (g.buffer && !drawBufferMask(target, g.buffer, int(pen), y, colour))
      return ok = false;
    pen += g.width;
    return true;
  });
  return ok;
}

bool TVskFont::TextOutEx(TCustomBuffer* target, int x, int y, std::string_view text, uint32_t colour,
                         int maxWidth, uint32_t flags) const {
  // With a width limit the shift uses the part that is drawn, so clipped text still ends at
  // (or is centred on) x.
  int64_t w = drawnWidth(text, maxWidth), h = TextHeight();
  int64_t ox = x, oy = y;
  // Right wins over centre when both flags are set, as above does over middle. Centring width 25
  // on x 100 starts at 88.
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
