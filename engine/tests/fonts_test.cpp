/*
 * Tests fonts made through vskCreateFont and the text drawn with them: object structure, metrics,
 * glyph pixels, styles, character sets, alignment, width limits and refusals. Drawing is largely
 * checked by comparing two pictures, one made with the feature under test and one drawn plainly
 * with the text or at the position it should equal, so no reference images are needed. The
 * rendered helper supplies those pictures, while glyphOf goes behind the handle to the glyph
 * buffers themselves. Two fonts are shared by the whole suite, so a test that needs another size
 * or style makes its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <vsk/vsk.h>

#include "core/font.h"
#include "core/object.h"
#include "core_test_support.h"

using namespace coretest;

namespace {

constexpr uint32_t kAnsi = 0, kRussian = 204, kNonAntialiased = 3;

// Reorders the arguments of vskCreateFont so that those the tests seldom vary come last with
// defaults. The result is a raw handle, 0 when the font could not be made, and the caller has to
// delete it or hand it to an Owned.
vskHandle makeFont(const char* face, int height, int weight = 400, uint32_t charSet = kAnsi,
                   uint32_t underline = 0, uint32_t strikeOut = 0, uint32_t quality = 0, uint32_t italic = 0) {
  return vskCreateFont(height, 0, 0, 0, weight, italic, underline, strikeOut, charSet, 0, 0, quality, 0, face);
}

// The looked-up pointer is used unchecked, so the handle must name a live font. The buffer belongs
// to that font and must not be used after the font is deleted.
vsk::TCustomBuffer* glyphOf(vskHandle font, uint8_t c) { return vsk::lookUpAs<vsk::TVskFont>(font)->glyph(c); }

// Measures a one-character string. Code 0 would be read as the terminator and measure as empty
// text.
int widthOf(vskHandle font, uint8_t c) {
  char s[2] = {char(c), 0};
  return vskGetTextWidth(font, s);
}

// Text drawn in white onto a fresh opaque black buffer.
std::vector<uint32_t> rendered(vskHandle font, int x, int y, const char* text, int maxWidth = 0,
                               int flags = -1, int w = 200, int h = 80) {
  Owned target(vskCreateRowsBuffer(w, h));
  paint(target, [](int, int) { return 0xFF000000u; });
  // Flags of 0 are a valid case for vskTextOutEx, so a negative value is what selects the plain
  // vskTextOut.
  if (flags < 0)
    EXPECT_EQ(vskTextOut(target, font, x, y, text, colour(0xFFFFFFFFu), maxWidth), VSK_TRUE);
  else
    EXPECT_EQ(vskTextOutEx(target, font, x, y, text, colour(0xFFFFFFFFu), maxWidth, uint32_t(flags)), VSK_TRUE);
  return pixels(target);
}

class Fonts : public testing::Test {
protected:
  // Both fonts are made once for the suite and shared, so no test may delete or alter them.
  static void SetUpTestSuite() {
    sans = makeFont("DejaVu Sans", -16);
    mono = makeFont("DejaVu Sans Mono", -16);
  }
  static void TearDownTestSuite() {
    vskDeleteObject(sans);
    vskDeleteObject(mono);
  }
  // A fatal failure here keeps the test body from running, so the tests can use both handles
  // without checking them again.
  void SetUp() override {
    ASSERT_NE(sans, 0u);
    ASSERT_NE(mono, 0u);
  }
  static vskHandle sans, mono;
};
vskHandle Fonts::sans = 0, Fonts::mono = 0;

TEST_F(Fonts, OneObjectWithAListOf256Glyphs) {
  EXPECT_EQ(vskGetObjectType(sans), 0xF1);
  auto* font = vsk::lookUpAs<vsk::TVskFont>(sans);
  ASSERT_EQ(font->Fwords->Count(), 256);
  EXPECT_EQ(vskGetObjectType(font->Fwords->fHandle), 0xF0);
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(vskGetObjectType(font->Fwords->Item(c)->fHandle), 2);
  // Cleared first, so that the 2 read below can only come from the refused delete.
  vskSetLastError(0);
  EXPECT_EQ(vskDeleteObject(font->Fwords->fHandle), 0) << "the glyph list belongs to the font";
  EXPECT_EQ(vskGetLastError(), 2u);
}

TEST_F(Fonts, DeletingTheFontReleasesEveryHandle) {
  vskHandle font = makeFont("DejaVu Sans", -10);
  ASSERT_NE(font, 0u);
  auto* f = vsk::lookUpAs<vsk::TVskFont>(font);
  // The 257 handles, one list and 256 glyphs, are collected before the delete, because f and its
  // glyphs may not be touched afterwards.
  std::vector<vskHandle> handles{f->Fwords->fHandle};
  for (int c = 0; c < 256; ++c)
    handles.push_back(f->glyph(uint8_t(c))->fHandle);
  EXPECT_EQ(vskDeleteObject(font), 1);
  for (vskHandle h : handles)
    ASSERT_EQ(vskIsValidHandle(h), VSK_FALSE);
}

TEST_F(Fonts, MetricsAndGlyphPixels) {
  int h = vskGetTextHeight(sans, " ");
  EXPECT_GE(h, 16);
  EXPECT_LE(h, 24);
  // Height depends on the font alone: empty text, null and a code above 127 give the same value as
  // a space.
  for (const char* text : {"", "abc", "\xC6", static_cast<const char*>(nullptr)})
    EXPECT_EQ(vskGetTextHeight(sans, text), h);
  EXPECT_EQ(vskGetTextWidth(sans, ""), 0);
  EXPECT_EQ(vskGetTextWidth(sans, nullptr), 0);
  // Widths simply add up, with no kerning between neighbouring characters. The width-limit and
  // alignment tests below rely on this.
  EXPECT_EQ(vskGetTextWidth(sans, "abc"), widthOf(sans, 'a') + widthOf(sans, 'b') + widthOf(sans, 'c'));
  EXPECT_GT(widthOf(sans, 'W'), widthOf(sans, 'i'));
  EXPECT_EQ(widthOf(mono, 'W'), widthOf(mono, 'i'));

  // Glyph buffers: character size, grey as rendered with alpha = coverage.
  vsk::TCustomBuffer* g = glyphOf(sans, 'A');
  EXPECT_EQ(g->fWidth, widthOf(sans, 'A'));
  EXPECT_EQ(g->fHeight, h);
  int full = 0, empty = 0;
  for (int y = 0; y < g->fHeight; ++y)
    for (int x = 0; x < g->fWidth; ++x) {
      tRGBA p = g->GetPixel(uint16_t(x), uint16_t(y));
      ASSERT_EQ(p.a, (p.b + p.g + p.r) / 3);
      ASSERT_TRUE(p.b == p.g && p.g == p.r);
      full += p.a == 255;
      empty += p.a == 0;
    }
  EXPECT_GT(full, 5);
  EXPECT_GT(empty, full);
}

TEST_F(Fonts, PositiveHeightIsTheCellHeight) {
  Owned font(makeFont("DejaVu Sans", 20));
  ASSERT_NE(font, 0u);
  // A positive height is met exactly, whereas the shared fonts, made with -16, are only held to a
  // range of 16 to 24.
  EXPECT_EQ(vskGetTextHeight(font, ""), 20);
  Owned byDefault(makeFont("DejaVu Sans", 0));
  EXPECT_GT(vskGetTextHeight(byDefault, ""), 8);
}

TEST_F(Fonts, LowCodesDrawNothingButAdvance) {
  for (int c = 1; c < 16; ++c) {
    vsk::TCustomBuffer* g = glyphOf(sans, uint8_t(c));
    EXPECT_EQ(g->fWidth, 0);
    EXPECT_EQ(g->fHeight, 0);
  }
  // The glyph buffer has no width, yet the text width is positive, so the advance of these codes
  // is kept apart from their pictures.
  int w1 = widthOf(sans, 1);
  EXPECT_GT(w1, 0);
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, it
  // would be the single character 0x1A.
  EXPECT_EQ(rendered(sans, 10, 5, "\x01" "A"), rendered(sans, 10 + w1, 5, "A"));
}

TEST_F(Fonts, TextIsMaskDrawnInTheColourKeepingTargetAlpha) {
  Owned target(vskCreateRowsBuffer(60, 30));
  paint(target, [](int, int) { return 0x7F000000u; });
  // The colour has an alpha of 0 and still paints at full strength, so coverage comes from the
  // glyph alone and the target keeps its 0x7F.
  EXPECT_EQ(vskTextOut(target, sans, 2, 2, "Hi", colour(0x000000FFu), 0), VSK_TRUE);
  int blue = 0;
  for (uint32_t p : pixels(target)) {
    ASSERT_EQ(p >> 24, 0x7Fu);
    ASSERT_EQ(p & 0x00FFFF00u, 0u) << "only blue is painted";
    blue += (p & 0xFF) == 0xFF;
  }
  EXPECT_GT(blue, 5);
}

TEST_F(Fonts, MaximumWidthStopsBeforeACharacterThatWouldEndPastIt) {
  int w = widthOf(mono, 'a');
  ASSERT_GT(w, 0);
  // With w = 10 the limit is 25: b ends at 20 and fits, c would end at 30 and is left out. A limit
  // of exactly 3 * w still admits c, and w - 1 admits nothing.
  EXPECT_EQ(rendered(mono, 5, 5, "abc", 2 * w + w / 2), rendered(mono, 5, 5, "ab"));
  EXPECT_EQ(rendered(mono, 5, 5, "abc", 3 * w), rendered(mono, 5, 5, "abc"));
  EXPECT_EQ(rendered(mono, 5, 5, "abc", w - 1), rendered(mono, 5, 5, ""));
}

TEST_F(Fonts, AlignmentFlagsShiftTheOrigin) {
  const char* text = "Tex";
  int W = vskGetTextWidth(sans, text), H = vskGetTextHeight(sans, text);
  // Bit 1 aligns right, 2 centres across, 4 aligns to the bottom and 8 centres down. Halves are
  // rounded before negation, so a width of 25 shifts the origin by -12, not -13.
  struct Case {
    int flags, dx, dy;
  } cases[] = {
      {0, 0, 0},      {1, -W, 0},     {2, -(W / 2), 0}, {3, -W, 0}, // 2 ignored under 1
      {4, 0, -H},     {8, 0, -(H / 2)}, {12, 0, -H},                // 8 ignored under 4
      {10, -(W / 2), -(H / 2)},        {5, -W, -H},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rendered(sans, 100, 50, text, 0, c.flags), rendered(sans, 100 + c.dx, 50 + c.dy, text))
        << "flags " << c.flags;
}

TEST_F(Fonts, AlignmentWithAWidthLimitUsesTheDrawnPart) {
  int w = widthOf(mono, 'a');
  // Two of three characters fit: right-aligned, the two end at x.
  EXPECT_EQ(rendered(mono, 100, 20, "abc", 2 * w, 1), rendered(mono, 100 - 2 * w, 20, "ab"));
}

TEST_F(Fonts, StyleArguments) {
  Owned bold(makeFont("DejaVu Sans", -16, 700)), under(makeFont("DejaVu Sans", -16, 400, kAnsi, 1)),
      strike(makeFont("DejaVu Sans", -16, 400, kAnsi, 0, 1)), mono1(makeFont("DejaVu Sans", -16, 400, kAnsi, 0, 0, kNonAntialiased)),
      italic(makeFont("DejaVu Sans", -16, 400, kAnsi, 0, 0, 0, 1));
  ASSERT_TRUE(bold && under && strike && mono1 && italic);
  EXPECT_GT(vskGetTextWidth(bold, "Hello world"), vskGetTextWidth(sans, "Hello world"));

  // A full-width row of coverage in the space glyph: underline and strike-out lines.
  auto fullRows = [](vskHandle font) {
    // A space has no ink of its own, so a fully covered row in its glyph can only be a line added
    // by the style.
    vsk::TCustomBuffer* g = glyphOf(font, ' ');
    std::vector<int> rows;
    for (int y = 0; y < g->fHeight; ++y) {
      // A glyph without width would otherwise count every row as full, since the inner loop never
      // runs.
      bool full = g->fWidth > 0;
      for (int x = 0; x < g->fWidth; ++x)
        full = full && g->GetPixel(uint16_t(x), uint16_t(y)).a == 255;
      if (full)
        rows.push_back(y);
    }
    return rows;
  };
  EXPECT_TRUE(fullRows(sans).empty());
  ASSERT_FALSE(fullRows(under).empty());
  ASSERT_FALSE(fullRows(strike).empty());
  // Rows count downwards, so the topmost underline row must have a greater number than the lowest
  // strike-out row.
  EXPECT_GT(fullRows(under).front(), fullRows(strike).back()) << "underline below the strike-out";

  for (int c = 'A'; c <= 'Z'; ++c) {
    vsk::TCustomBuffer* g = glyphOf(mono1, uint8_t(c));
    for (int y = 0; y < g->fHeight; ++y)
      for (int x = 0; x < g->fWidth; ++x) {
        uint8_t a = g->GetPixel(uint16_t(x), uint16_t(y)).a;
        ASSERT_TRUE(a == 0 || a == 255) << "non-antialiased";
      }
  }
  EXPECT_NE(rendered(italic, 5, 5, "l"), rendered(sans, 5, 5, "l"));
}

TEST_F(Fonts, CharacterSetChoosesTheCodePage) {
  Owned russian(makeFont("DejaVu Sans", -16, 400, kRussian));
  ASSERT_NE(russian, 0u);
  // 0xC6 is Zhe in Windows-1251 and AE in Windows-1252; 'A' is the same in both.
  EXPECT_NE(rendered(russian, 5, 5, "\xC6"), rendered(sans, 5, 5, "\xC6"));
  EXPECT_EQ(rendered(russian, 5, 5, "A"), rendered(sans, 5, 5, "A"));
}

TEST_F(Fonts, UnknownFacesFallBackAndAbsurdSizesAreRefused) {
  Owned fallback(makeFont("No Such Face 12345", -12));
  EXPECT_NE(fallback, 0u);
  EXPECT_GT(vskGetTextWidth(fallback, "abc"), 0);
  Owned nullFace(makeFont(nullptr, -12));
  EXPECT_NE(nullFace, 0u);
  vskSetLastError(0);
  EXPECT_EQ(makeFont("DejaVu Sans", 100000), 0u);
  // INT32_MIN is the one height whose negation does not fit in 32 bits.
  EXPECT_EQ(makeFont("DejaVu Sans", INT32_MIN), 0u);
  EXPECT_EQ(vskGetLastError(), 0u) << "a font that cannot be made sets no error";
}

TEST_F(Fonts, InvalidHandles) {
  Owned target(vskCreateRowsBuffer(10, 10)), fast(vskCreateFastBuffer(target));
  struct Case {
    // In order: no font, no target, a fast buffer as target, a font as target, and a buffer as
    // font.
    vskHandle target, font;
  } cases[] = {{target, 0}, {0, sans}, {fast, sans}, {sans, sans}, {target, target}};
  for (const Case& c : cases) {
    vskSetLastError(0);
    EXPECT_EQ(vskTextOut(c.target, c.font, 0, 0, "a", colour(0), 0), VSK_FALSE);
    EXPECT_EQ(vskTextOutEx(c.target, c.font, 0, 0, "a", colour(0), 0, 10), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), 2u);
  }
  vskSetLastError(0);
  EXPECT_EQ(vskGetTextWidth(target, "a"), -1);
  EXPECT_EQ(vskGetTextHeight(0, "a"), -1);
  EXPECT_EQ(vskGetLastError(), 2u);
  // Null text counts as nothing to draw and succeeds, unlike a bad handle.
  EXPECT_EQ(vskTextOut(target, sans, 0, 0, nullptr, colour(0), 0), VSK_TRUE);
  // Advancing from this x would pass INT32_MAX after a few pixels. The call must still succeed,
  // with the text wholly outside the target.
  EXPECT_EQ(vskTextOut(target, sans, INT32_MAX - 2, INT32_MIN, "abc", colour(0), 0), VSK_TRUE);
}

} // namespace
