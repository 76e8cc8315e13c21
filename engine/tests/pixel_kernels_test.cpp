/*
 * Checks the pixel kernels in two stages: worked numbers pin down the blend formula and the draw
 * and fill rules, then every variant is compared with the scalar span kernels. Tables of function
 * pointers feed parameterised fixtures, so one test body runs once for each table entry, and SetUp
 * skips an entry the CPU cannot run. KernelVsScalar covers single spans and RectVsScalar covers
 * rectangles over both picture layouts. Random input comes from fixed seeds, so a failure can be
 * repeated.
 */
#include "core/pixel_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace px = vsk::px;

namespace {

// Packs a pixel as 0xAARRGGBB; argb(255, 16, 32, 48) is 0xFF102030. Nothing is masked, so each
// argument must be 0 to 255 or it spills into the channel above.
constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// The expected values follow (s * a + d * (255 - a)) >> 8. For s 255, d 0, a 254 that is 64770 >>
// 8 = 253; for s 100, d 200, a 0 it is 51000 >> 8 = 199, which is why alpha 0 has to be handled
// before the formula.
TEST(Blend, WorkedValues) {
    struct Case { uint32_t s, d, a, expected; };
    const Case cases[] = {
        {255, 0, 254, 253},  // a shift by 8, not a division by 255
        {255, 0, 128, 127},
        {0, 255, 128, 126},
        {255, 255, 128, 254},  // white over white loses one step: the formula, kept as is
        {255, 255, 1, 254},
        {0, 0, 200, 0},
        {100, 200, 0, 199},  // the formula itself is not the a = 0 rule; the kernels test for it
    };
    for (const Case& c : cases) EXPECT_EQ(px::blend(c.s, c.d, c.a), c.expected) << c.s << " " << c.d << " " << c.a;
}

// Alpha 0 and 255 are exact cases that bypass the formula's loss of one step: 255 must give 10,
// 20, 30 and not 9, 19, 29. In all cases the destination keeps its own alpha.
TEST(DrawRule, PixelCases) {
    struct Case { const char* what; uint32_t src, dst, expected; };
    const Case cases[] = {
        {"alpha 0 leaves dst", argb(0, 255, 255, 255), argb(17, 1, 2, 3), argb(17, 1, 2, 3)},
        {"alpha 255 takes b g r, keeps dst alpha", argb(255, 10, 20, 30), argb(40, 1, 2, 3), argb(40, 10, 20, 30)},
        {"alpha 128 over black", argb(128, 255, 255, 255), argb(0, 0, 0, 0), argb(0, 127, 127, 127)},
        {"alpha 254", argb(254, 255, 0, 255), argb(9, 0, 255, 0), argb(9, 253, 0, 253)},
    };
    for (const Case& c : cases) {
        uint32_t d = c.dst;
        px::blendSpan(&d, &c.src, 1);
        EXPECT_EQ(d, c.expected) << c.what;
        // The mask draw paints the source's own colour through its alpha: the same result.
        uint32_t m = c.dst;
        // The mask kernel takes coverage from the source's alpha and colour from its last
        // argument. Handing it the source's own colour therefore has to reproduce the plain draw.
        px::maskSpan(&m, &c.src, 1, c.src | 0xFF000000u);
        EXPECT_EQ(m, c.expected) << "mask: " << c.what;
    }
}

TEST(FillRule, OpaqueSetsAllFourBytesBlendKeepsAlpha) {
    std::array<uint32_t, 3> row{argb(0, 1, 2, 3), argb(77, 4, 5, 6), argb(255, 7, 8, 9)};
    px::fillSpanOpaque(row.data(), 3, argb(255, 10, 20, 30));
    for (uint32_t p : row) EXPECT_EQ(p, argb(255, 10, 20, 30));

    row = {argb(0, 0, 0, 0), argb(77, 255, 255, 255), argb(200, 0, 0, 0)};
    // Over the white middle pixel, red gives (255 * 128 + 255 * 127) >> 8 = 254 and green gives
    // (255 * 127) >> 8 = 126, while its alpha stays 77. The opaque fill above replaces alpha as
    // well.
    px::fillSpanBlend(row.data(), 3, argb(128, 255, 0, 255));
    EXPECT_EQ(row[0], argb(0, 127, 0, 127));
    EXPECT_EQ(row[1], argb(77, 254, 126, 254));
    EXPECT_EQ(row[2], argb(200, 127, 0, 127));
}

// Every SIMD variant must give the scalar bytes, at every length (to reach each tail), start
// alignment and mix of the special alphas, and write nothing outside its span.
struct Variant {
    const char* name;
    // A function and not a stored flag, so the CPU is asked when a test starts and not while the
    // table is being built.
    bool (*available)();
    // The pointer types are taken from the px:: functions, so a variant whose signature drifts
    // from them no longer compiles in the table.
    decltype(&px::blendSpan) blend;
    decltype(&px::maskSpan) mask;
    decltype(&px::fillSpanOpaque) fillOpaque;
    decltype(&px::fillSpanBlend) fillBlend;
    decltype(&px::copySpan) copy;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing parameter
// would be shown as raw bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

bool always() { return true; }

// "dispatched" goes through the px:: entry points that callers use, the others name one
// instruction set directly. This way the SSE2 code is still tested on a machine where dispatch
// picks AVX2.
const Variant kVariants[] = {
    {"dispatched", always, px::blendSpan, px::maskSpan, px::fillSpanOpaque, px::fillSpanBlend, px::copySpan},
    {"sse2", always, px::sse2::blendSpan, px::sse2::maskSpan, px::sse2::fillSpanOpaque, px::sse2::fillSpanBlend,
     px::sse2::copySpan},
    {"avx2", px::cpuHasAvx2, px::avx2::blendSpan, px::avx2::maskSpan, px::avx2::fillSpanOpaque,
     px::avx2::fillSpanBlend, px::avx2::copySpan},
};

class KernelVsScalar : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no AVX2 instruction is
        // executed on a CPU without it.
        if (!GetParam().available()) GTEST_SKIP() << "CPU lacks " << GetParam().name;
    }

