/*
 * Checks the run coding of picture rows and the decoders that draw it. Rows are encoded to bytes
 * and compared with written-out layouts, or drawn onto random targets and compared with a simple
 * reference. The clipping decoders are held to a per-pixel rule first; the decoders for draws
 * wholly inside a target, and the export at the end, are then held to the dispatched clipping
 * decoder. Each parameterised suite runs the same tests on a dispatched, an SSE2 and an AVX2
 * version, and skips what the CPU cannot run.
 */
#include "core/fast_coding.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/buffer.h"
#include "core/fast_spans.h"
#include "core/pixel_kernels.h"

namespace fast = vsk::fast;

namespace {

// The alpha is the top byte. This pixel has a colour although its alpha is zero, so a coder that
// tested the whole pixel for zero would fail here.
constexpr uint32_t kTransparent = 0x00112233u;
constexpr uint32_t kOpaque = 0xFFA0B0C0u;
constexpr uint32_t kHalf = 0x80FF00FFu;

// Builds an expected code: the header gives kind and count bytes, and the pixels follow as they
// lie in memory, so on a little-endian CPU 0x04030201 becomes 1, 2, 3, 4.
std::vector<uint8_t> bytesOf(std::initializer_list<int> header, const std::vector<uint32_t>& pixels = {}) {
    std::vector<uint8_t> out(header.begin(), header.end());
    const auto* p = reinterpret_cast<const uint8_t*>(pixels.data());
    out.insert(out.end(), p, p + pixels.size() * 4);
    return out;
}

// Builds a row from pairs of count and pixel, so {{3, a}, {2, b}} gives a, a, a, b, b.
std::vector<uint32_t> concat(std::initializer_list<std::pair<int, uint32_t>> parts) {
    std::vector<uint32_t> row;
    for (auto [count, pixel] : parts) row.insert(row.end(), count, pixel);
    return row;
}

TEST(FastCoding, ByteLayouts) {
    struct Case {
        const char* what;
        std::vector<uint32_t> row;
        std::vector<uint8_t> expected;
    };
    // The first byte is the kind: 1 and 2 skip, 3 and 4 copy opaque pixels, 5 and 6 hold mixed
    // ones. Odd kinds have a one-byte count and even kinds a two-byte count, low byte first: 280
    // is 0x0118 and is written 0x18, 0x01. The count leaves the padding out, so 300 stays 300
    // although 304 pixels are stored.
    const Case cases[] = {
        {"280 transparent then 20 opaque", concat({{280, kTransparent}, {20, kOpaque}}),
         bytesOf({2, 0x18, 0x01, 3, 20}, std::vector<uint32_t>(20, kOpaque))},
        {"fully transparent 10 pixels", concat({{10, kTransparent}}), bytesOf({1, 10})},
        {"255 is still a short count", concat({{255, kTransparent}}), bytesOf({1, 255})},
        {"256 needs the long form", concat({{256, kTransparent}}), bytesOf({2, 0, 1})},
        {"long translucent run, padded to 304 stored pixels", concat({{300, kHalf}}),
         bytesOf({6, 0x2C, 0x01}, concat({{300, kHalf}, {4, 0}}))},
        {"long opaque run", concat({{256, kOpaque}}), bytesOf({4, 0, 1}, std::vector<uint32_t>(256, kOpaque))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fast::encodeRow(c.row.data(), static_cast<int>(c.row.size())), c.expected) << c.what;
    }
    // Transparent pixels are skipped; the others make one run, mixed when any is translucent.
    // Stored pixels keep all four bytes; mixed runs are padded with zero pixels to a multiple of 8.
    std::vector<uint32_t> row = {kOpaque, kOpaque, kTransparent, kOpaque, kHalf, 0x01000000u, kTransparent};
    // The two leading opaque pixels stand alone before a gap, so they are a copy run. After the
    // gap an opaque pixel has translucent neighbours and joins their run: three pixels, then five
    // of padding to make eight.
    std::vector<uint8_t> expected = bytesOf({3, 2}, {kOpaque, kOpaque});
    expected.insert(expected.end(), {1, 1});
    std::vector<uint8_t> mixed = bytesOf({5, 3}, concat({{1, kOpaque}, {1, kHalf}, {1, 0x01000000u}, {5, 0}}));
    expected.insert(expected.end(), mixed.begin(), mixed.end());
    expected.insert(expected.end(), {1, 1});
    EXPECT_EQ(fast::encodeRow(row.data(), 7), expected);
}

TEST(FastCoding, RunsLongerThanTheCountFieldAreSplit) {
    std::vector<uint32_t> row(70000, kTransparent);
    // A two-byte count ends at 65535, which leaves 70000 - 65535 = 4465, or 0x1171, for a second
    // skip.
    EXPECT_EQ(fast::encodeRow(row.data(), 70000), bytesOf({2, 0xFF, 0xFF, 2, 0x71, 0x11}));
    std::vector<uint32_t> opaque(65535 + 10, kOpaque);
    std::vector<uint8_t> code = fast::encodeRow(opaque.data(), static_cast<int>(opaque.size()));
    // The first run takes three header bytes and 65535 pixels; the ten pixels left fit a short run
    // with two header bytes.
    EXPECT_EQ(code.size(), 3 + 65535 * 4 + 2 + 10 * 4);
    EXPECT_EQ(fast::codedWidth(code.data(), code.size()), 65545);
}

TEST(FastCoding, EmptyRowCodesToNothing) {
    // A null row is allowed when the width is zero.
    EXPECT_TRUE(fast::encodeRow(nullptr, 0).empty());
    uint32_t p = kOpaque;
    EXPECT_TRUE(fast::encodeRow(&p, 0).empty());
}

// Coding must always advance, whatever the alphas: the coded width is the row's width.
TEST(FastCoding, EveryAlphaAdvances) {
    std::vector<uint32_t> row(256);
    // Each alpha value stands once, at the index equal to it, so only the first pixel is
    // transparent.
    for (uint32_t a = 0; a < 256; ++a) row[a] = a << 24 | 0x123456;
    std::vector<uint8_t> code = fast::encodeRow(row.data(), 256);
    EXPECT_EQ(fast::codedWidth(code.data(), code.size()), 256);
    std::vector<uint32_t> partial(1000, 0x7F000000u);
    code = fast::encodeRow(partial.data(), 1000);
    EXPECT_EQ(fast::codedWidth(code.data(), code.size()), 1000);
}

// What a fast draw must give: the blended draw, except that opaque pixels take their alpha too.
void referenceDraw(const std::vector<uint32_t>& src, std::vector<uint32_t>& dst, int x) {
    for (size_t i = 0; i < src.size(); ++i) {
        // The column is computed as a signed number, because a row may start left of the target:
        // at x = -3 the pixel with index 1 falls on column -2 and is passed over.
        long col = x + static_cast<long>(i);
        if (col < 0 || col >= static_cast<long>(dst.size())) continue;
        if (src[i] >> 24 == 255)
            dst[col] = src[i];
        else
            vsk::px::scalar::blendSpan(&dst[col], &src[i], 1);
    }
}

// One version of the clipping decoder. The fixture asks available before it draws, since calling a
// version with instructions the CPU lacks would end the whole test program.
struct Decoder {
    const char* name;
    bool (*available)();
    decltype(&fast::drawRow) draw;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would print the parameter as raw bytes.
void PrintTo(const Decoder& d, std::ostream* os) { *os << d.name; }

bool always() { return true; }

// The row as the one job of a whole draw.
template <auto drawRows>
void asOneJob(const uint8_t* code, size_t size, uint32_t* dst, int x, int width) {
    // Wrapping the row in a list of one job gives the many-row decoders the signature of the
    // single-row ones, so both kinds go through the same tests.
    fast::RowJob job{code, size, dst};
    drawRows(&job, 1, x, width);
}

// The names become part of the test names below, so they must be unique and hold only letters,
// digits and underscores.
const Decoder kDecoders[] = {
    {"dispatched", always, fast::drawRow},
    {"sse2", always, fast::sse2::drawRow},
    {"avx2", vsk::px::cpuHasAvx2, fast::avx2::drawRow},
    {"rows_dispatched", always, asOneJob<fast::drawRows>},
    {"rows_sse2", always, asOneJob<fast::sse2::drawRows>},
    {"rows_avx2", vsk::px::cpuHasAvx2, asOneJob<fast::avx2::drawRows>},
};

class FastDraw : public ::testing::TestWithParam<Decoder> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!GetParam().available()) GTEST_SKIP() << "CPU lacks " << GetParam().name;
    }

    // Pixels of a known value on both sides of the target, which show a write outside it even in a
    // build without ASan.
    static constexpr int kGuard = 4;
    static constexpr uint32_t kGuardPixel = 0xDEADBEEFu;
    // GoogleTest makes a new fixture for each test, so every decoder starts from the same seed and
    // meets the same pictures.
    std::mt19937 rng{77};

    // A row of runs of random lengths (some long enough for the two-byte kinds) and classes.
    std::vector<uint32_t> randomRow(int width, int maxRun) {
        std::vector<uint32_t> row;
        while (static_cast<int>(row.size()) < width) {
            // Lengths go from 1 to maxRun, and the last stretch is cut where the row is full.
            // Neighbouring stretches may draw the same class, so a coded run can be longer than
            // maxRun.
            int len = 1 + static_cast<int>(rng() % maxRun);
            uint32_t cls = rng() % 3;
            for (int i = 0; i < len && static_cast<int>(row.size()) < width; ++i) {
                // Translucent pixels get an alpha from 1 to 254, each its own; 0 and 255 belong to
                // the other two classes.
                uint32_t a = cls == 0 ? 0 : cls == 1 ? 255 : 1 + rng() % 254;
                row.push_back(a << 24 | (rng() & 0xFFFFFF));
            }
        }
        return row;
    }

    std::vector<uint32_t> randomTarget(int width) {
        std::vector<uint32_t> t(width);
        // The target's alpha is random too, so a wrong result alpha shows as well as a wrong
        // colour.
        for (uint32_t& p : t) p = rng();
        return t;
    }

    // Encodes src, draws it at x with the decoder under test and compares with referenceDraw. It
    // draws twice from the same starting target: first between guard pixels, then into an
    // allocation of exactly the target's size.
    void expectDrawMatches(const std::vector<uint32_t>& src, int x, int targetWidth) {
        SCOPED_TRACE(testing::Message() << "width " << src.size() << " at x=" << x << " onto " << targetWidth);
        std::vector<uint8_t> code = fast::encodeRow(src.data(), static_cast<int>(src.size()));
        std::vector<uint32_t> target = randomTarget(targetWidth);
        std::vector<uint32_t> want = target;
        referenceDraw(src, want, x);
        std::vector<uint32_t> guarded(targetWidth + 2 * kGuard, kGuardPixel);
        std::copy(target.begin(), target.end(), guarded.begin() + kGuard);
        // The pointer is to column 0 of the target, not to the column where the picture starts; x
        // is passed apart and may be negative.
        GetParam().draw(code.data(), code.size(), guarded.data() + kGuard, x, targetWidth);
        for (int i = 0; i < kGuard; ++i) {
            ASSERT_EQ(guarded[i], kGuardPixel) << "left guard";
            ASSERT_EQ(guarded[kGuard + targetWidth + i], kGuardPixel) << "right guard";
        }
        ASSERT_EQ(std::vector<uint32_t>(guarded.begin() + kGuard, guarded.end() - kGuard), want);
        // Once more into a row of exactly the target's size, so ASan sees any read past it.
        std::vector<uint32_t> exact = target;
        GetParam().draw(code.data(), code.size(), exact.data(), x, targetWidth);
        ASSERT_EQ(exact, want);
    }
};

