// SSE2 kernels, the baseline of every x86-64 CPU: four pixels a step in 16-bit lanes.
#include <emmintrin.h>

#include <cstring>

#include "core/pixel_kernels.h"
#include "core/pixel_rect_loops.h"

namespace vsk::px::sse2 {

namespace {

// Spans may start at any column, so neither loads nor stores may assume 16-byte alignment.
inline __m128i load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Bitwise choice, since SSE2 has no blend instruction: set mask bits take ifSet, clear bits take
// ifClear. Callers pass whole bytes of ones or zeros.
inline __m128i select(__m128i mask, __m128i ifSet, __m128i ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// (paint * a + d * (255 - a)) >> 8 on the 16-bit lanes of two pixels.
inline __m128i blend16(__m128i paint, __m128i d, __m128i a) {
    const __m128i k255 = _mm_set1_epi16(255);
    // The two weights add up to 255, so the sum is at most 255 * 255 = 65025 and fits an unsigned
    // 16-bit lane. It can pass 32767, which is why the shift below has to be the logical one.
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(paint, a), _mm_mullo_epi16(d, _mm_sub_epi16(k255, a)));
    return _mm_srli_epi16(sum, 8);
}

// One step of the draw rule for four pixels: paint lo/hi are the paint's 16-bit lanes, alpha32
// the alpha of each pixel in its 32-bit lane, paint32 the paint as pixels.
inline __m128i drawStep(__m128i d, __m128i paint32, __m128i paintLo, __m128i paintHi, __m128i alpha32) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Spreads each alpha over its pixel's four 16-bit lanes: 0x00000080 becomes 0x00800080 here,
    // and the unpacks then double that for pixels 0 and 1 (aLo) and 2 and 3 (aHi), the same split
    // as the channel unpacks of d.
    __m128i a16 = _mm_or_si128(alpha32, _mm_slli_epi32(alpha32, 16));
    __m128i aLo = _mm_unpacklo_epi32(a16, a16);
    __m128i aHi = _mm_unpackhi_epi32(a16, a16);
    __m128i lo = blend16(paintLo, _mm_unpacklo_epi8(d, zero), aLo);
    __m128i hi = blend16(paintHi, _mm_unpackhi_epi8(d, zero), aHi);
    __m128i mixed = _mm_packus_epi16(lo, hi);
    __m128i isFull = _mm_cmpeq_epi32(alpha32, _mm_set1_epi32(255));
    __m128i isZero = _mm_cmpeq_epi32(alpha32, zero);
    // Full alpha must take the paint itself, as the blend would give 254 for a channel of 255.
    __m128i r = select(isFull, paint32, mixed);
    // One mask does two jobs: a pixel with alpha 0 keeps all of d, and every other pixel keeps d's
    // alpha byte, replacing the meaningless blended one.
    return select(_mm_or_si128(isZero, alphaMask), d, r);
}

}  // namespace

void blendSpan(uint32_t* dst, const uint32_t* src, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = load(src + i);
        __m128i alphaBits = _mm_and_si128(s, alphaMask);
        int zeroMask = _mm_movemask_epi8(_mm_cmpeq_epi32(alphaBits, zero));
        // Four transparent pixels leave without the target being read or written.
        if (zeroMask == 0xFFFF) continue;
        __m128i d = load(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphaBits, alphaMask)) == 0xFFFF) {
            // All four are opaque: b, g, r come from s, alpha from d, with no arithmetic.
            store(dst + i, select(alphaMask, d, s));
            continue;
        }
        __m128i a = _mm_srli_epi32(s, 24);
        store(dst + i, drawStep(d, s, _mm_unpacklo_epi8(s, zero), _mm_unpackhi_epi8(s, zero), a));
    }
    // The last 0 to 3 pixels follow the scalar rule, which gives the same bytes.
    scalar::blendSpan(dst + i, src + i, n - i);
}

void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i paint = _mm_set1_epi32(static_cast<int>(colour));
    // All four pixels of paint are equal, so the low half serves as both paintLo and paintHi.
    const __m128i paint16 = _mm_unpacklo_epi8(paint, zero);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i alphaBits = _mm_and_si128(load(src + i), alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphaBits, zero)) == 0xFFFF) continue;
        __m128i d = load(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphaBits, alphaMask)) == 0xFFFF) {
            store(dst + i, select(alphaMask, d, paint));
            continue;
        }
        store(dst + i, drawStep(d, paint, paint16, paint16, _mm_srli_epi32(alphaBits, 24)));
    }
    scalar::maskSpan(dst + i, src + i, n - i, colour);
}

void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    int i = 0;
    // Steps shrink from 16 pixels to 4 to 1: n = 23 takes one step of 16, one of 4 and three
    // single stores.
    for (; i + 16 <= n; i += 16) {
        store(dst + i, c);
        store(dst + i + 4, c);
        store(dst + i + 8, c);
        store(dst + i + 12, c);
    }
    for (; i + 4 <= n; i += 4) store(dst + i, c);
    for (; i < n; ++i) dst[i] = colour;
}

void fillSpanBlend(uint32_t* dst, int n, uint32_t colour) {
    const __m128i zero = _mm_setzero_si128();
    uint32_t a = colour >> 24;
    // Alpha lane: d * 256 >> 8 keeps the destination's alpha.
    const __m128i weight = _mm_set_epi16(256, static_cast<short>(255 - a), static_cast<short>(255 - a),
                                         static_cast<short>(255 - a), 256, static_cast<short>(255 - a),
                                         static_cast<short>(255 - a), static_cast<short>(255 - a));
    // The product may exceed 32767 and wrap to a negative short, but its bits still add correctly.
    // With a = 200, channel 250 and target 100: 50000 + 55 * 100 = 55500, and >> 8 gives 216.
    auto ch = [&](int shift) { return static_cast<short>(a * ((colour >> shift) & 0xFF)); };
    // Arguments run from the highest lane down, so the 0 lands on alpha and ch(0) on b.
    const __m128i bias = _mm_set_epi16(0, ch(16), ch(8), ch(0), 0, ch(16), ch(8), ch(0));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i d = load(dst + i);
        __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), weight), bias), 8);
        __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), weight), bias), 8);
        store(dst + i, _mm_packus_epi16(lo, hi));
    }
    scalar::fillSpanBlend(dst + i, n - i, colour);
}

void copySpan(uint32_t* dst, const uint32_t* src, int n) {
    if (n > 0) std::memmove(dst, src, static_cast<size_t>(n) * 4);
}

// The unqualified name finds this namespace's blendSpan, not the dispatching one in vsk::px, so no
// row goes through the variant table.
void blendRect(const Rect& dst, const Rect& src, int w, int h) { sourceRect<blendSpan>(dst, src, w, h); }
void maskRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour) {
    paintRect<maskSpan>(dst, src, w, h, colour);
}
void copyRect(const Rect& dst, const Rect& src, int w, int h) { sourceRect<copySpan, false>(dst, src, w, h); }
// Where whole rows merge into one span, the short end steps run once instead of once a row: 4 rows
// of 10 become 40 pixels, stored without any single-pixel step.
void fillRectOpaque(const Rect& dst, int w, int h, uint32_t colour) { fillRect<fillSpanOpaque, false>(dst, w, h, colour); }
void fillRectBlend(const Rect& dst, int w, int h, uint32_t colour) { fillRect<fillSpanBlend>(dst, w, h, colour); }

}  // namespace vsk::px::sse2
