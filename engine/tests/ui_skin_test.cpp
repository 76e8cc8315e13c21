// Colour scaling, the colouring of the skin picture, the nine-slice drawing of a skin state
// and the arrow icons.
#include <SDL.h>

#include <cstring>

#include "ui/skin.h"
#include "ui_test_support.h"

using namespace uitest;
using vsk::ScaleColor;

namespace {

// Takes red first and passes the channels to vskRGBA in its own order, blue first: rgb(200, 100,
// 50) calls vskRGBA(50, 100, 200, 255). Alpha is opaque unless given.
tRGBA rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return vskRGBA(b, g, r, a); }

// Colours and icon size belong to the library's one shared state, so a test that changes them
// would alter what the next one sees. TearDown puts back the system colours and size 16 before the
// base class removes the controls.
class UiSkin : public UiTest {
protected:
  void TearDown() override {
    vsk::SystemColours c = vsk::systemColours();
    vskUiSetColor(c.face, c.text, c.window, c.windowText, c.shadow, c.greyText, c.highlight,
                  c.highlightText);
    vskUiSetIconSize(16);
    UiTest::TearDown();
  }
  // Reads the handle anew at each call, so a call made after vskUiSetColor refers to the picture
  // now in use.
  static vskHandle picture() { return vsk::ui().picture; }
};

TEST_F(UiSkin, TheLibrarysOwnObjectsCannotBeDeletedByHandle) {
  // A lambda and not a stored list, so that the handles are collected after the icon list has been
  // rebuilt at size 8.
  auto ownObjects = [] {
    const vsk::UiState& s = vsk::ui();
    return std::vector<vskHandle>{s.buttonSkin->fHandle, s.boxSkin->fHandle, s.picture, s.icons,
                                  s.font};
  };
  vskUiSetIconSize(8); // a rebuilt icon list is kept the same way
  for (vskHandle object : ownObjects()) {
    SCOPED_TRACE(object);
    // Cleared for each object, so the error 2 expected below must come from this round's two
    // delete calls and not from an earlier handle.
    vskSetLastError(0);
    EXPECT_EQ(vskDeleteObject(object), 0);
    EXPECT_EQ(vskDeleteBuffer(object), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), 2u);
    EXPECT_EQ(vskIsValidHandle(object), VSK_TRUE);
  }
  vskHandle hostList = vskCreateList();
  // The second half of the rule: the list has to refuse the picture, and deleting the list
  // afterwards must leave the picture valid.
  EXPECT_LT(vskListAdd(hostList, vsk::ui().picture), 0) << "nor handed to a host list";
  vskDeleteObject(hostList);
  EXPECT_EQ(vskIsValidHandle(vsk::ui().picture), VSK_TRUE);
}

// The expected values follow the exact binary value of the factor. 0.7 is stored slightly below
// 0.7, so 10 x 0.7 is just under 7 and truncates to 6; a product first rounded to double would be
// 7. 0.8 is stored slightly above, so 255 x 0.8 gives the full 204. 220 x 1.3 is 286 and clamps to
// 255.
TEST(ScaleColor, TruncatesTheExactProductAndClamps) {
  struct Case {
    uint8_t in;
    double factor;
    uint8_t out;
  } cases[] = {
      {240, 0.7, 167}, {100, 1.2, 119}, {220, 1.3, 255}, {200, 0.7, 139},
      {10, 0.7, 6},    {101, 0.9, 90},  {0, 1.3, 0},     {255, 0.8, 204},
      {200, 1.15, 229}, {255, 1.0, 255},
  };
  for (const Case& c : cases) {
    tRGBA scaled = ScaleColor(rgb(c.in, c.in, c.in, 77), c.factor);
    EXPECT_EQ(scaled.r, c.out) << int(c.in) << " x " << c.factor;
    EXPECT_EQ(scaled.g, c.out);
    EXPECT_EQ(scaled.b, c.out);
    EXPECT_EQ(scaled.a, 77) << "alpha is kept";
  }
  // The cases above use the same value in all three channels and can't show a mix-up between them;
  // three different values can.
  tRGBA mixed = ScaleColor(rgb(10, 200, 240), 0.7);
  EXPECT_EQ(mixed.r, 6);
  EXPECT_EQ(mixed.g, 139);
  EXPECT_EQ(mixed.b, 167);
}