TEST_P(FastDraw, ClippedAtEveryPositionMatchesTheReference) {
    for (int rep = 0; rep < 20; ++rep) {
        std::vector<uint32_t> src = randomRow(50, 12);
        // The row is 50 wide and the target 40, so something is visible from x = -49 to 39. The
        // range goes past both ends to take in the positions where nothing is.
        for (int x = -55; x <= 45; ++x) expectDrawMatches(src, x, 40);
    }
}

TEST_P(FastDraw, LongRunsPartlyVisible) {
    // Two-byte runs of every class, cut at both ends of a narrower target.
    std::vector<uint32_t> src = concat({{300, kTransparent}, {400, kOpaque}, {350, kHalf}, {20, kOpaque}});
    // The classes start at columns 0, 300, 700 and 1050. At x = -699 the target's first pixel is
    // the last opaque one of its stretch, at -299 it is the last transparent one, and at -1000 the
    // row ends at column 69 of the target.
    for (int x : {-1000, -699, -650, -310, -299, -1, 0, 1, 150, 199}) expectDrawMatches(src, x, 200);
    for (int rep = 0; rep < 5; ++rep) {
        src = randomRow(2000, 600);
        for (int x : {-1500, -333, 0, 77, 900}) expectDrawMatches(src, x, 1000);
    }
}

