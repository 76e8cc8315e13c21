// The game window on a real X display (Xvfb): what a flip puts on the screen in each mode,
// read back from the window's renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include <vsk/vsk.h>

#include "services/window.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

tRGBA colour(uint32_t rgb, uint8_t alpha = 255) {
  return vskRGBA(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, alpha);
}

// Quarters of the back buffer: red, green / blue, white (the white one with alpha 0).
void drawQuarters(vskHandle buffer, int w, int h) {
  vskFillRect(buffer, 0, 0, w / 2, h / 2, colour(kRed));
  vskFillRect(buffer, w / 2, 0, w, h / 2, colour(kGreen));
  vskFillRect(buffer, 0, h / 2, w / 2, h, colour(kBlue));
  for (int y = h / 2; y < h; ++y)
    for (int x = w / 2; x < w; ++x)
      vskSetPixelColorA(buffer, x, y, colour(kWhite, 0));
}

struct Screen {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * w + x] & 0xFFFFFF; }
};

Screen readScreen() {
  Screen s;
  SDL_Renderer* renderer = vsk::gameWindow()->renderer();
  SDL_GetRendererOutputSize(renderer, &s.w, &s.h);
  s.pixels.resize(size_t(s.w) * s.h);
  EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s.pixels.data(), s.w * 4), 0);
  return s;
}

// Flips a few times so the window manager's mapping and exposure have settled.
void flipSettled() {
  for (int i = 0; i < 5; ++i) {
    vskFlipWindow();
    SDL_Delay(10);
  }
}

class WindowDisplayTest : public ::testing::Test {
protected:
  void TearDown() override { vskDestroyWindow(); }
};

TEST_F(WindowDisplayTest, OneToOneShowsEveryPixelInPlace) {
  ASSERT_NE(vskCreateWindow(80, 60, 1), nullptr);
  drawQuarters(vskWindowBuffer(), 80, 60);
  flipSettled();
  Screen s = readScreen();
  ASSERT_EQ(s.w, 80);
  ASSERT_EQ(s.h, 60);
  EXPECT_EQ(s.at(0, 0), kRed);
  EXPECT_EQ(s.at(39, 29), kRed);
  EXPECT_EQ(s.at(40, 0), kGreen);
  EXPECT_EQ(s.at(0, 30), kBlue);
  EXPECT_EQ(s.at(79, 59), kWhite);
}

TEST_F(WindowDisplayTest, DoubleSizeRepeatsEachPixel) {
  ASSERT_NE(vskCreateWindow(80, 60, 1 + 4), nullptr);
  drawQuarters(vskWindowBuffer(), 80, 60);
  vskSetPixelColorA(vskWindowBuffer(), 10, 10, colour(kWhite));
  flipSettled();
  Screen s = readScreen();
  ASSERT_EQ(s.w, 160);
  ASSERT_EQ(s.h, 120);
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx)
      EXPECT_EQ(s.at(20 + dx, 20 + dy), kWhite);
  EXPECT_EQ(s.at(19, 20), kRed);
  EXPECT_EQ(s.at(22, 20), kRed);
  EXPECT_EQ(s.at(79, 59), kRed);
  EXPECT_EQ(s.at(80, 59), kGreen);
  EXPECT_EQ(s.at(159, 119), kWhite);
}

TEST_F(WindowDisplayTest, StretchFillsTheClientAreaSharpOrSmooth) {
  for (uint32_t smooth : {0u, 16u}) {
    SCOPED_TRACE(smooth ? "smooth" : "sharp");
    auto* window = static_cast<SDL_Window*>(vskCreateWindow(80, 60, 1 + 8 + smooth));
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 240, 120);
    drawQuarters(vskWindowBuffer(), 80, 60);
    // The X server takes the new size in its own time; flip until the window has it.
    Screen s;
    for (int i = 0; i < 200; ++i) {
      flipSettled();
      s = readScreen();
      if (s.w == 240 && s.h == 120 && s.at(5, 5) == kRed && s.at(234, 114) == kWhite)
        break;
    }
    ASSERT_EQ(s.w, 240);
    ASSERT_EQ(s.h, 120);
    EXPECT_EQ(s.at(5, 5), kRed);
    EXPECT_EQ(s.at(234, 5), kGreen);
    EXPECT_EQ(s.at(5, 114), kBlue);
    EXPECT_EQ(s.at(234, 114), kWhite);
    // At the border between red and green: sharp scaling has one or the other, smooth a mix.
    uint32_t border = s.at(119, 5);
    bool pure = border == kRed || border == kGreen;
    EXPECT_EQ(pure, smooth == 0) << std::hex << border;
    vskDestroyWindow();
  }
}

TEST_F(WindowDisplayTest, EachFlipShowsTheLatestDrawing) {
  ASSERT_NE(vskCreateWindow(40, 30, 0), nullptr);
  for (uint32_t rgb : {kRed, kGreen, kBlue}) {
    vskFillRect(vskWindowBuffer(), 0, 0, 40, 30, colour(rgb));
    vskFlipWindow();
    EXPECT_EQ(readScreen().at(20, 15), rgb);
  }
}

TEST_F(WindowDisplayTest, EveryNewWindowIsOnTheDisplay) {
  // Each window opens its own display connection; one that fails now and then must not leave
  // the host with an invisible window on SDL's offscreen driver.
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("window " + std::to_string(i));
    ASSERT_NE(vskCreateWindow(40, 30, 1), nullptr);
    ASSERT_STRNE(SDL_GetCurrentVideoDriver(), "offscreen");
    vskDestroyWindow();
  }
}

} // namespace
