/*
 * Checks the screen control and its surface: drawing goes to a back surface that reaches the
 * form's picture only through Flip, and CanDraw turns true with Initialize. The form is painted
 * into a bitmap, so the window's pixels can be read directly.
 */
#include <gtest/gtest.h>

#include "dxpack/draw.h"
#include "vcl/form.h"

using namespace dx;

namespace {

TEST(DXDraw, SurfaceIsReadyOnlyAfterInitialize) {
  TDXDraw draw(nullptr);
  draw.SetBounds(0, 0, 512, 512);
  EXPECT_FALSE(draw.CanDraw());
  draw.Surface->Canvas->Rectangle(0, 0, 10, 10);  // harmless before
  draw.Initialize();
  EXPECT_TRUE(draw.CanDraw());
  EXPECT_EQ(draw.Surface->Width(), 512);
  EXPECT_EQ(draw.Surface->Height(), 512);
}

TEST(DXDraw, FlipShowsWhatWasDrawnUntilTheNextFlip) {
  vcl::TForm form;
  form.ClientWidth = 8;
  form.ClientHeight = 4;
  auto* draw = new TDXDraw(&form);
  draw->SetBounds(4, 0, 4, 4);
  draw->Initialize();
  draw->Surface->Fill(0xFF0000);
  draw->Flip();
  draw->Surface->Fill(0x00FF00);  // drawn, not yet flipped
  vcl::TBitmap window;
  form.PaintTo(window);
  EXPECT_EQ(window.PixelAt(5, 1), 0xFFFF0000u);
  // The control starts at x = 4, so x = 3 still shows the form's own face colour.
  EXPECT_EQ(window.PixelAt(3, 1), vcl::ToPixel(vcl::clBtnFace));
  draw->Flip();
  form.PaintTo(window);
  EXPECT_EQ(window.PixelAt(5, 1), 0xFF00FF00u);
  EXPECT_EQ(draw->FlipCount(), 2);
}

TEST(DXDraw, SurfaceCanvasDrawsWithTheSurfacesPixels) {
  TDirectDrawSurface surface(16, 16);
  surface.Fill(0);
  surface.Canvas->Brush.Color = vcl::clLime;
  surface.Canvas->FillRect(vcl::Rect(2, 2, 4, 4));
  surface.Canvas->Release();
  EXPECT_EQ(surface.Bitmap().PixelAt(3, 3), 0xFF00FF00u);
  // Right and bottom edges are exclusive, so the rectangle ends at pixel (3, 3).
  EXPECT_EQ(surface.Bitmap().PixelAt(4, 4), 0xFF000000u);
}

}  // namespace
