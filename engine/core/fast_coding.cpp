// Run-length coding of fast buffer rows and the clipping decoder.
#include "core/fast_coding.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/fast_decoder.h"
#include "core/pixel_kernels.h"

namespace vsk::fast {

namespace {

constexpr int kMaxRun = 65535;
// Opaque stretches at least this long get a copy run of their own; shorter ones join the mixed
// run around them (a sprite row's soft edges and narrow middle: one run instead of three).
constexpr int kLongOpaque = 32;

enum class Opacity { transparent, opaque, translucent };

inline Opacity opacityOf(uint32_t pixel) {
    uint32_t a = pixel >> 24;
    if (a == 0) return Opacity::transparent;
    if (a == 255) return Opacity::opaque;
    return Opacity::translucent;
}

// Kind byte for a run: the short form of each pair for counts up to 255.
inline uint8_t kindFor(Opacity o, int count) {
    bool isLong = count > 255;
    switch (o) {
        case Opacity::transparent: return isLong ? kSkipLong : kSkipShort;
        case Opacity::opaque: return isLong ? kCopyLong : kCopyShort;
        case Opacity::translucent: break;
    }
    return isLong ? kBlendLong : kBlendShort;
}

inline bool isLongKind(uint8_t kind) { return kind == kSkipLong || kind == kCopyLong || kind == kBlendLong; }

struct Run {
    uint8_t kind = 0;
    int count = 0;
    const uint8_t* pixels = nullptr;  // unaligned; nullptr for skip runs
};

// Reads the run at code[pos], advancing pos; false when malformed or truncated.
bool readRun(const uint8_t* code, size_t size, size_t& pos, Run& run) {
    if (pos >= size) return false;
    run.kind = code[pos++];
    if (run.kind < kSkipShort || run.kind > kBlendLong) return false;
    if (isLongKind(run.kind)) {
        if (size - pos < 2) return false;
        run.count = code[pos] | (code[pos + 1] << 8);
        pos += 2;
    } else {
        if (size - pos < 1) return false;
        run.count = code[pos++];
    }
    run.pixels = nullptr;
    if (run.kind >= kCopyShort) {
        size_t bytes = static_cast<size_t>(storedCount(run.kind, run.count)) * 4;
        if (size - pos < bytes) return false;
        run.pixels = code + pos;
        pos += bytes;
    }
    return true;
}

inline __m128i load4(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store4(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// Four pixels of a mixed run: (a * s + (255 - a) * d) >> 8 in 16-bit lanes with the destination
// alpha kept, the stored pixel itself where it is opaque, and the whole destination pixel where
// the stored one is transparent padding.
inline __m128i blendFour(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i a32 = _mm_srli_epi32(s, 24);
    __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
    __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), aLo),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k255, aLo)));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), aHi),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k255, aHi)));
    __m128i mixed = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    __m128i keep = _mm_or_si128(_mm_cmpeq_epi32(a32, zero), alphaMask);
    __m128i blended = _mm_or_si128(_mm_andnot_si128(keep, mixed), _mm_and_si128(keep, d));
    __m128i opaque = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
    return _mm_or_si128(_mm_andnot_si128(opaque, blended), _mm_and_si128(opaque, s));
}

// Runs are mostly short (sprite edges), so they are moved inline rather than through calls.
struct Sse2Runs {
    void copy(uint32_t* dst, const uint8_t* pixels, int n) const {
        if (n >= 4 && n <= 16) {  // four moves of four, overlapping, placed without a branch
            const int second = n < 8 ? n - 4 : 4, third = n < 8 ? 0 : n - 8;
            __m128i a = load4(pixels), b = load4(pixels + 4 * second);
            __m128i c = load4(pixels + 4 * third), d = load4(pixels + 4 * (n - 4));
            store4(dst, a);
            store4(dst + second, b);
            store4(dst + third, c);
            store4(dst + n - 4, d);
            return;
        }
        if (n >= 64) {
            std::memcpy(dst, pixels, static_cast<size_t>(n) * 4);
            return;
        }
        if (n < 4) {
            for (int i = 0; i < n; ++i) std::memcpy(dst + i, pixels + 4 * i, 4);
            return;
        }
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            store4(dst + i, load4(pixels + 4 * i));
            store4(dst + i + 4, load4(pixels + 4 * i + 16));
        }
        if (i + 4 <= n) {
            store4(dst + i, load4(pixels + 4 * i));
            i += 4;
        }
        if (i < n) store4(dst + n - 4, load4(pixels + 4 * (n - 4)));  // overlaps pixels already copied
    }

    // Whole four-pixel steps, the last one reaching into the run's padding where the target row
    // has room; mixed runs hold alpha 1..255, their padding alpha 0.
    void blend(uint32_t* dst, const uint8_t* pixels, int n, long dstRoom, long storedRoom) const {
        int i = 0;
        for (; i < n; i += 4) {
            if (dstRoom - i < 4 || storedRoom - i < 4) {
                for (; i < n; ++i) dst[i] = drawStoredPixel(loadStored(pixels + 4 * i), dst[i]);
                return;
            }
            store4(dst + i, blendFour(load4(pixels + 4 * i), load4(dst + i)));
        }
    }
};

using DrawRowFn = void (*)(const uint8_t*, size_t, uint32_t*, int, int);
using DrawRowsFn = void (*)(const RowJob*, int, int, int);
using DrawInsideFn = void (*)(const uint8_t*, const size_t*, int, const px::Rect&, int);