// Short translucent runs at the ends of rows and codes, where a whole SIMD step does not fit
// after the run, on narrow and wide targets.
TEST_P(FastDraw, ShortRunsAtTheEdges) {
    // Stored mixed pixels come in groups of eight, so a translucent run of 1 to 17 pixels covers
    // one, two and three groups with each amount of padding.
    for (int n = 1; n <= 17; ++n) {
        std::vector<uint32_t> alone = concat({{n, kHalf}});
        std::vector<uint32_t> last = concat({{3, kTransparent}, {9, kOpaque}, {n, 0x40102030u}});
        std::vector<uint32_t> first = concat({{n, 0xC0302010u}, {2, kOpaque}, {1, kTransparent}});
        for (const auto& src : {alone, last, first}) {
            int w = static_cast<int>(src.size());
            // At x = -n the translucent pixels that begin a row lie just outside the left edge,
            // and at -1 the row is cut inside its first pixels.
            for (int x : {0, 1, -1, -n, 5}) {
                expectDrawMatches(src, x, w);
                expectDrawMatches(src, x, w + 9);
                expectDrawMatches(src, x, 64);
            }
            // Puts the last pixel of the row in the last column, so that any padding drawn after
            // it would land outside the target.
            expectDrawMatches(src, 64 - w, 64);
        }
    }
}

