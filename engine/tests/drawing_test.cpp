/*
 * Runs the drawing exports on small buffers and compares the pixels read back with values worked
 * out by hand, with a position pattern or with the scalar kernels. Most tests paint a source, call
 * one export and check result, pixels and error code; Owned deletes the buffers at the end of the
 * scope. The marker pattern gives each position its own colour, so a pixel taken from the wrong
 * place shows. The last error stays set until it is replaced, so tests clear it before the calls
 * whose error they check. Presentation is tested on a software renderer over a surface in memory,
 * without a window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <random>
#include <vector>

#include <vsk/vsk.h>

#include "core/pixel_kernels.h"
#include "core_test_support.h"

using namespace coretest;

namespace {

// Which target pixels came from which source pixel after a draw of a marker sprite.
struct Mapping {
  // Source pixel (srcX0, srcY0) lands on target pixel (dstX0, dstY0), and w by h pixels follow
  // from there. A width or height of 0 means that nothing was drawn.
  int dstX0, dstY0, srcX0, srcY0, w, h;
};

void expectMapping(vskHandle dst, int tw, int th, const Mapping& m, uint32_t background) {
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      bool inside = x >= m.dstX0 && x < m.dstX0 + m.w && y >= m.dstY0 && y < m.dstY0 + m.h;
      // With the sprite drawn at (-3, -3), srcX0 and srcY0 are 3, so target (0, 0) must hold
      // marker(3, 3) and target (4, 4) marker(7, 7). Pixels outside the mapping must still be
      // background, which catches writes past the clipped area.
      uint32_t expect = inside ? marker(m.srcX0 + x - m.dstX0, m.srcY0 + y - m.dstY0) : background;
      ASSERT_EQ(pixel(dst, x, y), expect) << "pixel " << x << "," << y;
    }
}

TEST(DrawBuffer, ClipsAgainstTheTarget) {
  // The last two places are at the ends of the int range, where adding the sprite's size in 32
  // bits could overflow. They must clip to nothing and still return 1.
  struct Case {
    int x, y;
    Mapping m;
  } cases[] = {
      {-3, -3, {0, 0, 3, 3, 5, 5}}, // 10 x 10 onto 5 x 5: source (3..7, 3..7)
      {0, 0, {0, 0, 0, 0, 5, 5}},
      {2, 1, {2, 1, 0, 0, 3, 4}},
      {5, 5, {0, 0, 0, 0, 0, 0}},   // nothing, still 1
      {-10, 0, {0, 0, 0, 0, 0, 0}},
      {INT32_MAX, INT32_MIN, {0, 0, 0, 0, 0, 0}},
      {INT32_MIN, INT32_MAX, {0, 0, 0, 0, 0, 0}},
  };
  Owned src(vskCreateRowsBuffer(10, 10));
  paint(src, marker);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    Owned dst(vskCreateSolidBuffer(5, 5));
    // A draw keeps the target's alpha, so the background has to be opaque for the result to equal
    // the opaque marker colours.
    fillAll(dst, 0xFF000000u);
    EXPECT_EQ(vskDrawBuffer(dst, src, c.x, c.y), 1);
    expectMapping(dst, 5, 5, c.m, 0xFF000000u);
  }
}

TEST(DrawBufferRect, ClipsAgainstTargetAndSource) {
  struct Case {
    // Right and bottom belong to the rectangle: 0 to 3 is four pixels. In the first case columns
    // 16 to 31 drawn at -4 lose four on the left, which leaves columns 20 to 31, 12 wide. In the
    // fourth case the source begins five pixels into the rectangle, so its pixel 0 lands on target
    // 5.
    int left, top, right, bottom, x, y;
    Mapping m;
  } cases[] = {
      {16, 0, 31, 3, -4, 0, {0, 0, 20, 0, 12, 4}},  // left 16, right 31, x -4: columns 20..31
      {0, 0, 3, 3, 2, 2, {2, 2, 0, 0, 4, 4}},
      {30, 30, 40, 40, 0, 0, {0, 0, 30, 30, 2, 2}}, // reaches past the source: clipped to it
      {-5, -5, 1, 1, 0, 0, {5, 5, 0, 0, 2, 2}},     // starts before the source
      {5, 5, 4, 4, 0, 0, {0, 0, 0, 0, 0, 0}},       // inverted: empty
      // Huge rectangles: source pixel 0 sits where the rectangle's corner would put it.
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, {0, 0, 0, 0, 16, 16}},
      {INT32_MIN + 10, 0, INT32_MAX, 31, INT32_MIN, 0, {0, 0, 10, 0, 16, 16}},
      {INT32_MIN, 0, INT32_MAX, 31, 0, 0, {0, 0, 0, 0, 0, 0}}, // source far right of x
  };
  Owned src(vskCreateRowsBuffer(32, 32));
  paint(src, marker);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "-" << c.right << "," << c.bottom);
    Owned dst(vskCreateRowsBuffer(16, 16));
    fillAll(dst, 0xFF000000u);
    EXPECT_EQ(vskDrawBufferRect(dst, src, c.left, c.top, c.right, c.bottom, c.x, c.y), 1);
    expectMapping(dst, 16, 16, c.m, 0xFF000000u);
  }
}

TEST(DrawBuffer, BlendsAndKeepsTargetAlpha) {
  struct Case {
    // Opaque needs a rule of its own, because 255 * 255 >> 8 is 254 and would darken a full
    // channel by one. In all four cases the target's top byte comes through unchanged.
    uint32_t src, dst, expect;
  } cases[] = {
      {0x80FF0000u, 0x33000000u, 0x337F0000u}, // 128 * 255 >> 8 = 127
      {0x00FFFFFFu, 0x12345678u, 0x12345678u}, // transparent: unchanged
      {0xFFABCDEFu, 0x12345678u, 0x12ABCDEFu}, // opaque: colour copied, alpha kept
      {0xFEFF0000u, 0x00000000u, 0x00FD0000u}, // blend(255, 0, 254) = 253
  };
  for (const Case& c : cases) {
    Owned src(vskCreateRowsBuffer(1, 1)), dst(vskCreateSolidBuffer(1, 1));
    vskSetPixelColorA(src, 0, 0, colour(c.src));
    vskSetPixelColorA(dst, 0, 0, colour(c.dst));
    vskDrawBuffer(dst, src, 0, 0);
    EXPECT_EQ(pixel(dst, 0, 0), c.expect) << std::hex << c.src << " over " << c.dst;
  }
}

TEST(DrawBuffer, WholeBuffersMatchTheScalarRule) {
  // The fixed seed makes each run use the same pictures, so a failure can be repeated.
  std::mt19937 rng(3);
  // A width of 37 is no multiple of 4 or 8, so a kernel that works on groups of pixels has some
  // left over at the end of each row.
  Owned src(vskCreateRowsBuffer(37, 29)), dst(vskCreateSolidBuffer(50, 40));
  // About a third of the pixels are transparent, a third of the rest opaque, and the others have a
  // random alpha, so the special cases and the blend meet within one row.
  paint(src, [&](int, int) { uint32_t a = rng() % 3 == 0 ? 0 : rng() % 3 == 0 ? 255 : rng() & 0xFF; return a << 24 | (rng() & 0xFFFFFF); });
  paint(dst, [&](int, int) { return uint32_t(rng()); });
  // Both pictures are copied before the draw, since the scalar rule needs the target as it was.
  std::vector<uint32_t> before = pixels(dst), s = pixels(src);
  EXPECT_EQ(vskDrawBuffer(dst, src, 7, 5), 1);
  std::vector<uint32_t> after = pixels(dst);
  for (int y = 0; y < 29; ++y) {
    // Row y of the source lands on target row y + 5 from column 7, hence the start at (y + 5) * 50
    // + 7. The scalar kernel then blends into this copy.
    std::vector<uint32_t> row(before.begin() + (y + 5) * 50 + 7, before.begin() + (y + 5) * 50 + 7 + 37);
    vsk::px::scalar::blendSpan(row.data(), &s[y * 37], 37);
    for (int x = 0; x < 37; ++x)
      ASSERT_EQ(after[(y + 5) * 50 + 7 + x], row[x]);
  }
}

TEST(DrawBuffer, OntoItselfReadsThePictureBeforeTheDraw) {
  // Moving two to the right makes source and target overlap. A plain loop from the left would read
  // pixel 2 after it had been overwritten with pixel 0, and pixel 4 would become 0 instead of 2.
  Owned b(vskCreateRowsBuffer(6, 1));
  paint(b, [](int x, int) { return 0xFF000000u | uint32_t(x); });
  EXPECT_EQ(vskDrawBuffer(b, b, 2, 0), 1);
  for (int x = 2; x < 6; ++x)
    EXPECT_EQ(pixel(b, x, 0), 0xFF000000u | uint32_t(x - 2));
}

TEST(DrawBuffer, RefusesInvalidHandles) {
  // The list is a live handle of the wrong kind. It must be refused with the same error as the
  // handle 0, on either side of the draw.
  Owned b(vskCreateRowsBuffer(2, 2)), list(vskCreateList());
  for (auto [t, s] : {std::pair<vskHandle, vskHandle>{0, b}, {b, 0}, {list, b}, {b, list}}) {
    vskSetLastError(0);
    EXPECT_EQ(vskDrawBuffer(t, s, 0, 0), 0);
    EXPECT_EQ(vskDrawBufferRect(t, s, 0, 0, 1, 1, 0, 0), 0);
    EXPECT_EQ(vskDrawBufferMask(t, s, 0, 0, colour(0)), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), 2u);
  }
}

TEST(DrawBufferMask, PaintsTheColourThroughTheSourceAlpha) {
  Owned src(vskCreateRowsBuffer(3, 1)), dst(vskCreateRowsBuffer(3, 1));
  // One pixel for each rule: alpha 0 leaves the target alone, 0x80 blends red to 128 * 255 >> 8 =
  // 127 (0x7F), and 255 gives the full colour. The alpha of the colour passed in is 0 and has no
  // effect.
  uint32_t row[3] = {0x00FFFFFFu, 0x80000000u, 0xFF123456u};
  paint(src, [&](int x, int) { return row[x]; });
  paint(dst, [](int, int) { return 0x40000000u; });
  EXPECT_EQ(vskDrawBufferMask(dst, src, 0, 0, colour(0x00FF0000u)), VSK_TRUE);
  EXPECT_EQ(pixel(dst, 0, 0), 0x40000000u);
  EXPECT_EQ(pixel(dst, 1, 0), 0x407F0000u);
  EXPECT_EQ(pixel(dst, 2, 0), 0x40FF0000u) << "the source colour is not used, target alpha kept";
}

// ---- fills ----------------------------------------------------------------------------------

TEST(FillRect, CornersInAnyOrderHalfOpenAndClipped) {
  struct Case {
    // The corners may come in any order, and the larger coordinate is left out: 0 to 10 fills
    // pixels 0 to 9.
    int x1, y1, x2, y2;
    int fx0, fy0, fx1, fy1; // filled area, half-open; empty when fx0 == fx1
    // False means that no pixel lay in the clipped area. That is no error, so the last error must
    // stay 0.
    vskBool32 result;
  } cases[] = {
      {0, 0, 10, 10, 0, 0, 10, 10, VSK_TRUE},
      {10, 10, 0, 0, 0, 0, 10, 10, VSK_TRUE},
      {10, 0, 0, 10, 0, 0, 10, 10, VSK_TRUE},
      {-5, -5, 3, 2, 0, 0, 3, 2, VSK_TRUE},
      {15, 15, 100, 100, 15, 15, 20, 20, VSK_TRUE},
      {5, 5, 5, 9, 0, 0, 0, 0, VSK_FALSE},   // zero width
      {25, 0, 30, 5, 0, 0, 0, 0, VSK_FALSE}, // outside
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 20, 20, VSK_TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    Owned b(vskCreateRowsBuffer(20, 20));
    vskSetLastError(0);
    EXPECT_EQ(vskFillRect(b, c.x1, c.y1, c.x2, c.y2, colour(0xFF112233u)), c.result);
    EXPECT_EQ(vskGetLastError(), 0u);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        // A new rows buffer reads as 0 throughout, so a pixel outside the area must still be 0.
        bool in = x >= c.fx0 && x < c.fx1 && y >= c.fy0 && y < c.fy1;
        ASSERT_EQ(pixel(b, x, y), in ? 0xFF112233u : 0u) << x << "," << y;
      }
  }
}

TEST(FillRect, AlphaDecidesTheRule) {
  Owned b(vskCreateSolidBuffer(2, 2));
  // The new buffer's alpha is 0, and the blend keeps it.
  fillAll(b, 0x20FFFFFFu); // blends: 32 * 255 >> 8 = 31, alpha kept
  EXPECT_EQ(pixel(b, 0, 0), 0x001F1F1Fu);
  // An opaque fill stores the whole value, alpha included, unlike an opaque draw, which keeps the
  // target's alpha.
  fillAll(b, 0xFF000080u);
  EXPECT_EQ(pixel(b, 1, 1), 0xFF000080u);
  // The area is not empty, so the result is true although no pixel changes.
  EXPECT_EQ(vskFillRect(b, 0, 0, 2, 2, colour(0x00FFFFFFu)), VSK_TRUE);
  EXPECT_EQ(pixel(b, 1, 1), 0xFF000080u) << "alpha 0 writes nothing";
  vskFillRect(b, 0, 0, 1, 1, colour(0x80FF0000u));
  // Red becomes 128 * 255 >> 8 = 127 (0x7F). The blue already there is weighted with the rest, 128
  // * 127 >> 8 = 63 (0x3F), and alpha stays 0xFF.
  EXPECT_EQ(pixel(b, 0, 0), 0xFF7F003Fu);
  vskSetLastError(0);
  EXPECT_EQ(vskFillRect(0, 0, 0, 1, 1, colour(0xFFFFFFFFu)), VSK_FALSE);
  EXPECT_EQ(vskGetLastError(), 2u);
}

// ---- pixels ---------------------------------------------------------------------------------

TEST(Pixels, ChannelsAddressTheirBytes) {
  Owned b(vskCreateRowsBuffer(2, 2));
  EXPECT_EQ(vskSetPixelColorA(b, 1, 1, colour(0x11223344u)), VSK_TRUE);
  EXPECT_EQ(vskGetPixelA(b, 1, 1), 0x11u);
  EXPECT_EQ(vskGetPixelR(b, 1, 1), 0x22u);
  EXPECT_EQ(vskGetPixelG(b, 1, 1), 0x33u);
  EXPECT_EQ(vskGetPixelB(b, 1, 1), 0x44u);
  EXPECT_EQ(vskGetPixelColor(b, 1, 1).rgba, 0x00223344u) << "alpha reads as 0";
  EXPECT_EQ(vskSetPixelColor(b, 1, 1, colour(0xEEAABBCCu)), VSK_TRUE);
  EXPECT_EQ(pixel(b, 1, 1), 0x11AABBCCu) << "alpha kept";
  // Just the low byte of the value is stored: 0x1FF becomes 0xFF and must not spill into alpha.
  vskSetPixelR(b, 1, 1, 0x1FF);
  vskSetPixelG(b, 1, 1, 0x02);
  vskSetPixelB(b, 1, 1, 0x03);
  vskSetPixelA(b, 1, 1, 0x04);
  EXPECT_EQ(pixel(b, 1, 1), 0x04FF0203u);
}

TEST(Pixels, OutsideIsNotAnError) {
  Owned b(vskCreateSolidBuffer(3, 3));
  fillAll(b, 0xFFFFFFFFu);
  // Cut to 16 bits, 0x10000 and 0x10001 would be the inside positions 0 and 1. Used unchecked as
  // an offset in a picture three wide, (3, 0) would be pixel (0, 1).
  struct Point {
    int x, y;
  } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {0x10000, 0}, {0x10001, 1}, {INT32_MIN, 0}};
  for (Point p : outside) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    vskSetLastError(0);
    EXPECT_EQ(vskSetPixelR(b, p.x, p.y, 0), VSK_FALSE);
    EXPECT_EQ(vskSetPixelColorA(b, p.x, p.y, colour(0)), VSK_FALSE);
    EXPECT_EQ(vskGetPixelColorA(b, p.x, p.y).rgba, 0u);
    EXPECT_EQ(vskGetPixelA(b, p.x, p.y), 0u);
    EXPECT_EQ(vskGetLastError(), 0u);
  }
  for (uint32_t p : pixels(b))
    EXPECT_EQ(p, 0xFFFFFFFFu) << "no write wrapped onto a pixel inside";
}

TEST(Pixels, ColourKeys) {
  Owned b(vskCreateRowsBuffer(3, 1));
  uint32_t row[3] = {0x00FF00FFu, 0x12FF00FFu, 0x0000FF00u};
  paint(b, [&](int x, int) { return row[x]; });
  // The low byte 0xFF goes into the alpha of all three pixels, so the zeros below can come only
  // from the colour key.
  EXPECT_EQ(vskSetAlpha(b, 0x1FF), 1);
  EXPECT_EQ(vskGetPixelA(b, 2, 0), 0xFFu);
  EXPECT_EQ(vskSetColorAlpha(b, 0xFFFF00FFu, 0), 1);
  EXPECT_EQ(vskGetPixelA(b, 0, 0), 0xFFu) << "a key with a top byte matches nothing";
  // The key is compared with the colour without its alpha, so pixels 0 and 1 both match although
  // their alpha is 0xFF by now, and the green pixel does not.
  EXPECT_EQ(vskSetColorAlpha(b, 0x00FF00FFu, 0), 1);
  EXPECT_EQ(vskGetPixelA(b, 0, 0), 0u);
  EXPECT_EQ(vskGetPixelA(b, 1, 0), 0u);
  EXPECT_EQ(vskGetPixelA(b, 2, 0), 0xFFu);
  vskSetLastError(0);
  EXPECT_EQ(vskSetColorAlpha(0, 0, 0), 0);
  EXPECT_EQ(vskGetLastError(), 2u);
}

// ---- scaling --------------------------------------------------------------------------------

TEST(ScaleBuffer, NearestAndBoxAverage) {
  Owned b(vskCreateRowsBuffer(4, 4));
  paint(b, marker);
  // Mode 0 takes one old pixel for each new one. From 4 to 2 the step is two, so columns and rows
  // 0 and 2 remain.
  ASSERT_EQ(vskScaleBufer(b, 2, 2, 0), VSK_TRUE);
  EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(2, 0), marker(0, 2), marker(2, 2)}));

  Owned c(vskCreateRowsBuffer(4, 4));
  // Red and blue get different sums, so channels that are mixed up show as well as a wrong mean.
  paint(c, [](int x, int y) { return uint32_t(x * 10 + y) << 16 | 0xFF000000u | uint32_t(x + y); });
  ASSERT_EQ(vskScaleBufer(c, 2, 2, 1), VSK_TRUE);
  // Mean of (0,0),(1,0),(0,1),(1,1): red (0+10+1+11)/4 = 5.5 -> 6 (half to even), blue 1.
  EXPECT_EQ(pixel(c, 0, 0), 0xFF060001u);
  // Block (2..3, 0..1): red (20+30+21+31)/4 = 25.5 -> 26, blue (2+3+3+4)/4 = 3.
  EXPECT_EQ(pixel(c, 1, 0), 0xFF1A0003u);
}

TEST(ScaleBuffer, SmoothMeansRoundHalvesToEven) {
  // Per byte the four sums are 10, 14, 2 and 6: means 2.5, 3.5, 0.5 and 1.5.
  Owned b(vskCreateRowsBuffer(2, 2));
  uint32_t block[4] = {0x01000001u, 0x01000203u, 0x02010505u, 0x02010701u};
  paint(b, [&](int x, int y) { return block[y * 2 + x]; });
  // Rounding halves up would give 0x02010403 instead, so red and blue tell the two rules apart.
  ASSERT_EQ(vskScaleBufer(b, 1, 1, 1), VSK_TRUE);
  EXPECT_EQ(pixel(b, 0, 0), 0x02000402u); // a 2, r 0, g 4, b 2
}

TEST(ScaleBuffer, SmoothUpscaleUsesOnlyNeighboursInside) {
  Owned b(vskCreateRowsBuffer(2, 1));
  vskSetPixelColorA(b, 0, 0, colour(0xFF000000u));
  vskSetPixelColorA(b, 1, 0, colour(0xFF0000FFu));
  ASSERT_EQ(vskScaleBufer(b, 4, 1, 1), VSK_TRUE);
  // New 0, 1 sit on old 0 and average with old 1 (127.5 -> 128); new 2, 3 see old 1 only.
  EXPECT_EQ(pixels(b), (std::vector<uint32_t>{0xFF000080u, 0xFF000080u, 0xFF0000FFu, 0xFF0000FFu}));
}

TEST(ScaleBuffer, RefusesBadSizesAndModesKeepingThePicture) {
  Owned b(vskCreateRowsBuffer(2, 2));
  paint(b, marker);
  struct Case {
    // A side may be 1 to 65535 and the mode 0 or 1; each case breaks one of these limits.
    int w, h, mode;
  } cases[] = {{0, 2, 0}, {2, 0, 0}, {-1, 2, 0}, {0x10000, 2, 0}, {2, 0x10000, 1}, {2, 2, 2}, {2, 2, -1}};
  for (const Case& c : cases) {
    vskSetLastError(0);
    EXPECT_EQ(vskScaleBufer(b, c.w, c.h, c.mode), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), 3u);
  }
  EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(1, 0), marker(0, 1), marker(1, 1)}));
  vskSetLastError(0);
  EXPECT_EQ(vskScaleBufer(0, 2, 2, 0), VSK_FALSE);
  EXPECT_EQ(vskGetLastError(), 2u);
  Owned solid(vskCreateSolidBuffer(3, 1));
  // 65535 is the largest side allowed and must work, one below the refused 0x10000.
  EXPECT_EQ(vskScaleBufer(solid, 65535, 1, 0), VSK_TRUE);
  int32_t size[2];
  vskGetBufferSize(solid, size);
  EXPECT_EQ(size[0], 65535);
}

TEST(ScaleBuffer, ASizeThatCannotBeHadFailsAndKeepsThePicture) {
  for (auto create : {vskCreateSolidBuffer, vskCreateRowsBuffer}) {
    Owned b(create(2, 2));
    paint(b, marker);
    vskSetLastError(0);
    // Both sides are within the limit, so this is not error 3. At four bytes a pixel the picture
    // would need about 17 GB, and the failed allocation must leave the old picture in place.
    EXPECT_EQ(vskScaleBufer(b, 65535, 65535, 0), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), 1u);
    EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(1, 0), marker(0, 1), marker(1, 1)}));
  }
}

TEST(ScaleBuffer, APictureWithNoWidthOrNoHeightScalesToTransparent) {
  for (auto create : {vskCreateSolidBuffer, vskCreateRowsBuffer})
    for (auto [w, h] : {std::pair{0, 3}, std::pair{3, 0}}) {
      // There is no source pixel to average, so the new pixels must come out as 0 instead of a
      // division by an empty block's count.
      Owned b(create(w, h));
      ASSERT_EQ(vskScaleBufer(b, 2, 2, 1), VSK_TRUE) << w << "x" << h;
      EXPECT_EQ(pixels(b), std::vector<uint32_t>(4, 0u)) << w << "x" << h;
      int32_t pivotX = 0, pivotY = 0;
      Owned empty(create(w, h));
      EXPECT_EQ(vskRotateBuffer(empty, &pivotX, &pivotY, 30.0f, 1), VSK_TRUE) << w << "x" << h;
    }
}

// ---- rotation -------------------------------------------------------------------------------

TEST(RotateBuffer, QuarterTurnsAreExact) {
  Owned b(vskCreateRowsBuffer(3, 2));
  paint(b, marker);
  // The pivot goes in as a point of the old picture and comes back as the same point in the new
  // one.
  int32_t px = 0, py = 0;
  ASSERT_EQ(vskRotateBuffer(b, &px, &py, 90.0f, 0), VSK_TRUE);
  EXPECT_EQ(sizeOf(b), (Size{2, 3}));
  // Clockwise on screen: old (x, y) goes to new (h - 1 - y, x).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(pixel(b, 1 - y, x), marker(x, y)) << x << "," << y;
  // The pivot (old corner 0,0) is now the top-right corner of the picture.
  EXPECT_EQ(px, 2);
  // The pivot is a point on the grid lines and not a pixel, so its new x is h - y = 2, while the
  // pixel at (0, 0) moves to h - 1 - y = 1.
  EXPECT_EQ(py, 0);

  Owned c(vskCreateRowsBuffer(4, 4));
  paint(c, marker);
  // (2, 2) is the exact centre of a 4 x 4 picture, so a half turn maps it to 4 - 2 = 2 on both
  // axes.
  int32_t cx = 2, cy = 2;
  ASSERT_EQ(vskRotateBuffer(c, &cx, &cy, 180.0f, 1), VSK_TRUE);
  EXPECT_EQ(cx, 2);
  EXPECT_EQ(cy, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(pixel(c, 3 - x, 3 - y), marker(x, y)) << "smooth on pixel centres is exact";
}

TEST(RotateBuffer, FreeAngleGrowsToTheBoundingBox) {
  Owned b(vskCreateRowsBuffer(10, 10));
  fillAll(b, 0xFFFF0000u);
  int32_t px = 5, py = 5;
  ASSERT_EQ(vskRotateBuffer(b, &px, &py, 45.0f, 1), VSK_TRUE);
  int32_t size[2];
  vskGetBufferSize(b, size);
  // The diagonal of a 10 x 10 square is 10 * sqrt(2), about 14.14. The range leaves room for
  // rounding outwards to whole pixels on both sides.
  EXPECT_GE(size[0], 14);
  EXPECT_LE(size[0], 16);
  EXPECT_EQ(size[0], size[1]);
  EXPECT_EQ(px, size[0] / 2);
  EXPECT_EQ(vskGetPixelA(b, 0, 0), 0u) << "corners are uncovered";
  EXPECT_EQ(pixel(b, px, py), 0xFFFF0000u);
  EXPECT_EQ(vskGetPixelA(b, px, 2), 255u) << "inside, near the top corner of the diamond";
  // The tip of the diamond covers part of this pixel at most, so smooth mode must not make it
  // fully opaque.
  EXPECT_LT(vskGetPixelA(b, px, 0), 255u) << "above the top corner";
}

TEST(RotateBuffer, RefusesBadArguments) {
  Owned b(vskCreateRowsBuffer(2, 2)), fast(vskCreateFastBuffer(b));
  int32_t px = 0, py = 0;
  vskSetLastError(0);
  // A null pivot, an angle that is no number and an unknown mode are bad arguments, error 3. The
  // fast buffer and the handle 0 below are bad handles, error 2.
  EXPECT_EQ(vskRotateBuffer(b, nullptr, &py, 10, 0), VSK_FALSE);
  EXPECT_EQ(vskRotateBuffer(b, &px, &py, NAN, 0), VSK_FALSE);
  EXPECT_EQ(vskRotateBuffer(b, &px, &py, 10, 5), VSK_FALSE);
  EXPECT_EQ(vskGetLastError(), 3u);
  EXPECT_EQ(vskRotateBuffer(fast, &px, &py, 10, 0), VSK_FALSE);
  EXPECT_EQ(vskRotateBuffer(0, &px, &py, 10, 0), VSK_FALSE);
  EXPECT_EQ(vskGetLastError(), 2u);
  // A pivot whose new place would lie past the coordinate range: refused, nothing changed.
  paint(b, marker);
  // A half turn of the 2 x 2 picture would put x at 2 + 2147483648, past INT32_MAX. Pivot and
  // pixels must both stay as they were.
  int32_t farX = INT32_MIN, farY = INT32_MAX;
  EXPECT_EQ(vskRotateBuffer(b, &farX, &farY, 180, 0), VSK_FALSE);
  EXPECT_EQ(farX, INT32_MIN);
  EXPECT_EQ(farY, INT32_MAX);
  EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(1, 0), marker(0, 1), marker(1, 1)}));
  // An angle of 0 is a valid turn: it succeeds and keeps the size.
  EXPECT_EQ(vskRotateBuffer(b, &px, &py, 0, 0), VSK_TRUE);
  int32_t size[2];
  vskGetBufferSize(b, size);
  EXPECT_EQ(size[0], 2);
}

// ---- presentation ---------------------------------------------------------------------------

class Presentation : public testing::Test {
protected:
  // The software renderer draws straight into the surface's memory, so the tests can read the
  // result without a display. Opaque black is the background that untouched pixels are compared
  // with.
  void SetUp() override {
    screen = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(screen, nullptr);
    SDL_FillRect(screen, nullptr, 0xFF000000u);
    renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    // The renderer draws on the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
  }
  uint32_t at(int x, int y) const {
    // The pitch is the length of a row in bytes and may include padding, so the row offset is
    // divided by 4 to count pixels.
    return static_cast<const uint32_t*>(screen->pixels)[y * screen->pitch / 4 + x];
  }
  SDL_Surface* screen = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(Presentation, RendersTheSolidBufferAsItIs) {
  Owned b(vskCreateSolidBuffer(2, 2));
  // One pixel has alpha 0x80 and the others 0, yet both colours must appear in full. The checks
  // mask out the top byte, since only the colour matters on the screen.
  paint(b, [](int x, int y) { return (x + y) ? 0x00FF0000u : 0x800000FFu; }); // alpha ignored
  EXPECT_EQ(vskRenderBuffer2dc(renderer, b, 3, 4), VSK_TRUE);
  EXPECT_EQ(at(3, 4) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(at(4, 4) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(at(0, 0) & 0xFFFFFF, 0u);
}

TEST_F(Presentation, ScalesToTheRectangle) {
  Owned b(vskCreateSolidBuffer(2, 1));
  paint(b, [](int x, int) { return x ? 0xFF00FF00u : 0xFFFF0000u; });
  // Two pixels stretched over eight columns take four each: red on the left and green on the
  // right, over the full height.
  EXPECT_EQ(vskScaleBuffer2dc(renderer, b, 0, 0, 8, 8, 0), VSK_TRUE);
  EXPECT_EQ(at(0, 7) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(at(7, 0) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(vskScaleBuffer2dc(renderer, b, 0, 0, 8, 8, 1), VSK_TRUE);
}

TEST_F(Presentation, MirroredAndExtremeRectangles) {
  Owned b(vskCreateSolidBuffer(2, 1));
  paint(b, [](int x, int) { return x ? 0xFF00FF00u : 0xFFFF0000u; });
  // A negative width mirrors: the rectangle ends at x.
  EXPECT_EQ(vskScaleBuffer2dc(renderer, b, 8, 0, -8, 8, 0), VSK_TRUE);
  // The rectangle runs from 8 back to 0, so the second source pixel, green, is now on the left.
  EXPECT_EQ(at(0, 0) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(at(7, 0) & 0xFFFFFF, 0xFF0000u);
  struct Case {
    // Negating INT32_MIN or adding two INT32_MAX values does not fit in 32 bits. These rectangles
    // lie off the screen and must succeed without drawing, so the green from the mirrored draw
    // stays at (0, 0).
    int32_t x, y, w, h;
  } cases[] = {{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
               {INT32_MIN, 0, -1, 8}, {0, INT32_MIN, 8, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    EXPECT_EQ(vskScaleBuffer2dc(renderer, b, c.x, c.y, c.w, c.h, 0), VSK_TRUE);
    EXPECT_EQ(at(0, 0) & 0xFFFFFF, 0x00FF00u) << "nothing drawn on the screen";
  }
}

TEST_F(Presentation, RefusesWhatIsNotASolidBufferOrRenderer) {
  Owned rows(vskCreateRowsBuffer(2, 2)), solid(vskCreateSolidBuffer(2, 2));
  // Each case has one bad part: a rows buffer, the handle 0, or no renderer with a good buffer.
  // Both exports must refuse it with error 2.
  struct Case {
    SDL_Renderer* dc;
    vskHandle b;
  } cases[] = {{renderer, rows}, {renderer, 0}, {nullptr, solid}};
  for (const Case& c : cases) {
    vskSetLastError(0);
    EXPECT_EQ(vskRenderBuffer2dc(c.dc, c.b, 0, 0), VSK_FALSE);
    EXPECT_EQ(vskScaleBuffer2dc(c.dc, c.b, 0, 0, 4, 4, 1), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), 2u);
  }
}

} // namespace