    // Guard pixels ahead of the span, counted in pixels. Nine is one more than the eight that fit
    // in an AVX2 register, so a whole stray step just before the span lands on guards.
    static constexpr int kGuard = 9;
    static constexpr uint32_t kGuardPixel = 0xDEADBEEFu;
    // GoogleTest builds a new fixture for every test, so each one starts the same sequence again.
    std::mt19937 rng{1234};

    // Five of the eight picks take a special alpha; picks 5 to 7 draw any byte. Uniform bytes
    // alone would hit 0 or 255 too rarely to exercise those branches.
    uint32_t randomAlpha() {
        static constexpr uint32_t special[] = {0, 1, 128, 254, 255};
        uint32_t pick = rng() % 8;
        return pick < 5 ? special[pick] : rng() & 0xFF;
    }
    uint32_t randomPixel() { return randomAlpha() << 24 | (rng() & 0xFFFFFF); }

    // Source runs of one alpha class make whole SIMD steps transparent or opaque too.
    std::vector<uint32_t> randomRow(int n, bool runs) {
        std::vector<uint32_t> row(n);
        uint32_t a = randomAlpha();
        for (uint32_t& p : row) {
            // With runs, the alpha is redrawn about once in six pixels, long enough to fill a
            // four-pixel SSE2 step with one class. Without runs, each pixel draws its own.
            if (!runs || rng() % 6 == 0) a = randomAlpha();
            p = (runs ? a : randomAlpha()) << 24 | (rng() & 0xFFFFFF);
        }
        return row;
    }

    // Runs op on a copy of dst placed at offset inside guard pixels, and checks the guards.
    template <typename Op>
    std::vector<uint32_t> run(const std::vector<uint32_t>& dst, int offset, Op op) {
        // The tail keeps 17 - offset guards: 17 at offset 0 and 2 at offset 15. An offset above 17
        // would make the copy below run past the buffer.
        std::vector<uint32_t> buf(dst.size() + 2 * kGuard + 8, kGuardPixel);
        std::copy(dst.begin(), dst.end(), buf.begin() + kGuard + offset);
        op(buf.data() + kGuard + offset);
        for (int i = 0; i < kGuard + offset; ++i) EXPECT_EQ(buf[i], kGuardPixel) << "before span";
        for (size_t i = kGuard + offset + dst.size(); i < buf.size(); ++i) EXPECT_EQ(buf[i], kGuardPixel) << "after span";
        // Only the span is returned, so results of two runs can be compared directly; the guards
        // have been checked by now.
        return {buf.begin() + kGuard + offset, buf.begin() + kGuard + offset + dst.size()};
    }
};

