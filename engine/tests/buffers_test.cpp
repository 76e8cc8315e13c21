/*
 * Exercises the three buffer kinds, solid, rows and fast, both through the exported functions and
 * directly through their classes. The tests go from creation and pixel addressing, through refusal
 * of wrong handles, to clipped copies and the run coding of fast buffers. Many of them clear the
 * last error, make one call, then compare both the returned failure value and the error code, so a
 * stale code cannot satisfy the check. Drawing tests compare pixels against values computed from
 * coordinates, or against a second draw of the same sprite by another route.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include <vsk/vsk.h>

#include "core/buffer.h"
#include "core/object.h"
#include "core_test_support.h"

using namespace coretest;

namespace {

// The first argument lands in the lowest byte, so 1, 2, 3, 4 packs as 0x04030201. The second call
// gives each argument a higher byte as well, to show that it is dropped and does not spill into
// the neighbouring channel.
TEST(Colour, FirstArgumentIsBlue) {
  EXPECT_EQ(vskRGBA(1, 2, 3, 4).rgba, 0x04030201u);
  tRGBA c = vskRGBA(0x101, 0x202, 0x303, 0x404); // low bytes only
  EXPECT_EQ(c.b, 1);
  EXPECT_EQ(c.g, 2);
  EXPECT_EQ(c.r, 3);
  EXPECT_EQ(c.a, 4);
}

// Only the low 16 bits of a size count: 0x10000 + 7 becomes 7 and 0x20003 becomes 3. A zero width
// or height is still a successful creation with a non-zero handle, and the other dimension is
// kept, as in 0 x 5.
TEST(BufferCreation, SizesAreTakenAs16Bits) {
  struct Case {
    int32_t w, h;
    int32_t expectW, expectH;
  } cases[] = {{3, 2, 3, 2}, {0, 0, 0, 0}, {0, 5, 0, 5}, {0x10000 + 7, 0x20003, 7, 3}};
  for (auto create : {vskCreateSolidBuffer, vskCreateRowsBuffer})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
      Owned b(create(c.w, c.h));
      ASSERT_NE(b, 0u);
      // Starting from -1 shows that the export wrote both values, even where the expected size is
      // 0.
      int32_t size[2] = {-1, -1};
      EXPECT_EQ(vskGetBufferSize(b, size), VSK_TRUE);
      EXPECT_EQ(size[0], c.expectW);
      EXPECT_EQ(size[1], c.expectH);
    }
}

// 65535 x 65535 would be 16 GiB: refused at once rather than granted lazily and fatal when drawn.
TEST(BufferCreation, SizesBeyondWhatMemoryCanHoldFail) {
  // The last two cases lie just above 2^28 pixels, which is 1 GiB at four bytes a pixel: 16385 x
  // 16384 exceeds it by 16384 pixels. Each side still fits in 16 bits, so the refusal must come
  // from the product and not from either side alone.
  struct Case {
    int32_t w, h;
  } cases[] = {{65535, 65535}, {16385, 16384}, {65535, 4097}};
  for (auto create : {vskCreateSolidBuffer, vskCreateRowsBuffer})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
      vskSetLastError(0);
      vskHandle b = create(c.w, c.h);
      EXPECT_EQ(b, 0u);
      EXPECT_EQ(vskGetLastError(), 1u);
      if (b)
        vskDeleteBuffer(b);
    }
}

TEST(BufferCreation, NewPixelsAreTransparentBlack) {
  Owned solid(vskCreateSolidBuffer(5, 3)), rows(vskCreateRowsBuffer(5, 3));
  for (vskHandle b : {vskHandle(solid), vskHandle(rows)})
    for (uint32_t p : pixels(b))
      EXPECT_EQ(p, 0u);
}

// The pair is filled with 11 and 22 beforehand, so a failing call that wrote zeros or the old 4 x
// 4 size would be noticed.
TEST(BufferSize, DeletedHandleLeavesThePairAlone) {
  vskHandle b = vskCreateSolidBuffer(4, 4);
  EXPECT_EQ(vskDeleteBuffer(b), VSK_TRUE);
  int32_t size[2] = {11, 22};
  vskSetLastError(0);
  EXPECT_EQ(vskGetBufferSize(b, size), VSK_FALSE);
  EXPECT_EQ(vskGetLastError(), 2u);
  EXPECT_EQ(size[0], 11);
  EXPECT_EQ(size[1], 22);
  Owned live(vskCreateSolidBuffer(1, 1));
  EXPECT_EQ(vskGetBufferSize(live, nullptr), VSK_TRUE); // nothing to write to, no crash
}

// Three pixels of four bytes give a row step of 12, and two such rows give 24 bytes in all. Code
// that hands the whole block to a consumer with a pitch of width times 4 depends on this.
TEST(SolidBuffer, RowsFollowEachOtherWithoutPadding) {
  vsk::tSolidBuffer b;
  ASSERT_TRUE(b.SetSize(3, 2));
  EXPECT_EQ(reinterpret_cast<uint8_t*>(b.GetLine(1)) - reinterpret_cast<uint8_t*>(b.GetLine(0)), 12);
  EXPECT_EQ(b.BufferSize(), 24);
  EXPECT_EQ(vskGetScanline(b.fHandle, 1), reinterpret_cast<tRGBA*>(b.GetLine(1)));
}

// The last valid position of a 4 x 3 buffer is (3, 2); one step further in either direction must
// give null. A fast buffer holds coded rows instead of addressable pixels, so even its row 0
// yields null, and the export reports error 2 for it.
TEST(PixelAddresses, OutOfRangeYieldsNothing) {
  vsk::tSolidBuffer solid;
  vsk::tRowsBuffer rows;
  vsk::tfastBuffer fast;
  solid.SetSize(4, 3);
  rows.SetSize(4, 3);
  fast.CreateFromBuffer(&rows);
  for (vsk::TCustomBuffer* b : {static_cast<vsk::TCustomBuffer*>(&solid), static_cast<vsk::TCustomBuffer*>(&rows)}) {
    SCOPED_TRACE(b->GetType());
    EXPECT_NE(b->GetPixelp(3, 2), nullptr);
    EXPECT_EQ(b->GetPixelp(4, 0), nullptr);
    EXPECT_EQ(b->GetPixelp(0, 3), nullptr);
    EXPECT_EQ(b->GetLine(3), nullptr);
    EXPECT_EQ(b->GetPixelp(0xFFFF, 0xFFFF), nullptr);
  }
  EXPECT_EQ(fast.GetLine(0), nullptr);
  EXPECT_EQ(fast.GetPixelp(0, 0), nullptr);
  EXPECT_EQ(vskGetScanline(solid.fHandle, 3), nullptr);
  EXPECT_EQ(vskGetScanline(solid.fHandle, -1), nullptr);
  vskSetLastError(0);
  EXPECT_EQ(vskGetScanline(fast.fHandle, 0), nullptr);
  EXPECT_EQ(vskGetLastError(), 2u);
}

// Going from 2 x 2 to 5 x 1 must also shrink the row table to one entry, since its length has to
// match the height. Clearing then brings the width to 0 and empties the table.
TEST(SetSize, DiscardsOldPixelsAndResizes) {
  vsk::tRowsBuffer rows;
  rows.SetSize(2, 2);
  *rows.GetPixelp(1, 1) = 0xFFFFFFFFu;
  ASSERT_TRUE(rows.SetSize(5, 1));
  EXPECT_EQ(rows.fWidth, 5);
  EXPECT_EQ(rows.fHeight, 1);
  EXPECT_EQ(rows.frows.size(), 1u);
  EXPECT_TRUE(rows.ClearBuffer());
  EXPECT_EQ(rows.fWidth, 0);
  EXPECT_TRUE(rows.frows.empty());
}

// Lists, plain objects (what UI controls and skins are) and dead handles, wherever a buffer is
// expected: the export's failure value and last error 2, and nothing is touched.
TEST(BufferExports, RefuseWhatIsNotABuffer) {
  vsk::TvskObject plain;
  Owned list(vskCreateList()), rows(vskCreateRowsBuffer(4, 4));
  // Made and deleted after the list and the rows buffer, so neither of them can take over the
  // freed handle and turn it into a live one.
  vskHandle dead = vskCreateRowsBuffer(1, 1);
  vskDeleteBuffer(dead);
  for (vskHandle h : {vskHandle(list), plain.fHandle, dead}) {
    SCOPED_TRACE(h);
    int32_t size[2] = {5, 6}, px = 1, py = 1;
    struct Call {
      const char* name;
      std::function<int64_t()> call;
      int64_t failure;
    };
    // The calls are stored as lambdas and run later, one by one, so that the last error can be
    // reset before each. Results are widened to int64_t so handles, flags and colours fit one
    // table.
    Call calls[] = {
        {"GetBufferSize", [&]() -> int64_t { return vskGetBufferSize(h, size); }, VSK_FALSE},
        {"CreateFastBuffer", [&]() -> int64_t { return vskCreateFastBuffer(h); }, 0},
        {"CopyBuffer to", [&]() -> int64_t { return vskCopyBuffer(h, rows, 0, 0); }, 0},
        {"CopyBuffer from", [&]() -> int64_t { return vskCopyBuffer(rows, h, 0, 0); }, 0},
        {"DrawBuffer from", [&]() -> int64_t { return vskDrawBuffer(rows, h, 0, 0); }, 0},
        {"DrawBufferRect from", [&]() -> int64_t { return vskDrawBufferRect(rows, h, 0, 0, 1, 1, 0, 0); }, 0},
        {"FillRect", [&]() -> int64_t { return vskFillRect(h, 0, 0, 2, 2, colour(0xFFFFFFFFu)); }, VSK_FALSE},
        {"ScaleBufer", [&]() -> int64_t { return vskScaleBufer(h, 2, 2, 0); }, VSK_FALSE},
        {"RotateBuffer", [&]() -> int64_t { return vskRotateBuffer(h, &px, &py, 90, 0); }, VSK_FALSE},
        {"SetAlpha", [&]() -> int64_t { return vskSetAlpha(h, 0); }, 0},
        {"SetColorAlpha", [&]() -> int64_t { return vskSetColorAlpha(h, 0, 0); }, 0},
        {"SetPixelColor", [&]() -> int64_t { return vskSetPixelColor(h, 0, 0, colour(0)); }, VSK_FALSE},
        {"SetPixelB", [&]() -> int64_t { return vskSetPixelB(h, 0, 0, 0); }, VSK_FALSE},
        {"GetPixelColorA", [&]() -> int64_t { return vskGetPixelColorA(h, 0, 0).rgba; }, 0},
        {"GetPixelG", [&]() -> int64_t { return vskGetPixelG(h, 0, 0); }, 0},
        {"GetScanline", [&]() -> int64_t { return vskGetScanline(h, 0) != nullptr; }, 0},
        {"LoadFromBitmapFile", [&]() -> int64_t { return vskLoadFromBitmapFile(h, "missing.bmp"); }, 0},
    };
    for (const Call& c : calls) {
      vskSetLastError(0);
      EXPECT_EQ(c.call(), c.failure) << c.name;
      EXPECT_EQ(vskGetLastError(), 2u) << c.name;
    }
    // The sentinels must survive all the refused calls, including those given pointers to write
    // through.
    EXPECT_EQ(size[0], 5);
    EXPECT_EQ(px, 1);
  }
  EXPECT_EQ(vskIsValidHandle(list), VSK_TRUE);
  EXPECT_EQ(vskGetObjectType(plain.fHandle), 0);
}

// A buffer's handle taken over by a list once the buffer is gone is no buffer to the drawing
// exports, and a buffer made in a list's old slot is one.
TEST(BufferExports, AHandleThatChangesKindIsLookedUpAsItsNewKind) {
  Owned target(vskCreateRowsBuffer(4, 4));
  // Kept as a plain handle because the test deletes the buffer itself and then needs the old
  // number to compare with the list's handle.
  vskHandle first = vskCreateRowsBuffer(2, 2);
  ASSERT_TRUE(vskDeleteBuffer(first));
  Owned list(vskCreateList());
  ASSERT_EQ(vskHandle(list), first); // the lowest free handle is reused
  vskSetLastError(0);
  EXPECT_EQ(vskDrawBuffer(target, list, 0, 0), 0);
  EXPECT_EQ(vskGetLastError(), 2u);
  EXPECT_EQ(vskFillRect(list, 0, 0, 1, 1, colour(0xFFFFFFFFu)), VSK_FALSE);

  vskHandle second = vskCreateList();
  ASSERT_TRUE(vskDeleteObject(second));
  Owned rows(vskCreateRowsBuffer(2, 2));
  ASSERT_EQ(vskHandle(rows), second);
  EXPECT_EQ(vskFillRect(rows, 0, 0, 2, 2, colour(0xFF00FF00u)), VSK_TRUE);
  // Drawn at (1, 1), the 2 x 2 source covers target pixels 1 to 2 each way, so the pixel at (2, 2)
  // read below comes from source pixel (1, 1).
  EXPECT_EQ(vskDrawBuffer(target, rows, 1, 1), 1);
  EXPECT_EQ(vskGetPixelColor(target, 2, 2).rgba, 0x0000FF00u); // the blend keeps the target's alpha
}

// ---- copy ---------------------------------------------------------------------------------

TEST(CopyBuffer, ClipsAgainstTheTarget) {
  // Each row gives the position and then the block that should survive clipping. At (95, -8) the
  // first 8 source rows fall above the target and leave 2, while only 5 of the 10 columns fit
  // before the edge at 100. Blocks with nothing visible have size 0, yet the call still returns 1.
  struct Case {
    int x, y;
    int srcX0, srcY0, dstX0, dstY0, w, h; // expected copied block
  } cases[] = {
      {-4, 95, 4, 0, 0, 95, 6, 5},  // the corner case: source (4..9, 0..4) to (0..5, 95..99)
      {0, 0, 0, 0, 0, 0, 10, 10},
      {95, -8, 0, 8, 95, 0, 5, 2},
      {-10, 0, 0, 0, 0, 0, 0, 0},   // nothing visible
      {100, 100, 0, 0, 0, 0, 0, 0},
  };
  Owned src(vskCreateRowsBuffer(10, 10));
  // Clearing the top alpha bit also makes every source pixel differ from the 0xFF000000
  // background, so a missed copy cannot pass for a correct one.
  paint(src, [](int x, int y) { return marker(x, y) & 0x7FFFFFFFu; }); // alpha copied raw
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    Owned dst(vskCreateSolidBuffer(100, 100));
    fillAll(dst, 0xFF000000u);
    EXPECT_EQ(vskCopyBuffer(dst, src, c.x, c.y), 1);
    int copied = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        bool inside = x >= c.dstX0 && x < c.dstX0 + c.w && y >= c.dstY0 && y < c.dstY0 + c.h;
        uint32_t expect = inside ? (marker(c.srcX0 + x - c.dstX0, c.srcY0 + y - c.dstY0) & 0x7FFFFFFFu) : 0xFF000000u;
        // Stops at the first wrong pixel, since a shifted block would otherwise report thousands
        // of failures.
        if (pixel(dst, x, y) != expect) {
          ADD_FAILURE() << "pixel " << x << "," << y;
          return;
        }
        copied += inside;
      }
    // The count reaches w * h only if the expected block lies wholly inside the target, which
    // guards the table itself against a mistyped case.
    EXPECT_EQ(copied, c.w * c.h);
  }
}

TEST(CopyBuffer, RefusesDeadHandlesAndFastBuffers) {
  Owned rows(vskCreateRowsBuffer(4, 4)), fast(vskCreateFastBuffer(rows)), list(vskCreateList());
  // Puts a dead handle, a fast buffer and a list in the target and the source position in turn,
  // with a valid rows buffer on the other side, so each refusal has one cause.
  struct Case {
    vskHandle target, source;
  } cases[] = {{rows, 0}, {0, rows}, {fast, rows}, {rows, fast}, {list, rows}, {rows, list}};
  for (const Case& c : cases) {
    vskSetLastError(0);
    EXPECT_EQ(vskCopyBuffer(c.target, c.source, 0, 0), 0);
    EXPECT_EQ(vskGetLastError(), 2u);
  }
}

// Source and destination overlap, so the order of copying matters. Going from the top down, row 0
// would overwrite part of row 1 before row 1 is copied to row 2. Comparing with the original
// marker values exposes such smearing.
TEST(CopyBuffer, OntoItselfMovesTheBlock) {
  Owned b(vskCreateRowsBuffer(6, 6));
  paint(b, marker);
  EXPECT_EQ(vskCopyBuffer(b, b, 2, 1), 1);
  for (int y = 1; y < 6; ++y)
    for (int x = 2; x < 6; ++x)
      ASSERT_EQ(pixel(b, x, y), marker(x - 2, y - 1)) << x << "," << y;
}

// ---- fast buffers -------------------------------------------------------------------------

TEST(FastBuffer, CodesEachRowOfTheSource) {
  Owned src(vskCreateRowsBuffer(300, 2));
  // Row 0 has 280 transparent pixels followed by 20 opaque ones, and row 1 is wholly transparent.
  // The transparent pixels of row 0 carry a colour, to show that alpha alone decides and that
  // their colour is not stored.
  paint(src, [](int x, int y) { return y == 0 ? (x < 280 ? 0x00123456u : 0xFF000000u | uint32_t(x)) : 0x00000000u; });
  Owned fast(vskCreateFastBuffer(src));
  ASSERT_NE(fast, 0u);
  auto* f = vsk::lookUpAs<vsk::tfastBuffer>(fast);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->fWidth, 300);
  EXPECT_EQ(f->fHeight, 2);
  const std::vector<uint8_t> row0 = f->codeOfRow(0);
  // Three bytes code the transparent run, two introduce the opaque run, and its 20 pixels take 80
  // bytes.
  ASSERT_EQ(row0.size(), 3u + 2u + 80u);
  // Code 2 is followed by a 16-bit count, low byte first: 0x18, 0x01 is 0x0118, or 280. Code 3 has
  // a one-byte count here, 20. In the same way row 1 below is a single run of 0x012C, or 300.
  EXPECT_EQ(std::vector<uint8_t>(row0.begin(), row0.begin() + 5), (std::vector<uint8_t>{2, 0x18, 0x01, 3, 20}));
  EXPECT_EQ(row0[5], 280 & 0xFF); // the first opaque pixel, blue byte first
  EXPECT_EQ(f->codeOfRow(1), (std::vector<uint8_t>{2, 0x2C, 0x01}));
  int32_t size[2];
  vskGetBufferSize(fast, size);
  EXPECT_EQ(size[0], 300);
}

TEST(FastBuffer, RefusesBadSources) {
  Owned rows(vskCreateRowsBuffer(2, 2)), fast(vskCreateFastBuffer(rows)), list(vskCreateList());
  for (vskHandle source : {vskHandle(0), vskHandle(fast), vskHandle(list)}) {
    vskSetLastError(0);
    EXPECT_EQ(vskCreateFastBuffer(source), 0u);
    EXPECT_EQ(vskGetLastError(), 2u);
  }
}

// A source without pixels is not an error: the result is a valid handle, and drawing it succeeds
// without anything to draw.
TEST(FastBuffer, EmptySourceGivesEmptyFastBuffer) {
  Owned rows(vskCreateRowsBuffer(0, 0)), fast(vskCreateFastBuffer(rows));
  ASSERT_NE(fast, 0u);
  Owned dst(vskCreateSolidBuffer(4, 4));
  EXPECT_EQ(vskDrawBuffer(dst, fast, 0, 0), 1);
}

// A sprite with transparent, opaque and partly transparent pixels, drawn at many positions
// (inside, across every edge, outside) as a fast buffer and as itself: the colour bytes must
// agree everywhere, and nothing outside the target may change.
TEST(FastBuffer, ClippedDrawsMatchTheBlendedDraw) {
  // The fixed seed gives the same sprite on each run, so a failing position can be reproduced.
  std::mt19937 rng(7);
  const int W = 23, H = 17;
  Owned sprite(vskCreateRowsBuffer(W, H));
  paint(sprite, [&](int x, int y) {
    int dx = x - W / 2, dy = y - H / 2, d = dx * dx + dy * dy;
    // Squared distance from the centre picks the class: below 30 opaque, 30 to 59 partial, the
    // rest transparent. The modulo keeps partial alpha within 1 to 254, so it never slips into one
    // of the other classes. Transparent pixels also get random colours, which would show if a draw
    // ignored their alpha.
    uint32_t alpha = d < 30 ? 255 : d < 60 ? uint32_t(rng() % 254 + 1) : 0;
    return alpha << 24 | (rng() & 0xFFFFFF);
  });
  Owned fast(vskCreateFastBuffer(sprite));
  ASSERT_NE(fast, 0u);

  const int TW = 40, TH = 30;
  // The ranges start and end with the sprite wholly outside. At x = -24 its 23 columns end at -2,
  // and at x = 40 it begins just past the 40-pixel target, so every edge is crossed in between.
  for (int y = -H - 1; y <= TH + 1; y += 3)
    for (int x = -W - 1; x <= TW + 1; x += 2) {
      Owned a(vskCreateRowsBuffer(TW, TH)), b(vskCreateRowsBuffer(TW, TH));
      // The background encodes the position in its colour bytes, and its alpha of 0x80 differs
      // from an opaque sprite pixel's 255, so an alpha byte written in the wrong place is visible.
      paint(a, [](int px, int py) { return 0x80000000u | uint32_t(px * 5) << 8 | uint32_t(py * 7); });
      vskCopyBuffer(b, a, 0, 0);
      ASSERT_EQ(vskDrawBuffer(a, sprite, x, y), 1);
      ASSERT_EQ(vskDrawBuffer(b, fast, x, y), 1);
      for (int py = 0; py < TH; ++py)
        for (int px = 0; px < TW; ++px) {
          uint32_t pa = pixel(a, px, py), pb = pixel(b, px, py);
          // The bounds are tested first, so the sprite is read only at positions inside it. Target
          // pixels outside the sprite count as not opaque and are therefore compared in full,
          // alpha included.
          bool opaqueSource = px - x >= 0 && px - x < W && py - y >= 0 && py - y < H &&
                              vskGetPixelA(sprite, px - x, py - y) == 255;
          // Opaque runs of a fast buffer are copied with their alpha byte.
          uint32_t mask = opaqueSource ? 0x00FFFFFFu : 0xFFFFFFFFu;
          ASSERT_EQ(pa & mask, pb & mask) << "draw at " << x << "," << y << " pixel " << px << "," << py;
        }
    }
}

TEST(FastBuffer, DrawBufferRectHonoursTheSourceRectangle) {
  Owned sprite(vskCreateRowsBuffer(8, 8));
  paint(sprite, marker);
  Owned fast(vskCreateFastBuffer(sprite));
  Owned a(vskCreateRowsBuffer(10, 10)), b(vskCreateRowsBuffer(10, 10));
  // The 5 and 6 are edge coordinates, not sizes. Source (2, 3) goes to (-1, 4), so target (0, 4)
  // shows source (3, 3). Were 5 a width, source column 6 would reach target column 3, which the
  // last check requires to be untouched.
  ASSERT_EQ(vskDrawBufferRect(a, sprite, 2, 3, 5, 6, -1, 4), 1);
  ASSERT_EQ(vskDrawBufferRect(b, fast, 2, 3, 5, 6, -1, 4), 1);
  std::vector<uint32_t> pa = pixels(a), pb = pixels(b);
  for (size_t i = 0; i < pa.size(); ++i)
    ASSERT_EQ(pa[i], pb[i] & 0x00FFFFFFu) << "colours agree; only the fast draw copies alpha";
  EXPECT_EQ(pixel(b, 0, 4), marker(3, 3));
  EXPECT_EQ(pixel(b, 3, 4), 0u);
}

TEST(FastBuffer, CannotBeDrawnOntoFilledOrMasked) {
  Owned rows(vskCreateRowsBuffer(4, 4)), fast(vskCreateFastBuffer(rows));
  struct Case {
    const char* what;
    int64_t result, failure;
  };
  vskSetLastError(0);
  // The calls run while this array is being filled, in the order listed; the loop below only
  // compares the stored results. The last error is therefore checked once for the whole group.
  Case cases[] = {
      {"draw onto fast", vskDrawBuffer(fast, rows, 0, 0), 0},
      {"rect onto fast", vskDrawBufferRect(fast, rows, 0, 0, 1, 1, 0, 0), 0},
      {"mask from fast", vskDrawBufferMask(rows, fast, 0, 0, colour(0)), VSK_FALSE},
      {"fill fast", vskFillRect(fast, 0, 0, 2, 2, colour(0xFFFFFFFF)), VSK_FALSE},
      {"set pixel", vskSetPixelColorA(fast, 0, 0, colour(1)), VSK_FALSE},
      {"get pixel", vskGetPixelColorA(fast, 0, 0).rgba, 0},
      {"alpha", vskSetAlpha(fast, 0), 0},
      {"scale", vskScaleBufer(fast, 2, 2, 0), VSK_FALSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, c.failure) << c.what;
  EXPECT_EQ(vskGetLastError(), 2u);
}

TEST(FastBuffer, OptimizeReducesAlphaToTwoLevels) {
  Owned src(vskCreateRowsBuffer(4, 1));
  // Alphas 0, 64, 192 and 255 lie on both sides of the threshold of 128: with it, 64 becomes
  // transparent and 192 becomes opaque. A threshold of 0 keeps the partial alphas for blending.
  uint32_t row[4] = {0x00101010u, 0x40202020u, 0xC0303030u, 0xFF404040u};
  paint(src, [&](int x, int) { return row[x]; });
  Owned exact(vskCreateFastBufferOptimize(src, 0)), reduced(vskCreateFastBufferOptimize(src, 128));
  ASSERT_NE(exact, 0u);
  ASSERT_NE(reduced, 0u);
  Owned a(vskCreateRowsBuffer(4, 1)), b(vskCreateRowsBuffer(4, 1));
  fillAll(a, 0xFF000000u);
  fillAll(b, 0xFF000000u);
  vskDrawBuffer(a, exact, 0, 0);
  vskDrawBuffer(b, reduced, 0, 0);
  EXPECT_EQ(pixel(a, 1, 0), 0xFF080808u); // 0x40 * 0x20 >> 8
  EXPECT_EQ(pixel(b, 0, 0), 0xFF000000u);
  EXPECT_EQ(pixel(b, 1, 0), 0xFF000000u);
  // Alpha 192 was raised to opaque, so the colour arrives undimmed; a blend over black would have
  // given a darker value.
  EXPECT_EQ(pixel(b, 2, 0), 0xFF303030u);
  EXPECT_EQ(pixel(b, 3, 0), 0xFF404040u);
  EXPECT_EQ(pixels(src)[1], 0x40202020u) << "the source is not changed";
}

} // namespace
