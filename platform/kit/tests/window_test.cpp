// A scaled window under SDL's dummy driver: the picture keeps its size, mouse positions come
// back in its pixels at any window size and in full screen, and the size is remembered.

#include <kit/screenshot.h>
#include <kit/window.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "temp_dir_test.h"

namespace {

// Drives a real kit::Window with events built by hand and checks what it does with them.
// handleEvent rewrites a mouse position in place, from window pixels to game pixels, and returns
// false for an event the program should not get; press() and key() build such events. Size changes
// arrive through SDL's queue instead, so a test calls drain() before it looks at their effect. The
// later tests check the pixels drawn and presented, and the placement file that carries size and
// full screen from one open to the next.
constexpr int kWidth = 682, kHeight = 512;

class ScaledWindowTest : public TempDirTest {
 protected:
  ScaledWindowTest() : TempDirTest("kit_window") {}
  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  // The window goes first, while the video subsystem it lives in is still up, and the folder last,
  // since a placement file of the window may be in it.
  void TearDown() override {
    window_.close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    TempDirTest::TearDown();
  }

  // The override stays in window_ until it is set again, so each call replaces the one before; an
  // empty size overrides nothing.
  void open(std::optional<kit::WindowPlacement> size = {}, bool fullscreen = false) {
    window_.setPlacementOverride(size, fullscreen);
    ASSERT_TRUE(window_.open({.title = "scaled", .width = kWidth, .height = kHeight})) << SDL_GetError();
    drain();
  }
  // Lets the window see its own size changes.
  void drain() {
    SDL_PumpEvents();
    for (SDL_Event e; SDL_PollEvent(&e);) window_.handleEvent(e);
  }

  // A button press as the desktop delivers it, at window position (x, y); the event as the
  // program would get it, or nothing.
  std::optional<SDL_Event> press(int x, int y, bool down = true) {
    // The event goes straight to handleEvent, not through SDL's queue, and the copy returned holds
    // the position already turned into game pixels.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_.sdl());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    if (!window_.handleEvent(e)) return std::nullopt;
    return e;
  }
  SDL_Point windowSize() const {
    SDL_Point size{};
    SDL_GetWindowSize(window_.sdl(), &size.x, &size.y);
    return size;
  }
  // The modifiers travel in the event itself; SDL's own keyboard state is not touched.
  SDL_Event key(SDL_Scancode code, uint16_t mods, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window_.sdl());
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mods;
    return e;
  }

  kit::Window window_;
};

TEST_F(ScaledWindowTest, CentreClickReachesTheCentreAtEverySizeAndClicksOnBarsReachNothing) {
  struct Case {
    int w, h;
    SDL_Point bar; // a point on the bars, or {-1, -1} when there are none
  };
  // The bar points follow from where the picture stands: in 1000x600 it starts at x = (1000 - 682)
  // / 2 = 159, so x = 20 is left of it; in 400x350 it is 300 high and starts at y = 25, so y = 5
  // is above it.
  const Case cases[] = {{kWidth, kHeight, {-1, -1}}, {1364, 1024, {-1, -1}}, {1000, 600, {20, 300}},
                        {700, 900, {350, 20}},       {400, 350, {200, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    open(kit::WindowPlacement{c.w, c.h});
    ASSERT_EQ(windowSize().x, c.w);
    auto down = press(c.w / 2, c.h / 2);
    ASSERT_TRUE(down);
    // In a shrunk window one window pixel covers more than one game pixel, so the centre may land
    // one off.
    EXPECT_NEAR(down->button.x, kWidth / 2, 1);
    EXPECT_NEAR(down->button.y, kHeight / 2, 1);
    // Presses and releases are kept in pairs, so that no button is still held when the bars are
    // clicked below: the release there must belong to the swallowed press.
    ASSERT_TRUE(press(c.w / 2, c.h / 2, false)); // its release
    // Corners of the picture reach the corners of the game.
    kit::PictureRect r = window_.pictureRect();
    auto first = press(r.x, r.y);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->button.x, 0);
    EXPECT_EQ(first->button.y, 0);
    // The last pixel must reach the last game pixel even when shrunk. At 400 wide, the centre of
    // window pixel 399 gives 399.5 * 682 / 400 = 681.1, so 681, where its left edge would give
    // 680.
    auto last = press(r.x + r.width - 1, r.y + r.height - 1, false);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->button.x, kWidth - 1);
    EXPECT_EQ(last->button.y, kHeight - 1);
    if (c.bar.x >= 0) {
      EXPECT_FALSE(press(c.bar.x, c.bar.y)) << "a click on the bars";
      EXPECT_FALSE(press(c.bar.x, c.bar.y, false)) << "the release of a click the program never saw";
    }
  }
}