TEST_F(UiSkin, ColouringReplacesKeyColoursFromAFreshPicture) {
  tRGBA face = rgb(200, 100, 50), shadow = rgb(1, 2, 3), window = rgb(240, 230, 220);
  tRGBA any = rgb(9, 9, 9);
  // A first, different scheme: the second must not build on it.
  vskUiSetColor(rgb(10, 20, 30), any, rgb(0, 0, 255), any, rgb(0, 255, 0), any, any, any);
  // The first scheme's shadow, pure green, is itself a key colour. If this call recoloured the
  // earlier result, the outline would be taken for the green key and become 0.9 of face, (180, 90,
  // 45), instead of the shadow (1, 2, 3).
  vskUiSetColor(face, any, window, any, shadow, any, any, any);
  SDL_Surface* stored = vsk::loadLibraryBitmap("STDUI");
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->w, 28);
  ASSERT_EQ(stored->h, 14);
  int32_t size[2];
  vskGetBufferSize(picture(), size);
  ASSERT_EQ(size[0], 28);
  ASSERT_EQ(size[1], 14);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 28; ++x) {
      // The stored bitmap has one palette index per pixel. Rows are stepped by pitch, since SDL
      // may pad them beyond the width.
      uint8_t index = static_cast<uint8_t*>(stored->pixels)[y * stored->pitch + x];
      SDL_Color key = stored->format->palette->colors[index];
      uint32_t packed = uint32_t(key.r) << 16 | uint32_t(key.g) << 8 | key.b;
      tRGBA expected = rgb(key.r, key.g, key.b);
      // Red, yellow and green keys are shades of face, the cyan pair shades of window, and black
      // is shadow. The factor applies to each channel alone: with face (200, 100, 50), 0x808000
      // becomes (255, 130, 65), where only red clamps.
      switch (packed) {
      case 0xFF0000: expected = face; break;
      case 0x800000: expected = ScaleColor(face, 1.2); break;
      case 0xFFFF00: expected = ScaleColor(face, 1.15); break;
      case 0x808000: expected = ScaleColor(face, 1.3); break;
      case 0x00FF00: expected = ScaleColor(face, 0.9); break;
      case 0x008000: expected = ScaleColor(face, 0.7); break;
      case 0x000000: expected = shadow; break;
      case 0x00FFFF: expected = window; break;
      case 0x008080: expected = ScaleColor(window, 0.7); break;
      // The comparison below covers all four bytes, so the colour of a transparent pixel counts as
      // well as its alpha.
      case 0xFF00FF: expected.a = 0; break; // magenta stays magenta, transparent
      default: break;                       // grey and silver keep their colours
      }
      ASSERT_EQ(pixel(picture(), x, y), expected.rgba) << x << "," << y;
    }
  // Spot checks of the picture's letters: row 1 of the pressed cell is green (0.7), the grey
  // cell holds silver and grey.
  EXPECT_EQ(pixel(picture(), 15, 1), ScaleColor(face, 0.7).rgba);
  // The loop takes its expectations from the stored bitmap and would follow any change in it;
  // fixed positions with fixed colours would not.
  EXPECT_EQ(pixel(picture(), 22, 1), rgb(192, 192, 192).rgba);
  EXPECT_EQ(pixel(picture(), 23, 2), rgb(128, 128, 128).rgba);
  SDL_FreeSurface(stored);
}

TEST_F(UiSkin, TextColoursKeepTheirAlphaAndHighlightBecomesOpaque) {
  tRGBA text = rgb(100, 200, 50, 0x40), windowText = rgb(1, 2, 3, 0x11);
  tRGBA highlight = rgb(7, 8, 9, 0x22), highlightText = rgb(4, 5, 6, 0x33);
  vskUiSetColor(rgb(1, 1, 1), text, rgb(2, 2, 2), windowText, rgb(3, 3, 3), rgb(4, 4, 4), highlight,
                highlightText);
  const vsk::UiColours& c = vsk::ui().colours;
  EXPECT_EQ(c.text.rgba, text.rgba);
  EXPECT_EQ(c.windowText.rgba, windowText.rgba);
  EXPECT_EQ(c.highlightText.rgba, highlightText.rgba);
  // Of the four colours passed with a partial alpha, this is the one whose alpha is replaced: 0x22
  // becomes 255.
  EXPECT_EQ(c.highlight.rgba, rgb(7, 8, 9, 255).rgba);
  EXPECT_EQ(c.brightText.rgba, rgb(119, 239, 59, 0x40).rgba); // 1.2 is a little less than 1.2
  // The dim colour is text x 0.8, again with the alpha of text: (100, 200, 50) gives (80, 160,
  // 40).
  EXPECT_EQ(c.dimText.rgba, rgb(80, 160, 40, 0x40).rgba);
}

