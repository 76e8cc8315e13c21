// Drawing on SDL's software renderer over a plain surface, read back pixel by pixel.

#include <kit/screenshot.h>
#include <kit/texture.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Gives each test a 16 x 16 picture in memory, filled with grey 100. That grey is 0x64, so
// 0xFF646464 in the checks below means that nothing was drawn there.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    clear({100, 100, 100, 255});
  }
  void TearDown() override {
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void clear(SDL_Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
  }
  uint32_t pixel(int x, int y) {
    // Reads the current target back in full on each call, so what has been drawn so far is
    // included.
    kit::Image image = kit::readRendererPixels(renderer_);
    // Alpha is forced to 255 so that the checks compare colour alone. To test alpha itself, read
    // the image directly.
    return image.at(x, y) | 0xFF000000u;
  }
  // A w x h texture of one colour.
  kit::Texture solid(int w, int h, uint32_t argb) { return kit::Texture::fromImage(renderer_, kit::Image(w, h, argb)); }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(RenderTest, BlendModes) {
  struct Case {
    kit::Blend blend;
    uint32_t source;
    uint32_t expected;
  };
  const Case cases[] = {
      {kit::Blend::None, 0x80FF0000, 0xFFFF0000},     // alpha ignored
      {kit::Blend::Normal, 0xFFFF0000, 0xFFFF0000},
      {kit::Blend::Additive, 0xFF402000, 0xFFA48464}, // 100 + 64, 100 + 32, 100 + 0
      {kit::Blend::Additive, 0xFFF0F0F0, 0xFFFFFFFF}, // saturates
      {kit::Blend::Multiply, 0xFF80FF00, 0xFF326400}, // 100 * 128 / 255, 100, 0
  };
  for (const Case& c : cases) {
    clear({100, 100, 100, 255});
    // The 4 x 4 square at (2, 2) covers pixels 2 to 5, so (3, 3) lies inside it and (0, 0)
    // outside.
    kit::draw(renderer_, solid(4, 4, c.source), 2, 2, {.blend = c.blend});
    uint32_t got = pixel(3, 3);
    // The channels are compared one by one with a tolerance of 2, because blending rounds. The
    // multiply case gives 100 * 128 / 255, about 50, which is 0x32.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int(got >> shift & 0xFF), int(c.expected >> shift & 0xFF), 2)
          << "blend " << int(c.blend) << std::hex << " got " << got;
    EXPECT_EQ(pixel(0, 0), 0xFF646464u); // outside untouched
  }
}

TEST_F(RenderTest, AlphaAndColourModulation) {
  kit::Texture white = solid(4, 4, 0xFFFFFFFF);
  kit::draw(renderer_, white, 0, 0, {.alpha = 128});
  EXPECT_NEAR(int(kit::redOf(pixel(1, 1))), 178, 2); // 100 + (255 - 100) / 2
  clear({0, 0, 0, 255});
  // White times the colour gives the colour itself, so each channel shows its own factor.
  kit::draw(renderer_, white, 0, 0, {.color = {255, 0, 128, 255}});
  uint32_t p = pixel(1, 1);
  EXPECT_EQ(kit::redOf(p), 255);
  EXPECT_EQ(kit::greenOf(p), 0);
  EXPECT_NEAR(int(kit::blueOf(p)), 128, 1);
  // A half-transparent texture pixel blends by its own alpha.
  clear({0, 0, 0, 255});
  kit::draw(renderer_, solid(2, 2, 0x80FFFFFF), 0, 0);
  EXPECT_NEAR(int(kit::redOf(pixel(0, 0))), 128, 2);
}

TEST_F(RenderTest, ScalingRotationFlipAndSourceRect) {
  // Left half red, right half blue.
  kit::Image image(4, 2, 0xFFFF0000);
  // Columns 2 and 3 turn blue. The two halves differ, so a flip or a turn can be seen.
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) image.at(x, y) = 0xFF0000FF;
  kit::Texture t = kit::Texture::fromImage(renderer_, image);
  ASSERT_TRUE(t);
  EXPECT_EQ(t.width(), 4);

  // At double size the red half covers columns 0 to 3 and the blue half 4 to 7, so the checks sit
  // on both sides of each edge.
  kit::draw(renderer_, t, 0, 0, {.scaleX = 2, .scaleY = 2}); // 8 x 4
  EXPECT_EQ(pixel(3, 3), 0xFFFF0000u);
  EXPECT_EQ(pixel(4, 3), 0xFF0000FFu);
  EXPECT_EQ(pixel(7, 3), 0xFF0000FFu);
  EXPECT_EQ(pixel(8, 3), 0xFF646464u);
  EXPECT_EQ(pixel(3, 4), 0xFF646464u);

  clear({100, 100, 100, 255});
  kit::draw(renderer_, t, 0, 0, {.flipX = true});
  EXPECT_EQ(pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(pixel(3, 0), 0xFFFF0000u);

  // Rotated 90 degrees clockwise about its centre (4, 4): red on top, blue below.
  clear({100, 100, 100, 255});
  // Unrotated it would cover rows 2 to 5. The quarter turn makes it 4 wide and 8 high, so (4, 1)
  // is painted only if the rotation happened.
  kit::drawStretched(renderer_, t, {0, 2, 8, 4}, {.angleDegrees = 90});
  EXPECT_EQ(pixel(4, 1), 0xFFFF0000u);
  EXPECT_EQ(pixel(4, 6), 0xFF0000FFu);

  clear({100, 100, 100, 255});
  // Only the blue half is taken, 2 pixels wide, so it ends at column 6 and column 7 stays grey.
  kit::draw(renderer_, t, 5, 5, {.source = SDL_Rect{2, 0, 2, 2}});
  EXPECT_EQ(pixel(5, 5), 0xFF0000FFu);
  EXPECT_EQ(pixel(7, 5), 0xFF646464u);
}

TEST_F(RenderTest, RenderTargetsStartTransparentAndDrawBack) {
  kit::Texture target = kit::Texture::target(renderer_, 8, 8);
  ASSERT_TRUE(target);
  {
    // The target is in force while this object lives. The end of the block gives drawing back to
    // the surface, which the null check after it confirms.
    kit::RenderTarget into(renderer_, target);
    ASSERT_TRUE(into.ok());
    kit::fillRect(renderer_, {0, 0, 4, 4}, {0, 255, 0, 255});
    kit::Image inside = kit::readRendererPixels(renderer_);
    // The width is 8 and not 16 because reading back follows the current target.
    ASSERT_EQ(inside.width, 8);
    EXPECT_EQ(inside.at(1, 1), 0xFF00FF00u);
    EXPECT_EQ(kit::alphaOf(inside.at(6, 6)), 0);
  }
  EXPECT_EQ(SDL_GetRenderTarget(renderer_), nullptr);
  kit::draw(renderer_, target, 8, 8);
  // Drawn at (8, 8), so this is the target's pixel (1, 1), and (14, 14) is its transparent pixel
  // (6, 6).
  EXPECT_EQ(pixel(9, 9), 0xFF00FF00u);
  EXPECT_EQ(pixel(14, 14), 0xFF646464u); // the transparent part shows what was there
}

TEST_F(RenderTest, ScreenshotRoundTrip) {
  kit::fillRect(renderer_, {0, 0, 8, 16}, {10, 20, 30, 255});
  // The folder named after the process id does not exist yet, so saving has to create it.
  std::string path = testing::TempDir() + "kit_render_" + std::to_string(getpid()) + "/shot.png";
  ASSERT_TRUE(kit::saveRendererScreenshot(renderer_, path));
  kit::Image back = kit::loadImage(path);
  ASSERT_EQ(back.width, 16);
  // The fill colour 10, 20, 30 is 0A, 14, 1E in hex.
  EXPECT_EQ(back.at(2, 2), 0xFF0A141Eu);
  EXPECT_EQ(back.at(12, 2), 0xFF646464u);
  // A folder cannot be created under /proc, so the save has to report failure. The next check does
  // the same for an image with no pixels.
  EXPECT_FALSE(kit::savePng("/proc/kit/none.png", back));
  EXPECT_FALSE(kit::savePng(path, kit::Image()));
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

} // namespace
