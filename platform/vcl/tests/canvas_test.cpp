/*
 * Draws on small bitmaps through their canvas and reads single pixels back to pin down the drawing
 * rules: which edges a shape includes, what pen and brush each affect, where fills stop, and how
 * origin and clip combine. Text is tested by counting lit pixels and by minimum sizes, because the
 * exact glyphs depend on the installed fonts. The last cases check the conversion of font sizes to
 * pixels.
 */
#include <gtest/gtest.h>

#include "vcl/bitmap.h"
#include "vcl/canvas.h"

using namespace vcl;

namespace {

struct CanvasFixture : ::testing::Test {
  TBitmap bmp{16, 16};
  // Refers to the canvas of bmp, so it has to be declared after it.
  TCanvas& c = *bmp.Canvas;
  TColor at(int x, int y) const { return FromPixel(bmp.PixelAt(x, y)); }
  void clear(TColor colour = clBlack) {
    // Leaves the brush solid and in the clearing colour, so tests set their own brush after
    // calling this.
    c.Brush.Style = bsSolid;
    c.Brush.Color = colour;
    c.FillRect(Rect(0, 0, 16, 16));
  }
};

TEST_F(CanvasFixture, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  clear();
  c.Pen.Color = clRed;
  c.Brush.Color = clLime;
  c.Rectangle(2, 2, 6, 6);
  EXPECT_EQ(at(2, 2), clRed);
  EXPECT_EQ(at(5, 5), clRed);  // right and bottom edge are x2-1, y2-1
  EXPECT_EQ(at(6, 6), clBlack);
  EXPECT_EQ(at(3, 3), clLime);
}

TEST_F(CanvasFixture, ClearBrushLeavesTheInside) {
  clear(clBlue);
  c.Brush.Style = bsClear;
  c.Pen.Color = clBlack;
  c.Rectangle(0, 0, 33, 33);  // a grid cell drawn one pixel past the bitmap
  EXPECT_EQ(at(0, 5), clBlack);
  EXPECT_EQ(at(5, 5), clBlue);
}

TEST_F(CanvasFixture, FillRectIgnoresTheBrushStyleAndIsClipped) {
  clear();
  c.Brush.Style = bsClear;
  c.Brush.Color = clRed;
  // Reaches past the bitmap on three sides. Only rows 14 and 15 exist within it, so row 13 must
  // stay black.
  c.FillRect(Rect(-10, 14, 100, 100));
  EXPECT_EQ(at(0, 15), clRed);
  EXPECT_EQ(at(0, 13), clBlack);
}

TEST_F(CanvasFixture, FloodFillStopsAtTheBorderColour) {
  clear(clWhite);
  c.Pen.Color = clBlue;
  c.Brush.Style = bsClear;
  c.Rectangle(4, 4, 12, 12);
  c.Brush.Style = bsSolid;
  c.Brush.Color = clLime;
  // fsBorder spreads over any colour until it meets the one given, so the fill flows round the
  // frame, which covers 4 to 11, and reaches the far corner.
  c.FloodFill(1, 1, clBlue, fsBorder);
  EXPECT_EQ(at(0, 0), clLime);
  EXPECT_EQ(at(15, 15), clLime);
  EXPECT_EQ(at(4, 4), clBlue);
  EXPECT_EQ(at(8, 8), clWhite);  // inside the blue frame
  c.Brush.Color = clRed;
  // fsSurface works the other way: it replaces only connected pixels of the given colour, here the
  // white left inside the frame.
  c.FloodFill(8, 8, clWhite, fsSurface);
  EXPECT_EQ(at(5, 5), clRed);
  EXPECT_EQ(at(0, 0), clLime);
}

TEST_F(CanvasFixture, FloodFillWithTheColourAlreadyThereEnds) {
  clear(clLime);
  c.Brush.Color = clLime;
  c.FloodFill(3, 3, clBlue, fsBorder);  // everything is "not blue" and already lime
  EXPECT_EQ(at(3, 3), clLime);
}

TEST_F(CanvasFixture, LinesLeaveOutTheirEndPoint) {
  clear();
  c.Pen.Color = clWhite;
  c.MoveTo(1, 1);
  c.LineTo(5, 1);
  EXPECT_EQ(at(1, 1), clWhite);
  EXPECT_EQ(at(4, 1), clWhite);
  EXPECT_EQ(at(5, 1), clBlack);
  // The pen still moves to the end point that was left undrawn, so a following LineTo would start
  // by drawing it.
  EXPECT_EQ(c.PenPos(), Point(5, 1));
}

TEST_F(CanvasFixture, DrawLeavesOutTheTransparentColour) {
  clear(clBlue);
  TBitmap patch(2, 1);
  patch.ScanLine(0)[0] = ToPixel(clBlack);
  patch.ScanLine(0)[1] = ToPixel(clRed);
  patch.Transparent = true;
  patch.TransparentColor = clBlack;
  // Black is the transparent colour, so the patch's first pixel leaves the blue at (3, 3) and only
  // its red one lands.
  c.Draw(3, 3, patch);
  EXPECT_EQ(at(3, 3), clBlue);
  EXPECT_EQ(at(4, 3), clRed);
}

TEST_F(CanvasFixture, OriginAndClipPlaceTheDrawing) {
  clear();
  c.SetOrigin(8, 8);
  // The clip is in bitmap coordinates, not shifted by the origin. The fill below moves to 8 to 24
  // and is cut to 8 to 12; a shifted clip would start at 16 and leave nothing to see.
  c.SetClipRect(Rect(8, 8, 12, 12));
  c.Brush.Color = clRed;
  c.FillRect(Rect(0, 0, 16, 16));
  c.ResetClip();
  c.SetOrigin(0, 0);
  EXPECT_EQ(at(8, 8), clRed);
  EXPECT_EQ(at(11, 11), clRed);
  EXPECT_EQ(at(12, 12), clBlack);
  EXPECT_EQ(at(7, 7), clBlack);
}

// Text needs a font from fontconfig; DejaVu at least is always installed.
struct TextCase {
  const char* name;
  std::string text;  // in Windows-1251
};

class CanvasText : public CanvasFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CanvasText, DrawsGlyphsInTheFontColour) {
  TBitmap wide(300, 40);
  TCanvas& t = *wide.Canvas;
  t.Brush.Color = clBlack;
  t.FillRect(Rect(0, 0, 300, 40));
  t.Font.Name = "Comic Sans MS";
  t.Font.Style = fsBold;
  t.Font.Size = 14;
  t.Font.Color = clWhite;
  t.Brush.Style = bsClear;
  t.TextOut(5, 5, GetParam().text);
  int lit = 0;
  // The text is white on black, so one colour byte is enough to tell a lit pixel, and faint edge
  // pixels do not count.
  for (uint32_t p : wide.Pixels()) lit += (p & 0xFF) > 128;
  EXPECT_GT(lit, 40) << GetParam().name;
  EXPECT_GT(t.TextWidth(GetParam().text), 20);
  EXPECT_GE(t.TextHeight(GetParam().text), 16);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CanvasText,
                         ::testing::Values(TextCase{"latin", "Round failed"},
                                           TextCase{"cyrillic", "\xD3\xE4\xE0\xF7\xE8 \xE2 \xE1\xEE\xFE!"}));