TEST_P(FastDraw, NothingVisible) {
    std::vector<uint32_t> src = randomRow(30, 5);
    // The 30 pixels end just left of the target at -30 and start just right of it at 40; the other
    // two places are far off.
    for (int x : {-30, -1000, 40, 100000}) expectDrawMatches(src, x, 40);
    std::vector<uint8_t> code = fast::encodeRow(src.data(), 30);
    uint32_t untouched = kGuardPixel;
    // A target of no width must be left alone, even though the code itself holds pixels.
    GetParam().draw(code.data(), code.size(), &untouched, 0, 0);
    EXPECT_EQ(untouched, kGuardPixel);
}

// A damaged code never reads past its end (ASan checks the exact-size copies) and draws only
// its complete runs.
TEST_P(FastDraw, MalformedCodeStopsWhereItGoesWrong) {
    std::vector<uint32_t> src = concat({{3, kOpaque}, {2, kTransparent}, {4, kHalf}});
    std::vector<uint8_t> code = fast::encodeRow(src.data(), 9);
    // The whole code has 50 bytes: 14 for the copy run, 2 for the skip and 34 for the mixed run,
    // whose four pixels are padded to eight. Every proper prefix is tried, the empty one included.
    for (size_t cut = 0; cut < code.size(); ++cut) {
        std::vector<uint8_t> truncated(code.begin(), code.begin() + cut);
        std::vector<uint32_t> target(9, 0);
        GetParam().draw(truncated.data(), truncated.size(), target.data(), 0, 9);
        bool firstRunComplete = cut >= 2 + 3 * 4;
        EXPECT_EQ(target[0], firstRunComplete ? kOpaque : 0u) << cut;
        // The last pixel belongs to the mixed run, which is complete only at 50 bytes, so no cut
        // may draw it.
        EXPECT_EQ(target[8], 0u) << cut;
        // Cut at a run boundary the code is merely shorter.
        long width = cut == 0 ? 0 : cut == 14 ? 3 : cut == 16 ? 5 : -1;
        EXPECT_EQ(fast::codedWidth(truncated.data(), truncated.size()), width) << cut;
    }
    // One good copied pixel, then kind 9, which does not exist. Drawing keeps the pixel and stops
    // there, while codedWidth rejects the code as a whole with -1.
    std::vector<uint8_t> badKind = {3, 1, 1, 2, 3, 4, 9, 5, 1, 0, 0, 0, 255};
    std::vector<uint32_t> target(4, 0);
    GetParam().draw(badKind.data(), badKind.size(), target.data(), 0, 4);
    EXPECT_EQ(target, (std::vector<uint32_t>{0x04030201u, 0, 0, 0}));
    EXPECT_EQ(fast::codedWidth(badKind.data(), badKind.size()), -1);
}