// Chosen on first use like the pixel kernels; relaxed atomics keep concurrent first calls race-free.
std::atomic<DrawRowFn> gDrawRow{nullptr};
std::atomic<DrawRowsFn> gDrawRows{nullptr};
std::atomic<DrawInsideFn> gDrawInside{nullptr};

}  // namespace

std::vector<uint8_t> encodeRow(const uint32_t* pixels, int width) {
    std::vector<uint8_t> code;
    if (width <= 0 || pixels == nullptr) return code;
    code.reserve(static_cast<size_t>(width) * 4 + 16);
    // opaqueAhead[i]: how many opaque pixels start at i.
    std::vector<int> opaqueAhead(static_cast<size_t>(width) + 1, 0);
    for (int i = width - 1; i >= 0; --i)
        opaqueAhead[i] = opacityOf(pixels[i]) == Opacity::opaque ? opaqueAhead[i + 1] + 1 : 0;
    auto longOpaqueAt = [&](int i) { return opaqueAhead[i] >= kLongOpaque; };
    int x = 0;
    while (x < width) {
        Opacity o = opacityOf(pixels[x]);
        int n = 1;
        if (o == Opacity::transparent) {
            while (x + n < width && n < kMaxRun && opacityOf(pixels[x + n]) == o) ++n;
        } else if (longOpaqueAt(x)) {
            o = Opacity::opaque;
            n = std::min(opaqueAhead[x], kMaxRun);
        } else {
            // Up to the next transparent pixel or long opaque stretch: mixed if any is translucent.
            while (x + n < width && n < kMaxRun && opacityOf(pixels[x + n]) != Opacity::transparent &&
                   !longOpaqueAt(x + n)) {
                if (opacityOf(pixels[x + n]) == Opacity::translucent) o = Opacity::translucent;
                ++n;
            }
        }
        uint8_t kind = kindFor(o, n);
        code.push_back(kind);
        code.push_back(static_cast<uint8_t>(n & 0xFF));
        if (isLongKind(kind)) code.push_back(static_cast<uint8_t>(n >> 8));
        if (o != Opacity::transparent) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(pixels + x);
            code.insert(code.end(), bytes, bytes + static_cast<size_t>(n) * 4);
            code.resize(code.size() + static_cast<size_t>(storedCount(kind, n) - n) * 4, 0);
        }
        x += n;
    }
    return code;
}

namespace sse2 {
void drawRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth) {
    decodeRow<Sse2Runs>(code, size, dstRow, x, dstWidth);
}
void drawRows(const RowJob* jobs, int count, int x, int dstWidth) { decodeRows<Sse2Runs>(jobs, count, x, dstWidth); }
void drawInside(const uint8_t* code, const size_t* rowStart, int count, const px::Rect& dst, int width) {
    decodeRowsInside<Sse2Runs>(code, rowStart, count, dst, width);
}
void drawSpans(const SpanTable& table, const uint8_t* code, int first, int count, const px::Rect& dst) {
    decodeSpansInside<Sse2Runs>(table, code, first, count, dst);
}
}  // namespace sse2

void drawRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth) {
    DrawRowFn fn = gDrawRow.load(std::memory_order_relaxed);
    if (__builtin_expect(fn == nullptr, 0)) {
        fn = px::cpuHasAvx2() ? avx2::drawRow : sse2::drawRow;
        gDrawRow.store(fn, std::memory_order_relaxed);
    }
    fn(code, size, dstRow, x, dstWidth);
}

void drawRows(const RowJob* jobs, int count, int x, int dstWidth) {
    DrawRowsFn fn = gDrawRows.load(std::memory_order_relaxed);
    if (__builtin_expect(fn == nullptr, 0)) {
        fn = px::cpuHasAvx2() ? avx2::drawRows : sse2::drawRows;
        gDrawRows.store(fn, std::memory_order_relaxed);
    }
    fn(jobs, count, x, dstWidth);
}

void drawInside(const uint8_t* code, const size_t* rowStart, int count, const px::Rect& dst, int width) {
    DrawInsideFn fn = gDrawInside.load(std::memory_order_relaxed);
    if (__builtin_expect(fn == nullptr, 0)) {
        fn = px::cpuHasAvx2() ? avx2::drawInside : sse2::drawInside;
        gDrawInside.store(fn, std::memory_order_relaxed);
    }
    fn(code, rowStart, count, dst, width);
}

long checkedReach(const uint8_t* code, size_t size, int width) {
    if (code == nullptr) return size == 0 && width == 0 ? 0 : -1;
    long pos = 0, reach = 0;
    size_t at = 0;
    Run run;
    while (at < size) {
        if (!readRun(code, size, at, run) || run.count == 0) return -1;
        long stored = storedCount(run.kind, run.count);
        for (long i = run.count; i < stored; ++i)
            if (loadStored(run.pixels + 4 * i) != 0) return -1;
        if (run.kind >= kCopyShort) reach = std::max(reach, pos + stored);
        pos += run.count;
    }
    return pos == width ? reach : -1;
}

long codedWidth(const uint8_t* code, size_t size) {
    if (code == nullptr) return size == 0 ? 0 : -1;
    long width = 0;
    size_t at = 0;
    Run run;
    while (at < size) {
        if (!readRun(code, size, at, run)) return -1;
        width += run.count;
    }
    return width;
}

}  // namespace vsk::fast
