// Bitmap fonts: the 256 characters of an 8-bit code page rendered once into glyph buffers whose
// alpha is the coverage; text is mask-drawn glyph by glyph.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/buffer_list.h"

namespace vsk {

class GlyphRenderer;

// The arguments of a Windows CreateFontA that mean something here.
struct FontRequest {
  int height = 0;       // < 0: character height in pixels; > 0: cell height; 0: default
  int weight = 400;     // 100..900; 0 means regular
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 1;      // 204 Russian, 0 ANSI, 1 default (the library's code page)
  bool antialiased = true;
  std::string faceName; // 8-bit, in the code page of charSet
};

struct GlyphExtent {
  int32_t cx = 0, cy = 0;
};

class TVskFont : public TvskObject {
public:
  TVskFont();
  ~TVskFont() override;
  uint16_t GetType() const override { return kTypeFont; }

  // Renders the glyphs; false (and no glyphs) when no font file can be opened.
  bool CreateFont(const FontRequest& request);
  // A font of the default character set renders its glyphs again when the library's code page
  // changed since they were made; false when that fails (the font then draws nothing).
  bool FollowCodePage();

  int width(uint8_t c) const { return fWordsSize[c].cx; }
  int height(uint8_t c) const { return fWordsSize[c].cy; }
  TCustomBuffer* glyph(uint8_t c) const { return Fwords->Item(c); }

  int TextWidth(std::string_view text) const;
  int TextHeight() const { return height(32); }
  // Draws text with its origin at (x, y); maxWidth 0 means no limit.
  bool TextOut(TCustomBuffer* target, int x, int y, std::string_view text, uint32_t colour,
               int maxWidth) const;
  // Flags 1 / 2: right-aligned at / centred on x; 4 / 8: above / centred on y.
  bool TextOutEx(TCustomBuffer* target, int x, int y, std::string_view text, uint32_t colour,
                 int maxWidth, uint32_t flags) const;

  TVskList* Fwords;
  std::array<GlyphExtent, 256> fWordsSize{};

private:
  struct Glyph {
    int width = 0;
    TCustomBuffer* buffer = nullptr; // nullptr: nothing drawn
  };
  // Width of the part of text that TextOut draws within maxWidth.
  int drawnWidth(std::string_view text, int maxWidth) const;
  // Calls visit(glyph) for each character of text until it returns false: a byte each in an
  // 8-bit code page, a UTF-8 sequence each in UTF-8.
  template <class F>
  void forEachGlyph(std::string_view text, F&& visit) const;
  Glyph glyphOf(char32_t ch) const;

  // For UTF-8 text only: the open face, and the characters above Latin-1 rendered so far
  // (their buffers are in Fwords after the 256 codes). Filled while drawing, which the
  // exports do under the object-table lock.
  std::unique_ptr<GlyphRenderer> fRenderer;
  mutable std::map<char32_t, Glyph> fMore;
  FontRequest fRequest;  // what the glyphs were made from
  int fCodePage = 0;     // and in which code page
};

// Every font of the default character set follows a change of the library's code page; the
// caller holds objectTableLock().
void fontsFollowCodePage();

// The Windows code page of a font character set.
int codePageOfCharSet(int charSet);

} // namespace vsk