// Runs of no pixels are never coded, but a damaged code may hold them: they draw nothing and
// read nothing past their two bytes.
TEST_P(FastDraw, EmptyRunsDrawNothing) {
    for (uint8_t kind : {3, 5}) {
        SCOPED_TRACE(int(kind));
        // The code ends right after the two header bytes, so a decoder that loaded a pixel before
        // it looked at the count would read past the end.
        std::vector<uint8_t> alone = {kind, 0};
        uint32_t untouched = kGuardPixel;
        GetParam().draw(alone.data(), alone.size(), &untouched, 0, 1);
        EXPECT_EQ(untouched, kGuardPixel);
        std::vector<uint8_t> code = {kind, 0, 1, 1, 3, 1, 1, 2, 3, 4};  // empty, skip 1, copy 1
        std::vector<uint32_t> target(3, 0);
        GetParam().draw(code.data(), code.size(), target.data(), 0, 3);
        EXPECT_EQ(target, (std::vector<uint32_t>{0, 0x04030201u, 0}));
    }
}

// ---- checked rows and the decoder for draws wholly inside the target -------------------------

TEST(CheckedReach, AcceptsWhatTheEncoderMakesAndReachesIntoThePadding) {
    std::vector<uint32_t> row = concat({{3, kTransparent}, {5, kHalf}, {2, kTransparent}});
    std::vector<uint8_t> code = fast::encodeRow(row.data(), 10);
    EXPECT_EQ(fast::checkedReach(code.data(), code.size(), 10), 3 + 8);  // five mixed pixels padded to eight
    // The counts must add up to exactly the width asked for; here they make 10, not 11.
    EXPECT_EQ(fast::checkedReach(code.data(), code.size(), 11), -1);
    row = concat({{40, kOpaque}, {2, kTransparent}});
    code = fast::encodeRow(row.data(), 42);
    // A skip at the end writes nothing, so the reach stops at 40 although the row is 42 wide.
    EXPECT_EQ(fast::checkedReach(code.data(), code.size(), 42), 40);
    EXPECT_EQ(fast::checkedReach(nullptr, 0, 0), 0);
}

// Damaged codes are refused when a fast buffer is made from them, not when it is drawn.
TEST(FastBufferFromCode, RefusesDamagedRows) {
    std::vector<uint32_t> row = concat({{2, kOpaque}, {3, kHalf}, {1, kTransparent}});
    const std::vector<uint8_t> good = fast::encodeRow(row.data(), 6);
    // The counts of emptyRun add up to the right width of 6, so only the check for a run of no
    // pixels can refuse it.
    std::vector<uint8_t> badPadding = good, badKind = good, emptyRun = {1, 0, 1, 6};
    // The last two bytes are the final skip and the four before them the eighth stored pixel, so
    // this is the alpha byte of the seventh. The run has only five real pixels.
    badPadding[good.size() - 3 - 4] = 1;  // a byte of the mixed run's padding
    badKind[0] = 7;
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
    };
    const Case cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"too narrow", bytesOf({1, 5})},
        {"too wide", bytesOf({1, 7})},
        {"unknown kind", badKind},
        {"run of no pixels", emptyRun},
        {"padding not transparent", badPadding},
    };
    vsk::tfastBuffer ok;
    ASSERT_TRUE(ok.CreateFromCode(6, {good, good}));
    EXPECT_EQ(ok.codeOfRow(1), good);
    for (const Case& c : cases) {
        vsk::tfastBuffer fast;
        // The first row is good and only the second is damaged: one bad row refuses the whole
        // buffer, and the good row must not stay behind in it.
        EXPECT_FALSE(fast.CreateFromCode(6, {good, c.code})) << c.what;
        EXPECT_TRUE(fast.codeOfRow(0).empty()) << c.what;
    }
}