TEST_F(CanvasFixture, SolidBrushFillsTheTextCellClearBrushDoesNot) {
  TBitmap wide(200, 40);
  TCanvas& t = *wide.Canvas;
  t.Brush.Color = clBlue;
  t.FillRect(Rect(0, 0, 200, 40));
  t.Font.Size = 12;
  t.Font.Color = clWhite;
  t.Brush.Style = bsSolid;
  t.Brush.Color = clBlack;
  t.TextOut(0, 0, "ii");
  // Pixel (0, 1) lies at the cell's left edge, where the blue background would show through if
  // only the glyphs were drawn.
  EXPECT_EQ(FromPixel(wide.PixelAt(0, 1)), clBlack);  // the cell, not only the glyphs
  t.Brush.Style = bsClear;
  t.TextOut(0, 20, "ii");
  EXPECT_EQ(FromPixel(wide.PixelAt(0, 21)), clBlue);
}

}  // namespace

namespace {

struct FontSizeCase {
  int size, height;
  int pixels;
};

class FontPixels : public ::testing::TestWithParam<FontSizeCase> {};

// Points at 96 dots per inch, or pixels when given as a height or a negative size.
TEST_P(FontPixels, ConvertsToPixelHeight) {
  vcl::TFont f;
  f.Size = GetParam().size;
  f.Height = GetParam().height;
  EXPECT_EQ(f.PixelHeight(), GetParam().pixels);
}

// Size 8 gives (8 * 96 + 36) / 72 = 11, where the 36 rounds to the nearest pixel. A Height other
// than 0 wins over Size whatever its sign, so 8 with -21 gives 21.
INSTANTIATE_TEST_SUITE_P(Cases, FontPixels,
                         ::testing::Values(FontSizeCase{12, 0, 16}, FontSizeCase{14, 0, 19}, FontSizeCase{30, 0, 40},
                                           FontSizeCase{8, 0, 11}, FontSizeCase{8, -21, 21}, FontSizeCase{8, 15, 15},
                                           FontSizeCase{-14, 0, 14}));

}  // namespace