TEST_F(ScaledWindowTest, FullScreenFromAltEnterAndF11MapsTheMouseToo) {
  open();
  SDL_Event altEnter = key(SDL_SCANCODE_RETURN, KMOD_LALT);
  EXPECT_FALSE(window_.handleEvent(altEnter)) << "the toggle is the window's, not the program's";
  // Alt is already up when Enter is released; the release is still withheld, because its press
  // was.
  SDL_Event release = key(SDL_SCANCODE_RETURN, 0, false);
  EXPECT_FALSE(window_.handleEvent(release));
  drain();
  ASSERT_TRUE(window_.fullscreen());
  SDL_Point screen = windowSize();
  SDL_DisplayMode desktop;
  // Full screen takes the desktop's own size rather than switching the display to the picture's.
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  EXPECT_EQ(screen.x, desktop.w);
  EXPECT_EQ(screen.y, desktop.h);
  auto centre = press(screen.x / 2, screen.y / 2);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->button.x, kWidth / 2, 1);
  EXPECT_NEAR(centre->button.y, kHeight / 2, 1);
  kit::PictureRect r = window_.pictureRect();
  // Whether there are bars, and on which sides, depends on the desktop the test runs on.
  if (r.x > 0) {
    EXPECT_FALSE(press(r.x - 1, screen.y / 2));
  }
  if (r.y > 0) {
    EXPECT_FALSE(press(screen.x / 2, r.y - 1));
  }

  SDL_Event f11 = key(SDL_SCANCODE_F11, 0);
  EXPECT_FALSE(window_.handleEvent(f11));
  drain();
  EXPECT_FALSE(window_.fullscreen());
  EXPECT_EQ(windowSize().x, kWidth);
  // A plain Enter is the program's.
  SDL_Event enter = key(SDL_SCANCODE_RETURN, 0);
  EXPECT_TRUE(window_.handleEvent(enter));
  EXPECT_FALSE(window_.fullscreen());
}

// The picture starts at x = 159 here and is not scaled, so x = 5 is held to 0 and y = 100 stays.
// Unlike a click, a move over the bars still reaches the program.
TEST_F(ScaledWindowTest, MovesOverTheBarsStayAtThePicturesEdge) {
  open(kit::WindowPlacement{1000, 512});
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window_.sdl());
  e.motion.x = 5;
  e.motion.y = 100;
  ASSERT_TRUE(window_.handleEvent(e));
  EXPECT_EQ(e.motion.x, 0);
  EXPECT_EQ(e.motion.y, 100);
  // Positions the harness injects are the game's already.
  SDL_Event scripted{};
  scripted.type = SDL_MOUSEMOTION;
  scripted.motion.windowID = e.motion.windowID;
  // This mark alone sets the event apart from the one above: the same x = 5 now comes back
  // unchanged.
  scripted.motion.which = kit::kScriptedMouse;
  scripted.motion.x = 5;
  scripted.motion.y = 100;
  ASSERT_TRUE(window_.handleEvent(scripted));
  EXPECT_EQ(scripted.motion.x, 5);
}

TEST_F(ScaledWindowTest, PictureStaysAtItsSizeInALargerWindow) {
  open(kit::WindowPlacement{1364, 1024});
  window_.clear({10, 20, 30, 255});
  SDL_SetRenderDrawColor(window_.renderer(), 200, 100, 50, 255);
  SDL_Rect corner{kWidth - 10, kHeight - 10, 10, 10};
  SDL_RenderFillRect(window_.renderer(), &corner);
  // The capture is of the game's picture at 682x512, not of the window, which is twice that size.
  kit::Image picture = window_.capture();
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  // Pixels are 0xAARRGGBB: 0A 14 1E is the clear colour 10, 20, 30, and C8 64 32 below is 200,
  // 100, 50.
  EXPECT_EQ(picture.at(0, 0), 0xFF0A141Eu);
  EXPECT_EQ(picture.at(kWidth - 1, kHeight - 1), 0xFFC86432u);
  window_.present();
  // The next frame draws on the picture again, not on the window.
  EXPECT_EQ(SDL_GetRenderTarget(window_.renderer()), window_.target());
  // Presenting leaves the picture's contents in place, so a frame may redraw just a part of it.
  EXPECT_EQ(window_.capture().at(kWidth - 1, kHeight - 1), 0xFFC86432u);
}