TEST_F(UiSkin, ButtonStateFillsARectangleNineSlice) {
  // Chosen so that the parts can be told apart: face is (200, 180, 160), its 1.2 shade (239, 215,
  // 191) and the shadow (20, 30, 40).
  tRGBA face = rgb(200, 180, 160), shadow = rgb(20, 30, 40);
  tRGBA any = rgb(90, 90, 90);
  vskUiSetColor(face, any, rgb(250, 250, 250), any, shadow, any, any, any);
  vskHandle b = vskCreateRowsBuffer(40, 20);
  vsk::ui().buttonSkin->GetState(0).Draw(b, 0, 0, 40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      // Only the four corner points stay at alpha 0; every other pixel, edge or centre, must be
      // opaque, so a gap between slices would show here.
      bool corner = (x == 0 || x == 39) && (y == 0 || y == 19);
      ASSERT_EQ(vskGetPixelA(b, x, y), corner ? 0u : 255u) << x << "," << y;
    }
  tRGBA bright = ScaleColor(face, 1.2);
  for (int x = 1; x <= 37; ++x)
    EXPECT_EQ(pixel(b, x, 1), bright.rgba) << x;
  // The bright bevel stops one pixel short of the right outline, and the left one likewise short
  // of the bottom at (1, 18). Both end pixels belong to the face.
  EXPECT_EQ(pixel(b, 38, 1), face.rgba);
  for (int x = 1; x <= 38; ++x) {
    EXPECT_EQ(pixel(b, x, 0), shadow.rgba) << x;
    EXPECT_EQ(pixel(b, x, 19), shadow.rgba) << x;
  }
  // The rest of the look: a shadow outline left and right, a bright left bevel, a face centre.
  for (int y = 1; y <= 18; ++y) {
    EXPECT_EQ(pixel(b, 0, y), shadow.rgba) << y;
    EXPECT_EQ(pixel(b, 39, y), shadow.rgba) << y;
  }
  for (int y = 2; y <= 17; ++y)
    EXPECT_EQ(pixel(b, 1, y), bright.rgba) << y;
  EXPECT_EQ(pixel(b, 1, 18), face.rgba);
  for (int y = 2; y <= 18; ++y)
    for (int x = 2; x <= 38; ++x)
      ASSERT_EQ(pixel(b, x, y), face.rgba) << x << "," << y;
  vskDeleteObject(b);
}

TEST_F(UiSkin, StatesDrawnOverPartOfABufferLeaveTheRestAlone) {
  vskHandle b = vskCreateRowsBuffer(30, 30);
  // Alpha 0 everywhere first, so that any opaque pixel afterwards was put there by Draw.
  vskFillRect(b, 0, 0, 30, 30, rgb(1, 2, 3, 0));
  // The last two arguments are the right and bottom edges, exclusive, not a size: this covers x 5
  // to 24 and y 6 to 19.
  vsk::ui().boxSkin->GetState(1).Draw(b, 5, 6, 25, 20);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool inside = x >= 5 && x < 25 && y >= 6 && y < 20;
      bool corner = (x == 5 || x == 24) && (y == 6 || y == 19);
      ASSERT_EQ(vskGetPixelA(b, x, y), inside && !corner ? 255u : 0u) << x << "," << y;
    }
  // Reaching past the buffer's edge is cut off, not written.
  vsk::ui().buttonSkin->GetState(2).Draw(b, 20, 20, 40, 40);
  // The call before crosses the right and bottom edges, this one the left and top: of its 12 by 13
  // pixels only 2 by 3 lie in the buffer.
  vsk::ui().buttonSkin->GetState(2).Draw(b, -10, -10, 2, 3);
  vskDeleteObject(b);
}