// A decoder that takes all rows in one block and gets no target width, so it cannot clip. The
// caller must see to it that every row fits, padding included.
struct InsideDecoder {
    const char* name;
    bool (*available)();
    decltype(&fast::drawInside) draw;
};

void PrintTo(const InsideDecoder& d, std::ostream* os) { *os << d.name; }

const InsideDecoder kInsideDecoders[] = {
    {"dispatched", always, fast::drawInside},
    {"sse2", always, fast::sse2::drawInside},
    {"avx2", vsk::px::cpuHasAvx2, fast::avx2::drawInside},
};

class InsideDecode : public ::testing::TestWithParam<InsideDecoder> {
protected:
    void SetUp() override {
        if (!GetParam().available()) GTEST_SKIP() << "CPU lacks " << GetParam().name;
    }
    std::mt19937 rng{5};
};

// Random pictures drawn at every place where the rows (padding included) fit: the same pixels
// as the clipping decoder.
TEST_P(InsideDecode, MatchesTheClippingDecoder) {
    for (int rep = 0; rep < 30; ++rep) {
        // Padding adds at most seven pixels to a row, so a target at least eight wider than the
        // picture has room for every row at x = 0 or more.
        int w = 1 + int(rng() % 70), h = 1 + int(rng() % 5), tw = w + 8 + int(rng() % 20);
        std::vector<std::vector<uint8_t>> rows;
        // Offsets into the block, one more than there are rows: row y lies from starts[y] up to
        // starts[y + 1].
        std::vector<size_t> starts{0};
        std::vector<uint8_t> block;
        long reach = 0;
        for (int y = 0; y < h; ++y) {
            std::vector<uint32_t> src;
            while (int(src.size()) < w) {
                uint32_t cls = rng() % 3, len = 1 + rng() % 40;
                for (uint32_t i = 0; i < len && int(src.size()) < w; ++i)
                    src.push_back((cls == 0 ? 0u : cls == 1 ? 255u : 1 + rng() % 254) << 24 | (rng() & 0xFFFFFF));
            }
            rows.push_back(fast::encodeRow(src.data(), w));
            long r = fast::checkedReach(rows.back().data(), rows.back().size(), w);
            ASSERT_GE(r, 0);
            // The widest reach of all rows decides where the picture still fits, since one x
            // serves them all.
            reach = std::max(reach, r);
            block.insert(block.end(), rows.back().begin(), rows.back().end());
            starts.push_back(block.size());
        }
        // The last x puts the end of the widest row, with its padding, exactly on the target's
        // right edge.
        for (int x = 0; x + reach <= tw; ++x) {
            SCOPED_TRACE(testing::Message() << "rep " << rep << " x " << x << " width " << w << " onto " << tw);
            std::vector<uint32_t> target(size_t(tw) * h);
            for (uint32_t& p : target) p = rng();
            std::vector<uint32_t> want = target;
            for (int y = 0; y < h; ++y)
                fast::drawRow(rows[y].data(), rows[y].size(), want.data() + size_t(y) * tw, x, tw);
            GetParam().draw(block.data(), starts.data(), h, vsk::px::Rect{{target.data(), size_t(tw), nullptr}, x, 0}, w);
            ASSERT_EQ(target, want);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Decoders, InsideDecode, ::testing::ValuesIn(kInsideDecoders),
                         [](const auto& info) { return std::string(info.param.name); });

// A decoder that works from a table of spans made beforehand. It still gets the code block, which
// must be the one the table was made from, and it can draw a band of the rows.
struct SpanDecoder {
    const char* name;
    bool (*available)();
    decltype(&fast::drawSpans) draw;
};

void PrintTo(const SpanDecoder& d, std::ostream* os) { *os << d.name; }

const SpanDecoder kSpanDecoders[] = {
    {"dispatched", always, fast::drawSpans},
    {"sse2", always, fast::sse2::drawSpans},
    {"avx2", vsk::px::cpuHasAvx2, fast::avx2::drawSpans},
};

class SpanDecode : public ::testing::TestWithParam<SpanDecoder> {
protected:
    void SetUp() override {
        if (!GetParam().available()) GTEST_SKIP() << "CPU lacks " << GetParam().name;
    }
    std::mt19937 rng{11};

    // A row of stretches of one class each (transparent, opaque, translucent), up to maxRun long.
    std::vector<uint32_t> randomRow(int w, uint32_t maxRun) {
        std::vector<uint32_t> src;
        while (int(src.size()) < w) {
            uint32_t cls = rng() % 3, len = 1 + rng() % maxRun;
            for (uint32_t i = 0; i < len && int(src.size()) < w; ++i)
                src.push_back((cls == 0 ? 0u : cls == 1 ? 255u : 1 + rng() % 254) << 24 | (rng() & 0xFFFFFF));
        }
        return src;
    }
};

// Random pictures (short runs of every length a copy's cases split at, and long ones with
// two-byte counts) drawn at every place where the rows fit, and every band of rows: the same
// pixels as the clipping decoder.
TEST_P(SpanDecode, MatchesTheClippingDecoder) {
    struct Shape {
        int maxWidth;
        uint32_t maxRun;
    };
    // The first shape keeps nearly all runs short; the second has runs over 255 pixels, which need
    // the two-byte counts.
    for (Shape shape : {Shape{70, 40}, Shape{600, 400}}) {
        for (int rep = 0; rep < 12; ++rep) {
            int w = 1 + int(rng() % shape.maxWidth), h = 1 + int(rng() % 6), tw = w + 8 + int(rng() % 20);
            std::vector<std::vector<uint8_t>> rows;
            std::vector<size_t> starts{0};
            std::vector<uint8_t> block;
            long reach = 0;
            for (int y = 0; y < h; ++y) {
                std::vector<uint32_t> src = randomRow(w, shape.maxRun);
                rows.push_back(fast::encodeRow(src.data(), w));
                long r = fast::checkedReach(rows.back().data(), rows.back().size(), w);
                ASSERT_GE(r, 0);
                reach = std::max(reach, r);
                block.insert(block.end(), rows.back().begin(), rows.back().end());
                starts.push_back(block.size());
            }
            fast::SpanTable table = fast::makeSpans(block.data(), starts.data(), h);
            ASSERT_EQ(table.rows(), h);
            // The wide pictures are tried at every seventh place only, which keeps the number of
            // draws down.
            int step = shape.maxWidth > 100 ? 7 : 1;
            for (int x = 0; x + reach <= tw; x += step)
                for (int first = 0; first < h; ++first) {
                    // Between one row and all that are left from first, so the band never runs
                    // past the table.
                    int count = 1 + int(rng() % (h - first));
                    SCOPED_TRACE(testing::Message() << "rep " << rep << " x " << x << " rows " << first << "+" << count
                                                    << " width " << w << " onto " << tw);
                    std::vector<uint32_t> target(size_t(tw) * count);
                    for (uint32_t& p : target) p = rng();
                    std::vector<uint32_t> want = target;
                    for (int y = 0; y < count; ++y)
                        fast::drawRow(rows[first + y].data(), rows[first + y].size(), want.data() + size_t(y) * tw, x, tw);
                    // The rectangle's corner is where the band's first row goes, not row 0 of the
                    // picture: the target here has only count rows, and row first lands on its top
                    // one.
                    GetParam().draw(table, block.data(), first, count, vsk::px::Rect{{target.data(), size_t(tw), nullptr}, x, 0});
                    ASSERT_EQ(target, want);
                }
        }
    }
}

// A target of one allocation a row, as a rows buffer keeps them: the same pixels as a block.
TEST_P(SpanDecode, RowPointersGiveTheSamePixelsAsABlock) {
    constexpr int kW = 45, kH = 5, kTw = 64;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<size_t> starts{0};
    std::vector<uint8_t> block;
    for (int y = 0; y < kH; ++y) {
        std::vector<uint32_t> src = randomRow(kW, 20);
        rows.push_back(fast::encodeRow(src.data(), kW));
        block.insert(block.end(), rows.back().begin(), rows.back().end());
        starts.push_back(block.size());
    }
    fast::SpanTable table = fast::makeSpans(block.data(), starts.data(), kH);
    std::vector<uint32_t> pixels(size_t(kTw) * kH);
    for (uint32_t& p : pixels) p = rng();
    std::vector<uint32_t> separate = pixels;
    std::vector<uint32_t*> rowPointers;
    // Going from the last row up and inserting at the front leaves entry y pointing at row y.
    for (int y = kH - 1; y >= 0; --y) rowPointers.insert(rowPointers.begin(), separate.data() + size_t(y) * kTw);
    GetParam().draw(table, block.data(), 1, kH - 1, vsk::px::Rect{{pixels.data(), size_t(kTw), nullptr}, 3, 1});
    // The same draw with row pointers in place of a base and a stride. Both targets started with
    // equal pixels, so any difference comes from how the rows are addressed.
    GetParam().draw(table, block.data(), 1, kH - 1, vsk::px::Rect{{nullptr, 0, rowPointers.data()}, 3, 1});
    EXPECT_EQ(pixels, separate);
}

INSTANTIATE_TEST_SUITE_P(Decoders, SpanDecode, ::testing::ValuesIn(kSpanDecoders),
                         [](const auto& info) { return std::string(info.param.name); });

// A fast buffer drawn through the export at every place around a small target, the edges
// included (which take the clipping decoder): the pixels of the clipping decoder row by row.
// The target is an exact-size block, so ASan sees any write past it.
TEST(FastBufferDraw, InsideAndAtTheEdgesGivesTheClippedPixels) {
    std::mt19937 rng(9);
    constexpr int kW = 21, kH = 6, kTw = 40, kTh = 10;
    vsk::tRowsBuffer picture;
    ASSERT_TRUE(picture.SetSize(kW, kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The class changes every three pixels and shifts by one each row: row 0 starts
            // transparent, row 1 opaque, row 2 translucent.
            uint32_t cls = (x / 3 + y) % 3;
            picture.GetLine(uint16_t(y))[x] = (cls == 0 ? 0u : cls == 1 ? 255u : 1 + rng() % 254) << 24 | (rng() & 0xFFFFFF);
        }
    vsk::tfastBuffer fastBuffer;
    ASSERT_TRUE(fastBuffer.CreateFromBuffer(&picture));
    vsk::tSolidBuffer target, want;
    ASSERT_TRUE(target.SetSize(kTw, kTh));
    ASSERT_TRUE(want.SetSize(kTw, kTh));
    // The tops are -7, -4, -1, 2, 5 and 8: wholly above, cut at the top twice, inside, and cut at
    // the bottom twice. Across, x goes from just outside the left edge to just outside the right
    // one.
    for (int y = -kH - 1; y <= kTh; y += 3)
        for (int x = -kW - 1; x <= kTw + 1; ++x) {
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            // One random value goes to both buffers, so they start out equal.
            for (int i = 0; i < kTw * kTh; ++i) target.pBuffer[i] = want.pBuffer[i] = rng();
            // The result must be 1 even at the places where nothing of the picture is visible.
            ASSERT_EQ(vskDrawBuffer(target.fHandle, fastBuffer.fHandle, x, y), 1);
            for (int row = 0; row < kH; ++row) {
                // The row decoder clips only left and right, so rows above or below the target
                // have to be left out here.
                if (y + row < 0 || y + row >= kTh) continue;
                std::vector<uint8_t> code = fastBuffer.codeOfRow(row);
                fast::drawRow(code.data(), code.size(), want.GetLine(uint16_t(y + row)), x, kTw);
            }
            ASSERT_TRUE(std::equal(target.pBuffer, target.pBuffer + kTw * kTh, want.pBuffer));
        }
}

INSTANTIATE_TEST_SUITE_P(Decoders, FastDraw, ::testing::ValuesIn(kDecoders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
