// Every drawing operation gives the same pixels on both kinds of target (one block, or one
// allocation a row) and matches the per-pixel rule on a plain copy, including clipped rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vsk/vsk.h>

#include "core/pixel_kernels.h"
#include "core_test_support.h"

using namespace coretest;

namespace {

constexpr int kW = 40, kH = 30;  // target
constexpr int kSw = 13, kSh = 11; // source

// A plain picture with the library's layout, for the expected results.
struct Plain {
  int w, h;
  std::vector<uint32_t> px;
  uint32_t* row(int y) { return px.data() + size_t(y) * w; }
};

Plain randomPlain(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  Plain p{w, h, std::vector<uint32_t>(size_t(w) * h)};
  for (uint32_t& v : p.px) {
    uint32_t pick = rng() % 4; // transparent, opaque and translucent all common
    uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : 1 + rng() % 254;
    v = a << 24 | (rng() & 0xFFFFFF);
  }
  return p;
}

void load(vskHandle b, const Plain& p) {
  for (int y = 0; y < p.h; ++y)
    std::copy_n(p.px.data() + size_t(y) * p.w, p.w, reinterpret_cast<uint32_t*>(vskGetScanline(b, y)));
}

// Applies op(dstRow, srcRow, n) to the part of a source drawn at (x, y) that lands in the target.
void expectDraw(Plain& dst, Plain& src, int x, int y,
                const std::function<void(uint32_t*, uint32_t*, int)>& op) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(dst.w, x + src.w), y1 = std::min(dst.h, y + src.h);
  for (int ty = y0; ty < y1; ++ty)
    if (x1 > x0)
      op(dst.row(ty) + x0, src.row(ty - y) + (x0 - x), x1 - x0);
}

struct Case {
  const char* name;
  // Draws with the exports onto target from source (a rows buffer) at (x, y).
  std::function<bool(vskHandle target, vskHandle source, int x, int y)> draw;
  // The same on plain pictures.
  std::function<void(Plain& target, Plain& source, int x, int y)> expect;
};

const uint32_t kPaint = 0xFF3080F0u, kHalf = 0x8040C020u;

std::vector<Case> cases() {
  auto blendRule = [](uint32_t* d, uint32_t* s, int n) { vsk::px::scalar::blendSpan(d, s, n); };
  return {
      {"draw", [](vskHandle t, vskHandle s, int x, int y) { return vskDrawBuffer(t, s, x, y) != 0; },
       [=](Plain& t, Plain& s, int x, int y) { expectDraw(t, s, x, y, blendRule); }},
      {"mask", [](vskHandle t, vskHandle s, int x, int y) { return vskDrawBufferMask(t, s, x, y, colour(kPaint)) != 0; },
       [](Plain& t, Plain& s, int x, int y) {
         expectDraw(t, s, x, y, [](uint32_t* d, uint32_t* src, int n) { vsk::px::scalar::maskSpan(d, src, n, kPaint); });
       }},
      {"copy", [](vskHandle t, vskHandle s, int x, int y) { return vskCopyBuffer(t, s, x, y) != 0; },
       [](Plain& t, Plain& s, int x, int y) {
         expectDraw(t, s, x, y, [](uint32_t* d, uint32_t* src, int n) { std::copy_n(src, n, d); });
       }},
      {"fill opaque",
       [](vskHandle t, vskHandle, int x, int y) { return vskFillRect(t, x, y, x + kSw, y + kSh, colour(kPaint)) != 0; },
       [](Plain& t, Plain& s, int x, int y) {
         expectDraw(t, s, x, y, [](uint32_t* d, uint32_t*, int n) { std::fill_n(d, n, kPaint); });
       }},
      {"fill blend",
       [](vskHandle t, vskHandle, int x, int y) { return vskFillRect(t, x, y, x + kSw, y + kSh, colour(kHalf)) != 0; },
       [](Plain& t, Plain& s, int x, int y) {
         expectDraw(t, s, x, y, [](uint32_t* d, uint32_t*, int n) { vsk::px::scalar::fillSpanBlend(d, n, kHalf); });
       }},
      {"fast",
       [](vskHandle t, vskHandle s, int x, int y) {
         Owned fast(vskCreateFastBuffer(s));
         return vskDrawBuffer(t, fast, x, y) != 0;
       },
       [=](Plain& t, Plain& s, int x, int y) {
         // A blended draw, except that opaque pixels bring their own alpha.
         expectDraw(t, s, x, y, [=](uint32_t* d, uint32_t* src, int n) {
           blendRule(d, src, n);
           for (int i = 0; i < n; ++i)
             if (src[i] >> 24 == 255)
               d[i] = src[i];
         });
       }},
  };
}

TEST(DrawTargets, BothKindsMatchThePerPixelRule) {
  const Plain background = randomPlain(kW, kH, 1);
  Plain source = randomPlain(kSw, kSh, 2);
  Owned src(vskCreateRowsBuffer(kSw, kSh));
  load(src, source);
  // Inside, each edge clipped, a corner, and wholly outside.
  const std::vector<std::pair<int, int>> places = {{5, 7}, {-4, 3}, {3, -5}, {kW - 6, 10}, {8, kH - 4},
                                                   {kW - 3, kH - 2}, {-kSw, 0}, {kW, kH}};
  for (const Case& c : cases()) {
    for (auto kind : {vskCreateSolidBuffer, vskCreateRowsBuffer}) {
      for (auto [x, y] : places) {
        SCOPED_TRACE(std::string(c.name) + (kind == vskCreateSolidBuffer ? " solid" : " rows") + " at " +
                     std::to_string(x) + "," + std::to_string(y));
        Owned dst(kind(kW, kH));
        load(dst, background);
        Plain expected = background;
        c.draw(dst, src, x, y); // the results of empty draws are the exports' own tests
        c.expect(expected, source, x, y);
        ASSERT_EQ(pixels(dst), expected.px);
      }
    }
  }
}

} // namespace