TEST_P(KernelVsScalar, MatchesReferenceAtEveryLengthAndAlignment) {
    const Variant& v = GetParam();
    for (int n = 0; n <= 70; ++n) {
        for (int offset = 0; offset < 16; ++offset) {
            SCOPED_TRACE(testing::Message() << v.name << " n=" << n << " offset=" << offset);
            // The parity of n + offset alternates, so every length meets both run-like and fully
            // mixed sources.
            bool runs = (n + offset) % 2 == 0;
            std::vector<uint32_t> src = randomRow(n, runs);
            std::vector<uint32_t> dst = randomRow(n, false);
            // Source at a different misalignment from the destination.
            std::vector<uint32_t> srcBuf(n + 8);
            // The shift is 0 to 7 pixels (offset 1 gives 3, offset 3 gives 1), which is why srcBuf
            // has eight spare pixels.
            uint32_t* s = srcBuf.data() + (offset * 3) % 8;
            std::copy(src.begin(), src.end(), s);
            uint32_t colour = randomPixel();
            // 1 + rng() % 254 yields alphas 1 to 254. The blending fill is compared only in that
            // range, while the opaque fill takes colour with whatever alpha it has and must store
            // it unchanged.
            uint32_t partial = (1 + rng() % 254) << 24 | (rng() & 0xFFFFFF);

            // Both kernels start from the same dst at the same offset, since run() copies it each
            // time. The scalar kernel thus gets the guard checks too.
            auto expect = [&](auto ref, auto got, const char* what) {
                EXPECT_EQ(run(dst, offset, got), run(dst, offset, ref)) << what;
            };
            expect([&](uint32_t* d) { px::scalar::blendSpan(d, s, n); }, [&](uint32_t* d) { v.blend(d, s, n); }, "blend");
            expect([&](uint32_t* d) { px::scalar::maskSpan(d, s, n, colour); },
                   [&](uint32_t* d) { v.mask(d, s, n, colour); }, "mask");
            expect([&](uint32_t* d) { px::scalar::fillSpanOpaque(d, n, colour); },
                   [&](uint32_t* d) { v.fillOpaque(d, n, colour); }, "fill opaque");
            expect([&](uint32_t* d) { px::scalar::fillSpanBlend(d, n, partial); },
                   [&](uint32_t* d) { v.fillBlend(d, n, partial); }, "fill blend");
            expect([&](uint32_t* d) { px::scalar::copySpan(d, s, n); }, [&](uint32_t* d) { v.copy(d, s, n); }, "copy");
        }
    }
}

// All 256 x 256 (s, d) pairs for every alpha: the blend arithmetic has no rounding corner left.
TEST_P(KernelVsScalar, ExhaustiveChannelsForEveryAlpha) {
    const Variant& v = GetParam();
    std::vector<uint32_t> src(256 * 256), dst(256 * 256);
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t s = 0; s < 256; ++s)
            for (uint32_t d = 0; d < 256; ++d) {
                // Each channel maps s and d one to one onto 0 to 255, so red, green and blue all
                // meet all 65536 pairs, but in different places. A kernel that mixed up channels
                // would therefore not match.
                src[s * 256 + d] = argb(a, s, 255 - s, s ^ 0x5A);
                dst[s * 256 + d] = argb(d ^ 0x33, d, d ^ 0xA5, 255 - d);
            }
        std::vector<uint32_t> want = dst, got = dst;
        px::scalar::blendSpan(want.data(), src.data(), static_cast<int>(src.size()));
        v.blend(got.data(), src.data(), static_cast<int>(src.size()));
        // ASSERT and not EXPECT: one wrong alpha is enough, and going on could print up to 256
        // failures of 65536 pixels each.
        ASSERT_EQ(got, want) << "blend, alpha " << a;
        // The fill comparison leaves out the two end alphas, matching the 1 to 254 range used for
        // partial above.
        if (a == 0 || a == 255) continue;
        want = dst;
        got = dst;
        uint32_t colour = argb(a, 255, 128, 1);
        px::scalar::fillSpanBlend(want.data(), static_cast<int>(dst.size()), colour);
        v.fillBlend(got.data(), static_cast<int>(dst.size()), colour);
        ASSERT_EQ(got, want) << "fill blend, alpha " << a;
    }
}