TEST_F(UiSkin, IconsRebuildAtSizeEight) {
  EXPECT_EQ(vskUiSetIconSize(8), 1);
  // Read after the size change, because the icons are rebuilt by it.
  vskHandle icons = vsk::ui().icons;
  ASSERT_EQ(vskListCount(icons), 4);
  SDL_Surface* arrows = vsk::loadLibraryBitmap("ARROWS");
  ASSERT_NE(arrows, nullptr);
  auto isBlack = [&](int x, int y) {
    uint8_t i = static_cast<uint8_t*>(arrows->pixels)[y * arrows->pitch + x];
    SDL_Color c = arrows->format->palette->colors[i];
    return c.r == 0 && c.g == 0 && c.b == 0;
  };
  int checkedBlack = 0, checkedClear = 0;
  for (int index = 0; index < 4; ++index) {
    vskHandle icon = VskListGetBuffer(icons, index);
    ASSERT_EQ(vskGetObjectType(icon), 2);
    int32_t size[2];
    vskGetBufferSize(icon, size);
    ASSERT_EQ(size[0], 8);
    ASSERT_EQ(size[1], 8);
    // Cells are laid out two by two and counted in icon pixels, half the scale of the picture.
    // Index 3 starts at (8, 8), which is (16, 16) in the picture.
    int cellX = (index % 2) * 8, cellY = (index / 2) * 8;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The colour is 0 in every pixel, drawn or not; the arrow's shape lies in the alpha alone.
        ASSERT_EQ(vskGetPixelColor(icon, x, y).rgba, 0u);
        // Each icon pixel stands for a 2 by 2 block of the picture: pixel (3, 2) of icon 1 covers
        // columns 22 and 23, rows 4 and 5. Blocks with one to three black pixels lie on a slanted
        // edge and are left unchecked.
        int blacks = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            blacks += isBlack(2 * (cellX + x) + dx, 2 * (cellY + y) + dy);
        if (blacks == 4) {
          EXPECT_EQ(vskGetPixelA(icon, x, y), 255u) << index << ": " << x << "," << y;
          ++checkedBlack;
        } else if (blacks == 0) {
          EXPECT_EQ(vskGetPixelA(icon, x, y), 0u) << index << ": " << x << "," << y;
          ++checkedClear;
        }
      }
  }
  // Since mixed blocks are skipped, these minimums make sure that enough of the 256 blocks were
  // really compared.
  EXPECT_GT(checkedBlack, 20);
  EXPECT_GT(checkedClear, 80);
  SDL_FreeSurface(arrows);
}

TEST_F(UiSkin, ArrowPictureHasTheFourArrows) {
  SDL_Surface* arrows = vsk::loadLibraryBitmap("ARROWS");
  ASSERT_NE(arrows, nullptr);
  ASSERT_EQ(arrows->w, 32);
  ASSERT_EQ(arrows->h, 32);
  auto black = [&](int x, int y) {
    uint8_t i = static_cast<uint8_t*>(arrows->pixels)[y * arrows->pitch + x];
    SDL_Color c = arrows->format->palette->colors[i];
    return c.r == 0 && c.g == 0 && c.b == 0;
  };
  // The up arrow in a 16 by 16 cell: row 4 is black in columns 7 and 8, and each row adds one on
  // both sides until row 10 spans 1 to 14. Row 11 repeats that width; the slope formula would give
  // 0 to 15 there.
  auto upBlack = [](int c, int r) {
    if (r >= 4 && r <= 10)
      return c >= 7 - (r - 4) && c <= 8 + (r - 4);
    return r == 11 && c >= 1 && c <= 14;
  };
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(black(c, r), upBlack(c, r)) << "up " << c << "," << r;
      // The other three arrows reuse the up shape. Down flips the rows; right and left swap row
      // and column, which puts the tip at column 11 for right and column 4 for left.
      EXPECT_EQ(black(c, 16 + r), upBlack(c, 15 - r)) << "down " << c << "," << r;
      EXPECT_EQ(black(16 + c, r), upBlack(r, 15 - c)) << "right " << c << "," << r;
      EXPECT_EQ(black(16 + c, 16 + r), upBlack(r, c)) << "left " << c << "," << r;
    }
  EXPECT_EQ(vsk::loadLibraryBitmap("MAINICON"), nullptr);
  SDL_FreeSurface(arrows);
}

TEST_F(UiSkin, IconSizesOutOfRangeKeepTheIcons) {
  vskUiSetIconSize(8);
  vskHandle icons = vsk::ui().icons;
  // The return value is 1 for a refused size too, so only the unchanged handle and iconSize show
  // that nothing was rebuilt.
  for (int32_t size : {0, -3, 5000}) {
    EXPECT_EQ(vskUiSetIconSize(size), 1);
    EXPECT_EQ(vsk::ui().icons, icons);
    EXPECT_EQ(vsk::ui().iconSize, 8);
  }
}

} // namespace