// What reaches the window: under the dummy driver the software renderer presents into the
// window's surface, which can be read back.
TEST_F(ScaledWindowTest, PresentScalesThePictureIntoTheWindowWithBars) {
  struct Case {
    int w, h;
    kit::PictureRect at;
  };
  // 1500x1100 fits the picture twice, leaving (1500 - 1364) / 2 = 68 and (1100 - 1024) / 2 = 38 as
  // bars. 600x600 is too narrow for it once, so it shrinks to 600x450 with 75 above and below.
  for (Case c : {Case{1500, 1100, {68, 38, 1364, 1024, true}}, Case{600, 600, {0, 75, 600, 450, false}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    open(kit::WindowPlacement{c.w, c.h});
    if (std::string(SDL_GetCurrentVideoDriver()) != "dummy")
      GTEST_SKIP() << "an OpenGL test of this process switched to the offscreen driver";
    window_.clear({0, 0, 255, 255});
    SDL_SetRenderDrawColor(window_.renderer(), 255, 255, 0, 255);
    SDL_RenderDrawPoint(window_.renderer(), 0, 0); // one yellow game pixel in the corner
    window_.present();
    SDL_Surface* shown = SDL_GetWindowSurface(window_.sdl());
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(shown->w, c.w);
    auto at = [&](int x, int y) {
      // The pitch is in bytes and may be wider than the row; dividing by 4 counts it in 32-bit
      // pixels.
      uint32_t p = static_cast<const uint32_t*>(shown->pixels)[y * (shown->pitch / 4) + x];
      Uint8 r, g, b;
      SDL_GetRGB(p, shown->format, &r, &g, &b);
      return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    };
    const kit::PictureRect& r = c.at;
    EXPECT_EQ(at(c.w / 2, c.h / 2), 0x0000FFu) << "the picture in the middle";
    EXPECT_EQ(at(r.x + r.width - 1, r.y + r.height - 1), 0x0000FFu);
    if (r.x > 0) {
      EXPECT_EQ(at(r.x - 1, c.h / 2), 0u) << "the bar on the left";
    }
    if (r.y > 0) {
      EXPECT_EQ(at(c.w / 2, r.y - 1), 0u) << "the bar on top";
    }
    // Just past the lower right corner. With no bar on the right, x = 600 would be outside the
    // window, so it is held to 599 and the point falls in the bar below.
    EXPECT_EQ(at(std::min(r.x + r.width, c.w - 1), std::min(r.y + r.height, c.h - 1)), 0u);
    // Smooth scaling blends the yellow pixel with its blue neighbours, so exact colours are
    // checked only for whole multiples.
    if (r.wholeMultiple) {
      // Twice the size, pixels kept sharp: the game pixel covers 2 x 2 window pixels.
      EXPECT_EQ(at(r.x, r.y), 0xFFFF00u);
      EXPECT_EQ(at(r.x + 1, r.y + 1), 0xFFFF00u);
      EXPECT_EQ(at(r.x + 2, r.y), 0x0000FFu);
    }
    window_.close();
  }
}

TEST_F(ScaledWindowTest, ASizeThatCannotBeSavedIsSaidAndLeavesNoTemporary) {
  const std::filesystem::path file = dir_ / "window.ini";
  // Every write to /dev/full fails for lack of space, which stands in for a full disk.
  std::filesystem::create_symlink("/dev/full", file);
  std::string error;
  EXPECT_FALSE(kit::saveWindowPlacement(file, {900, 700, false}, &error));
  EXPECT_NE(error.find("window.ini"), std::string::npos) << error;
  // The one entry left is the link made above.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

TEST_F(ScaledWindowTest, SizeAndFullScreenAreRememberedForTheNextStart) {
  // The folder "user" does not exist yet; saving has to create it.
  const std::filesystem::path file = dir_ / "user" / "window.ini";
  window_.setPlacementFile(file);
  open();
  EXPECT_EQ(windowSize().x, kWidth) << "nothing remembered yet: the picture's own size";
  SDL_SetWindowSize(window_.sdl(), 900, 700);
  drain();
  window_.close();
  auto saved = kit::loadWindowPlacement(file);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, 900);
  EXPECT_EQ(saved->height, 700);
  EXPECT_FALSE(saved->fullscreen);

  open();
  EXPECT_EQ(windowSize().x, 900);
  EXPECT_EQ(windowSize().y, 700);
  window_.setFullscreen(true);
  drain();
  window_.close();
  saved = kit::loadWindowPlacement(file);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->fullscreen);
  EXPECT_EQ(saved->width, 900) << "the windowed size, for leaving full screen";

  // The false that open() passes by default does not force a window: the remembered full screen
  // stands.
  open();
  EXPECT_TRUE(window_.fullscreen());
  window_.setFullscreen(false);
  drain();
  EXPECT_EQ(windowSize().x, 900);
  window_.close();

  // The command line wins over what was remembered.
  open(kit::WindowPlacement{800, 600});
  EXPECT_EQ(windowSize().x, 800);
  window_.setFullscreen(true);
  window_.close();
  // Without this the 800x600 from the command line would still win over the file in the next
  // opens.
  window_.setPlacementOverride({}, false);

  // What the player left wins over the program's own wish...
  kit::saveWindowPlacement(file, {700, 500, false});
  // Calls the window directly, because the helper has no way to pass the program's own wish for
  // full screen.
  ASSERT_TRUE(window_.open({.width = kWidth, .height = kHeight, .fullscreen = true}));
  EXPECT_FALSE(window_.fullscreen());
  EXPECT_EQ(windowSize().x, 700);
  window_.close();
  // ...which holds when nothing was left.
  std::filesystem::remove(file);
  ASSERT_TRUE(window_.open({.width = kWidth, .height = kHeight, .fullscreen = true}));
  EXPECT_TRUE(window_.fullscreen());
}

class WindowPlacementFile : public TempDirTest {
 protected:
  WindowPlacementFile() : TempDirTest("kit_placement") {}
};

// Size and full screen are judged apart: a width of -5 loses the size, leaving width 0, but
// fullscreen=1 is still worth returning. With neither usable there is no placement at all.
TEST_F(WindowPlacementFile, SizesOutOfRangeOrGarbageAreIgnored) {
  struct Case {
    const char* text;
    bool usable;
    int width;
    bool fullscreen;
  };
  const Case cases[] = {
      {"[window]\nwidth=800\nheight=600\nfullscreen=0\n", true, 800, false},
      {"[window]\nwidth=abc\nheight=600\n", false, 0, false},
      {"[window]\nwidth=800\nheight=99999\n", false, 0, false},
      {"[window]\nwidth=-5\nheight=600\nfullscreen=1\n", true, 0, true}, // full screen still
      {"\x01\x02 not an ini file", false, 0, false},
  };
  for (const Case& c : cases) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // loaded.
    std::ofstream(dir_ / "window.ini", std::ios::binary) << c.text;
    auto placement = kit::loadWindowPlacement(dir_ / "window.ini");
    ASSERT_EQ(placement.has_value(), c.usable) << c.text;
    if (!placement) continue;
    EXPECT_EQ(placement->width, c.width) << c.text;
    EXPECT_EQ(placement->fullscreen, c.fullscreen) << c.text;
  }
}

TEST(WindowPlacement, BadFilesAndSizesGiveNothing) {
  EXPECT_FALSE(kit::loadWindowPlacement("/nonexistent/window.ini"));
  EXPECT_EQ(kit::parseWindowSize("1280x720")->width, 1280);
  EXPECT_EQ(kit::parseWindowSize("1280X720")->height, 720);
  // The whole text must be two numbers in range around one x: trailing "x1", a letter among the
  // digits, 0 and 99999 are all refused.
  for (const char* bad : {"", "x", "1280", "1280x", "x720", "0x720", "1280x-5", "99999x720", "12a0x720", "1280x720x1"})
    EXPECT_FALSE(kit::parseWindowSize(bad)) << bad;
}

} // namespace