TEST_P(KernelVsScalar, DestinationAlphaNeverChangesUnderBlending) {
    const Variant& v = GetParam();
    std::vector<uint32_t> src = randomRow(257, true), dst = randomRow(257, false);
    std::vector<uint32_t> out = dst;
    // The three kernels run one after another on the same buffer, so an alpha changed by any of
    // them shows at the end. A length of 257 leaves one pixel over after steps of four or eight.
    v.blend(out.data(), src.data(), 257);
    v.mask(out.data(), src.data(), 257, 0xFF123456u);
    v.fillBlend(out.data(), 257, 0x80654321u);
    for (size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(out[i] >> 24, dst[i] >> 24) << i;
}

// A negative count must behave like an empty span. Source and colours are not transparent, so even
// one processed pixel would differ from the guard value.
TEST_P(KernelVsScalar, NegativeLengthWritesNothing) {
    const Variant& v = GetParam();
    std::vector<uint32_t> src(8, 0x80FFFFFFu), dst(8, kGuardPixel);
    v.blend(dst.data(), src.data(), -1);
    v.mask(dst.data(), src.data(), -5, 0xFF000000u);
    v.fillOpaque(dst.data(), -1, 0xFF000000u);
    v.fillBlend(dst.data(), -8, 0x80000000u);
    v.copy(dst.data(), src.data(), -1);
    EXPECT_EQ(dst, std::vector<uint32_t>(8, kGuardPixel));
}

// The whole-rectangle kernels against the scalar span kernel row by row, on random rectangles of
// a block picture and of a picture with one allocation a row, including fills of whole rows
// (one span) and rectangles at every start alignment; nothing outside the rectangle changes.
struct RectVariant {
    const char* name;
    bool (*available)();
    decltype(&px::blendRect) blend;
    decltype(&px::maskRect) mask;
    decltype(&px::copyRect) copy;
    decltype(&px::fillRectOpaque) fillOpaque;
    decltype(&px::fillRectBlend) fillBlend;
};

void PrintTo(const RectVariant& v, std::ostream* os) { *os << v.name; }

// The scalar set is listed here as well, because the reference is the scalar span kernel called
// row by row and not the scalar rectangle kernel.
const RectVariant kRectVariants[] = {
    {"dispatched", always, px::blendRect, px::maskRect, px::copyRect, px::fillRectOpaque, px::fillRectBlend},
    {"scalar", always, px::scalar::blendRect, px::scalar::maskRect, px::scalar::copyRect, px::scalar::fillRectOpaque,
     px::scalar::fillRectBlend},
    {"sse2", always, px::sse2::blendRect, px::sse2::maskRect, px::sse2::copyRect, px::sse2::fillRectOpaque,
     px::sse2::fillRectBlend},
    {"avx2", px::cpuHasAvx2, px::avx2::blendRect, px::avx2::maskRect, px::avx2::copyRect, px::avx2::fillRectOpaque,
     px::avx2::fillRectBlend},
};

// A picture of w x h pixels kept either as one block or one allocation a row.
struct Picture {
    int w, h;
    std::vector<uint32_t> block;
    std::vector<std::vector<uint32_t>> rowStore;
    std::vector<uint32_t*> rowPointers;

    Picture(int width, int height, bool asRows, std::mt19937& rng) : w(width), h(height) {
        if (asRows) {
            for (int y = 0; y < h; ++y) {
                rowStore.emplace_back(w);
                for (uint32_t& p : rowStore.back()) p = rng();
            }
            for (auto& r : rowStore) rowPointers.push_back(r.data());
        } else {
            block.resize(size_t(w) * h);
            for (uint32_t& p : block) p = rng();
        }
    }
    // Either a base pointer with a stride of w pixels or an array of row pointers. The view owns
    // nothing and is valid only while the Picture lives.
    px::Rows rows() { return rowPointers.empty() ? px::Rows{block.data(), size_t(w), nullptr} : px::Rows{nullptr, 0, rowPointers.data()}; }
    // Flattens both layouts to the same row order, so whole pictures can be compared.
    std::vector<uint32_t> all() const {
        if (rowStore.empty()) return block;
        std::vector<uint32_t> out;
        for (const auto& r : rowStore) out.insert(out.end(), r.begin(), r.end());
        return out;
    }
};

class RectVsScalar : public ::testing::TestWithParam<RectVariant> {
protected:
    void SetUp() override {
        if (!GetParam().available()) GTEST_SKIP() << "CPU lacks " << GetParam().name;
    }
};

TEST_P(RectVsScalar, MatchesTheSpanReferenceOnRandomRectangles) {
    const RectVariant& v = GetParam();
    std::mt19937 rng(77);
    for (int round = 0; round < 400; ++round) {
        bool asRows = round % 2 == 1;
        int tw = 1 + int(rng() % 90), th = 1 + int(rng() % 12);
        int w = 1 + int(rng() % tw), h = 1 + int(rng() % th);
        // Keeps the rectangle inside the target: with tw 10 and w 4, x is 0 to 6, so x + w never
        // exceeds 10.
        int x = int(rng() % (tw - w + 1)), y = int(rng() % (th - h + 1));
        // Multiples of eight are even, so these rounds use the block layout, where full-width rows
        // lie end to end in memory and a fill may treat them as one span.
        if (round % 8 == 0) x = 0, w = tw;  // whole rows of the target
        // The source can be up to eight columns and two rows larger than the rectangle, so its
        // stride often differs from w.
        int sw = w + int(rng() % 9), sh = h + int(rng() % 3);
        int sx = int(rng() % (sw - w + 1)), sy = int(rng() % (sh - h + 1));
        SCOPED_TRACE(testing::Message() << v.name << " round " << round << " target " << tw << "x" << th << " rect "
                                        << x << "," << y << " " << w << "x" << h);
        // Source layout goes by thirds and target layout by halves, so all four pairings occur.
        Picture source(sw, sh, round % 3 == 0, rng);
        for (int yy = 0; yy < sh; ++yy)  // alphas in runs and the special values too
            for (int xx = 0; xx < sw; ++xx) {
                uint32_t& p = source.rows().at(yy)[xx];
                uint32_t pick = rng() % 4;
                p = (p & 0xFFFFFF) | (pick == 0 ? 0u : pick == 1 ? 0xFF000000u : p & 0xFF000000u);
            }
        uint32_t colour = rng(), partial = (1 + rng() % 254) << 24 | (rng() & 0xFFFFFF);
        const px::Rect src{source.rows(), sx, sy};

        auto check = [&](const char* what, auto rectOp, auto spanOp) {
            // Seeding both pictures with the round number gives them identical pixels without
            // drawing from rng.
            std::mt19937 fill(round);
            Picture got(tw, th, asRows, fill);
            fill.seed(round);
            Picture want(tw, th, asRows, fill);
            rectOp(px::Rect{got.rows(), x, y});
            for (int i = 0; i < h; ++i) spanOp(want.rows().at(y + i) + x, src.row(i));
            // Compares the whole pictures, so a write outside the rectangle fails as well as a
            // wrong pixel inside.
            EXPECT_EQ(got.all(), want.all()) << what;
        };
        check("blend", [&](const px::Rect& d) { v.blend(d, src, w, h); },
              [&](uint32_t* d, const uint32_t* s) { px::scalar::blendSpan(d, s, w); });
        check("mask", [&](const px::Rect& d) { v.mask(d, src, w, h, colour); },
              [&](uint32_t* d, const uint32_t* s) { px::scalar::maskSpan(d, s, w, colour); });
        check("copy", [&](const px::Rect& d) { v.copy(d, src, w, h); },
              [&](uint32_t* d, const uint32_t* s) { px::scalar::copySpan(d, s, w); });
        check("fill opaque", [&](const px::Rect& d) { v.fillOpaque(d, w, h, colour | 0xFF000000u); },
              [&](uint32_t* d, const uint32_t*) { px::scalar::fillSpanOpaque(d, w, colour | 0xFF000000u); });
        check("fill blend", [&](const px::Rect& d) { v.fillBlend(d, w, h, partial); },
              [&](uint32_t* d, const uint32_t*) { px::scalar::fillSpanBlend(d, w, partial); });
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, RectVsScalar, ::testing::ValuesIn(kRectVariants),
                         [](const auto& info) { return std::string(info.param.name); });

// The generator puts the variant's name in the test name, so one variant can be picked with a
// filter. Names must be unique within a table.
INSTANTIATE_TEST_SUITE_P(Variants, KernelVsScalar, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dispatch, PicksAvx2WhenTheCpuHasIt) {
    EXPECT_STREQ(px::activeVariant(), px::cpuHasAvx2() ? "avx2" : "sse2");
}

}  // namespace
