// The device on a form: scenes, the five draws on a small surface, patterns, refusals and
// a device that cannot start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "powerd3d/power_graph.h"
#include "vcl/form.h"
#include "vcl/exception.h"

#include "damaged_gif.h"

namespace pd3d {
namespace {

// Fixture with a started device and one texture. The surface is 16 x 8 inside a 20 x 12 client
// area, so a strip on the right and bottom belongs to the form alone.
class Device : public ::testing::Test {
 protected:
  // The order of these three members matters: graph is built from form and image from graph, and
  // image is destroyed before form.
  vcl::TForm form;
  TPowerGraph* graph = new TPowerGraph(&form);
  TAGFImage image{graph};

  // The sizes are set before Initialize. A failed ASSERT here ends SetUp, and gtest then skips the
  // test body.
  void SetUp() override {
    form.ClientWidth = 20;
    form.ClientHeight = 12;
    graph->Width = 16;
    graph->Height = 8;
    ASSERT_TRUE(graph->Initialize());
    // Four 4 x 4 patterns in a row: red, green, blue, and a half-transparent white.
    std::vector<uint32_t> pixels(16 * 4);
    // Pattern n fills columns 4n to 4n + 3, so x = 13 lies in pattern 3, the one with alpha 0x80.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x)
        pixels[y * 16 + x] = x < 4 ? 0xFFFF0000 : x < 8 ? 0xFF00FF00 : x < 12 ? 0xFF0000FF : 0x80FFFFFF;
    image.LoadFromPixels(pixels, 16, 4, pfA8R8G8B8, 4, 4);
  }
  // Runs one whole frame and returns a reference to the front bitmap, not a copy: read a frame's
  // pixels before calling Show again.
  const vcl::TBitmap& Show(const std::function<void()>& draws) {
    graph->BeginScene();
    draws();
    graph->EndScene();
    graph->Present();
    return graph->Front();
  }
};

TEST_F(Device, PatternsAreNumberedRowByRowAndOutOfRangeIsRefused) {
  EXPECT_EQ(image.PatternCount(), 4);
  const vcl::TBitmap& f = Show([&] {
    EXPECT_TRUE(graph->RenderEffect(image, 0, 0, 0, fxNone));
    EXPECT_TRUE(graph->RenderEffect(image, 4, 0, 2, fxNone));
    // Four patterns make 0 to 3 the valid numbers, so 4 and -1 are the nearest values outside at
    // each end.
    EXPECT_FALSE(graph->RenderEffect(image, 8, 0, 4, fxNone));
    EXPECT_FALSE(graph->RenderEffect(image, 8, 0, -1, fxNone));
  });
  EXPECT_EQ(f.PixelAt(1, 1), 0xFFFF0000u);
  EXPECT_EQ(f.PixelAt(5, 3), 0xFF0000FFu);
  EXPECT_EQ(f.PixelAt(9, 1), 0xFF000000u) << "the refused draw left the black of the scene";
  EXPECT_EQ(f.PixelAt(1, 5), 0xFF000000u);
}

TEST_F(Device, TintedAndBlendedDrawsAtACorner) {
  const vcl::TBitmap& f = Show([&] {
    graph->RenderEffect(image, 0, 0, 1, fxNone);                     // green
    // Alpha 128 of 255 lifts red from 0 to about 128, while green is 255 in both layers and stays
    // there.
    graph->RenderEffect(image, 0, 0, 3, fxBlend);                    // half white over it
    graph->RenderEffectCol(image, 4, 0, 0x80FF0000, 3, fxBlendColor);  // red tint, half of half
    graph->RenderEffect(image, 8, 0, 1, fxNone);
    // Needs the green drawn just before it: 0x00FF00 plus 0xFF0000 gives the yellow checked below.
    graph->RenderEffectCol(image, 8, 0, 0xFFFF0000, 0, fxAdd);       // red added to green
  });
  EXPECT_NEAR(vcl::GetRValue(vcl::FromPixel(f.PixelAt(1, 1))), 128, 1);
  EXPECT_NEAR(vcl::GetGValue(vcl::FromPixel(f.PixelAt(1, 1))), 255, 1);
  EXPECT_NEAR((f.PixelAt(5, 1) >> 16) & 0xFF, 64, 1) << "alpha 128 x 128 / 255 of red on black";
  EXPECT_EQ(f.PixelAt(5, 1) & 0xFFFF, 0u) << "the tint removed green and blue";
  EXPECT_EQ(f.PixelAt(9, 1), 0xFFFFFF00u);
}

TEST_F(Device, RotatedDrawsTurnClockwiseInTwoHundredFiftySixthsAndScale) {
  // A pattern with one red column on its left: a quarter turn clockwise puts it on top.
  std::vector<uint32_t> px(8 * 8, 0xFF000000);
  for (int y = 0; y < 8; ++y) px[y * 8] = px[y * 8 + 1] = 0xFFFF0000;
  TAGFImage bar(graph);
  bar.LoadFromPixels(px, 8, 8, pfA8R8G8B8);
  // Without filtering each pixel takes a single texel, so exact colours can be compared next to
  // the red and black border.
  graph->Antialias = false;
  // Angle 64 of 256 is a quarter turn and scale 256 is full size, centred on (8, 4). The centre of
  // pixel (8, 0) is 3.5 above the middle, which maps back to u = 4 - 3.5 = 0.5, inside the red
  // columns.
  const vcl::TBitmap& f = Show([&] { graph->RotateEffect(bar, 8, 4, 64, 256, 0, fxNone); });
  EXPECT_EQ(f.PixelAt(8, 0), 0xFFFF0000u) << "left edge now at the top";
  EXPECT_EQ(f.PixelAt(4, 4), 0xFF000000u);
  EXPECT_EQ(f.PixelAt(8, 7), 0xFF000000u);
  // Scale 128 halves the 8 x 8 pattern to 4 x 4, covering x 6 to 9 and y 2 to 5. Pixel 6 maps back
  // to u = -1.5 / 0.5 + 4 = 1, still red.
  const vcl::TBitmap& half = Show([&] { graph->RotateEffect(bar, 8, 4, 0, 128, 0, fxNone); });
  EXPECT_EQ(half.PixelAt(6, 4), 0xFFFF0000u) << "half size: the column is at 6..7";
  EXPECT_EQ(half.PixelAt(3, 4), 0xFF000000u) << "nothing drawn outside the 4 x 4";
  EXPECT_EQ(half.PixelAt(10, 4), 0xFF000000u);
}

TEST_F(Device, ScaledDrawsAreFilteredWhenAntialiasIsOn) {
  std::vector<uint32_t> px = {0xFF000000, 0xFFFFFFFF};
  TAGFImage ramp(graph);
  ramp.LoadFromPixels(px, 2, 1, pfX8R8G8B8);
  // Antialias is not set here, so the test relies on it being on from the start. Pixel 8 maps to u
  // = 0.5 / 8 + 1 = 1.0625, which weighs white by 144 / 256 and gives about 143; a single texel
  // would give 255.
  const vcl::TBitmap& f = Show([&] { graph->RotateEffect(ramp, 8, 4, 0, 256 * 8, 0, fxNone); });
  // 16 pixels wide: black on the left, white on the right, grey steps between.
  EXPECT_EQ(f.PixelAt(0, 4) & 0xFF, 0u);
  EXPECT_EQ(f.PixelAt(15, 4) & 0xFF, 255u);
  const int mid = static_cast<int>(f.PixelAt(8, 4) & 0xFF);
  EXPECT_GT(mid, 40);
  EXPECT_LT(mid, 215);
}

TEST_F(Device, RectanglesFillAndOutline) {
  const vcl::TBitmap& f = Show([&] {
    graph->RenderEffect(image, 0, 0, 0, fxNone);
    // Covers x 0 to 5 and y 0 to 4, so (5, 4) is the last outline corner. The opaque outline
    // replaces the red, while the half-transparent fill leaves 255 x 127 / 255 of it.
    EXPECT_TRUE(graph->Rectangle(0, 0, 6, 5, 0xFF00FF00, 0x80000000, fxBlend));
  });
  EXPECT_EQ(f.PixelAt(0, 0), 0xFF00FF00u) << "outline";
  EXPECT_EQ(f.PixelAt(5, 4), 0xFF00FF00u);
  EXPECT_NEAR((f.PixelAt(2, 2) >> 16) & 0xFF, 127, 1) << "red under half black";
  EXPECT_EQ(f.PixelAt(7, 2), 0xFF000000u);
}

TEST_F(Device, NothingIsDrawnOutsideAScene) {
  EXPECT_FALSE(graph->RenderEffect(image, 0, 0, 0, fxNone));
  graph->BeginScene();
  // Coordinates of 1e8 or more are skipped by the rasterizer before they are cast to int, where
  // they would overflow.
  EXPECT_TRUE(graph->RenderEffect(image, 1e12, -1e12, 0, fxAdd)) << "accepted, and drawn nowhere";
  // NaN fails every comparison, so the same range check drops this draw too.
  EXPECT_TRUE(graph->RotateEffect(image, NAN, 0, 0, 256, 0, fxAdd));
  graph->EndScene();
  graph->Present();
  EXPECT_EQ(graph->Front().PixelAt(0, 0), 0xFF000000u);
}

TEST_F(Device, TheSceneShowsOnTheFormWithoutTakingItsClicks) {
  Show([&] { graph->RenderEffect(image, 0, 0, 0, fxNone); });
  int clicks = 0;
  form.OnMouseDown = [&](vcl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
    EXPECT_EQ(sender, &form);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    ++clicks;
  };
  form.DispatchMouseDown(vcl::mbLeft, 0, 2, 3);
  EXPECT_EQ(clicks, 1);
  vcl::TBitmap painted;
  form.Color = vcl::clBlack;
  form.PaintTo(painted);
  EXPECT_EQ(painted.Width(), 20);
  EXPECT_EQ(painted.PixelAt(1, 1), 0xFFFF0000u) << "the surface at the client area's corner";
  // (18, 10) is past the 16 x 8 surface but within the client area, so the form's own colour
  // shows.
  EXPECT_EQ(painted.PixelAt(18, 10) & 0xFFFFFF, 0u) << "the margin keeps the form's black";
}

TEST(DeviceStart, FailsWithoutAFormOrAUsableSizeOrDeviceAndThenDrawsNothing) {
  vcl::TForm form;
  {
    TPowerGraph orphan(nullptr);
    EXPECT_FALSE(orphan.Initialize());
    EXPECT_NE(orphan.Error().find("no form"), std::string::npos);
  }
  auto* graph = new TPowerGraph(&form);
  graph->Width = 0;
  EXPECT_FALSE(graph->Initialize());
  graph->Width = 64;
  // The variable affects the whole process. The check after it is an EXPECT, which carries on
  // after a failure, so unsetenv still runs and later tests can start a device.
  setenv("POWERD3D_DEVICE", "none", 1);
  EXPECT_FALSE(graph->Initialize());
  unsetenv("POWERD3D_DEVICE");
  EXPECT_FALSE(graph->Initialized());
  EXPECT_FALSE(graph->BeginScene());
  TAGFImage image(graph);
  image.LoadFromPixels({0xFFFFFFFF}, 1, 1, pfA8R8G8B8);
  EXPECT_FALSE(graph->RenderEffect(image, 0, 0, 0, fxNone));
  graph->Present();
  EXPECT_EQ(graph->PresentCount(), 0);
  // Earlier failures are not final: the same object starts once the size and the environment allow
  // it.
  EXPECT_TRUE(graph->Initialize());
}

TEST(Textures, LoadInTheirFormatIntoATextureOfTheGivenSize) {
  TAGFImage image(nullptr);
  // A 6 x 2 picture in an 8 x 4 texture with 2 x 2 patterns: 4 columns by 2 rows give 8 patterns,
  // counted over the texture and not the picture.
  image.LoadFromPixels(std::vector<uint32_t>(6 * 2, 0x20808080), 6, 2, pfX8R8G8B8, 2, 2, 8, 4);
  EXPECT_EQ(image.Width(), 8);
  EXPECT_EQ(image.PatternCount(), 8);
  // The X8 format ignores the source alpha 0x20 and stores the pixel as opaque.
  EXPECT_EQ(image.Pixel(5, 1), 0xFF808080u);
  EXPECT_EQ(image.Pixel(7, 3), 0u) << "beyond the picture the texture is empty";
  EXPECT_THROW(image.LoadFromPixels({1, 2}, 2, 1, pfA8R8G8B8, 4, 4), std::exception) << "pattern over the texture";
  EXPECT_EQ(image.Width(), 8) << "a failed load keeps the old texture";
  EXPECT_THROW(image.LoadFromFile("/nonexistent/picture.png", pfA8R8G8B8), std::exception);
}

TEST(Textures, ADamagedGifIsRefusedAndKeepsTheOldTexture) {
  // The process id in the name keeps test processes running at the same time from sharing the
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("pd3d_damaged_" + std::to_string(getpid()) + ".bmp");
  writeDamagedGif(file);
  TAGFImage image(nullptr);
  image.LoadFromPixels(std::vector<uint32_t>(4, 0xFF808080), 2, 2, pfA8R8G8B8);
  EXPECT_THROW(image.LoadFromFile(file, pfA8R8G8B8), vcl::EInvalidGraphic);
  EXPECT_EQ(image.Width(), 2);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace pd3d
