// AVX2 kernels, chosen at run time: eight pixels a step. The blend runs on pmaddubsw with
// channels biased by -128, which keeps a * s + (255 - a) * d - 32640 inside a signed 16-bit
// lane, so the result is exactly that of the scalar rule.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "core/pixel_kernels.h"
#include "core/pixel_rect_loops.h"

namespace vsk::px::avx2 {

namespace {

inline __m256i load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

inline __m256i alphaMask() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }

// (w * p + (255 - w) * d) >> 8 for every byte, from the weight pairs (w, 255 - w) and the
// channel pairs (p ^ 0x80, d ^ 0x80) interleaved the same way.
inline __m256i blendPairs(__m256i weights, __m256i pairs) {
    const __m256i bias = _mm256_set1_epi16(32640);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(weights, pairs), bias), 8);
}

// Blends b, g, r of paint over d with the per-pixel alpha bytes broadcast in alpha8 (each
// pixel's four bytes equal its alpha); the result's alpha bytes are garbage.
inline __m256i blendBytes(__m256i paint, __m256i d, __m256i alpha8) {
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    __m256i p = _mm256_xor_si256(paint, flip);
    __m256i q = _mm256_xor_si256(d, flip);
    __m256i inv = _mm256_xor_si256(alpha8, _mm256_set1_epi8(static_cast<char>(0xFF)));
    __m256i lo = blendPairs(_mm256_unpacklo_epi8(alpha8, inv), _mm256_unpacklo_epi8(p, q));
    __m256i hi = blendPairs(_mm256_unpackhi_epi8(alpha8, inv), _mm256_unpackhi_epi8(p, q));
    return _mm256_packus_epi16(lo, hi);
}

inline __m256i broadcastAlpha(__m256i pixels) {
    const __m256i pick = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                          3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    return _mm256_shuffle_epi8(pixels, pick);
}

// The draw rule for eight pixels whose alphas are mixed: alpha 255 takes paint, alpha 0 keeps d,
// the rest blend; d's alpha always stays.
inline __m256i drawMixed(__m256i d, __m256i paint, __m256i alphaSrc) {
    __m256i alphaBits = _mm256_and_si256(alphaSrc, alphaMask());
    __m256i mixed = blendBytes(paint, d, broadcastAlpha(alphaSrc));
    __m256i isFull = _mm256_cmpeq_epi32(alphaBits, alphaMask());
    __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi32(alphaBits, _mm256_setzero_si256()), alphaMask());
    return _mm256_blendv_epi8(_mm256_blendv_epi8(mixed, paint, isFull), d, keep);
}

// One step of eight pixels of the draw rule; paint == alphaSrc for the blended draw.
inline void drawStep(uint32_t* dst, __m256i paint, __m256i alphaSrc) {
    if (_mm256_testz_si256(alphaSrc, alphaMask())) return;
    __m256i d = load(dst);
    if (_mm256_testc_si256(alphaSrc, alphaMask())) {
        store(dst, _mm256_blendv_epi8(paint, d, alphaMask()));
        return;
    }
    store(dst, drawMixed(d, paint, alphaSrc));
}

// Runs f on the last n < 8 pixels through a full-width scratch step.
template <typename Step>
inline void tail(uint32_t* dst, const uint32_t* src, int n, Step step) {
    if (n <= 0) return;
    alignas(32) uint32_t s[8] = {};
    alignas(32) uint32_t d[8] = {};
    std::memcpy(s, src, static_cast<size_t>(n) * 4);
    std::memcpy(d, dst, static_cast<size_t>(n) * 4);
    step(d, s);
    std::memcpy(dst, d, static_cast<size_t>(n) * 4);
}

}  // namespace

// The span loops, inlined into the rectangle loops too: there the constants are made once a draw
// and no call is made a row (a sprite's rows are short, so that is a good part of their cost).
[[gnu::always_inline]] inline void blendRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = load(src + i);
        drawStep(dst + i, s, s);
    }
    tail(dst + i, src + i, n - i, [](uint32_t* d, const uint32_t* s) {
        __m256i v = load(s);
        drawStep(d, v, v);
    });
}

[[gnu::always_inline]] inline void maskRow(uint32_t* dst, const uint32_t* src, int n, uint32_t colour) {
    const __m256i paint = _mm256_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 8 <= n; i += 8) drawStep(dst + i, paint, load(src + i));
    tail(dst + i, src + i, n - i, [paint](uint32_t* d, const uint32_t* s) { drawStep(d, paint, load(s)); });
}

void blendSpan(uint32_t* dst, const uint32_t* src, int n) { blendRow(dst, src, n); }
void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour) { maskRow(dst, src, n, colour); }

// Stores a whole cache line at a time on line boundaries; the ragged ends are covered by
// unaligned stores that overlap the aligned ones (the same colour written twice).
void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour) {
    const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
    if (n <= 32) {
        if (n >= 16) {  // four stores, overlapping where n < 32
            store(dst, c);
            store(dst + 8, c);
            store(dst + n - 16, c);
            store(dst + n - 8, c);
        } else if (n >= 8) {
            store(dst, c);
            store(dst + n - 8, c);
        } else if (n >= 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(c));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4), _mm256_castsi256_si128(c));
        } else {
            for (int i = 0; i < n; ++i) dst[i] = colour;
        }
        return;
    }
    uint32_t* const end = dst + n;
    store(dst, c);  // the first 64 bytes reach the first line boundary past dst
    store(dst + 8, c);
    auto* line = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(dst) + 64) & ~uintptr_t{63});
    auto* lastLine = reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(end) & ~uintptr_t{63});
    for (; line < lastLine; line += 16) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(line), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(line + 8), c);
    }
    store(end - 16, c);
    store(end - 8, c);
}

// Aligned 32-byte steps (never across a cache line) in the middle; the ragged ends are single
// unaligned steps that overlap the aligned ones. Every pixel is read before any is written, so
// the overlap stores the same blend of the original pixel twice, never a blend of a blend.
void fillSpanBlend(uint32_t* dst, int n, uint32_t colour) {
    if (n < 4) {
        scalar::fillSpanBlend(dst, n, colour);
        return;
    }
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i alpha8 = _mm256_set1_epi8(static_cast<char>(colour >> 24));
    const __m256i inv = _mm256_xor_si256(alpha8, _mm256_set1_epi8(static_cast<char>(0xFF)));
    const __m256i wLo = _mm256_unpacklo_epi8(alpha8, inv);
    const __m256i wHi = _mm256_unpackhi_epi8(alpha8, inv);
    const __m256i p = _mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(colour)), flip);
    auto step = [&](__m256i d) {
        __m256i q = _mm256_xor_si256(d, flip);
        __m256i lo = blendPairs(wLo, _mm256_unpacklo_epi8(p, q));
        __m256i hi = blendPairs(wHi, _mm256_unpackhi_epi8(p, q));
        return _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), d, alphaMask());
    };
    uint32_t* const end = dst + n;
    if (n < 8) {  // the first four and the last four, in one step
        auto* first = reinterpret_cast<__m128i*>(dst);
        auto* last = reinterpret_cast<__m128i*>(end - 4);
        __m256i r = step(_mm256_set_m128i(_mm_loadu_si128(last), _mm_loadu_si128(first)));
        _mm_storeu_si128(first, _mm256_castsi256_si128(r));
        _mm_storeu_si128(last, _mm256_extracti128_si256(r, 1));
        return;
    }
    const __m256i head = step(load(dst));
    const __m256i tailStep = step(load(end - 8));
    auto* at = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(dst) + 31) & ~uintptr_t{31});
    auto* stop = reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(end) & ~uintptr_t{31});
    for (; at < stop; at += 8) {
        auto* v = reinterpret_cast<__m256i*>(at);
        _mm256_store_si256(v, step(_mm256_load_si256(v)));
    }
    store(dst, head);
    store(end - 8, tailStep);
}

void copySpan(uint32_t* dst, const uint32_t* src, int n) {
    if (n > 0) std::memmove(dst, src, static_cast<size_t>(n) * 4);
}


void blendRect(const Rect& dst, const Rect& src, int w, int h) { sourceRect<blendRow>(dst, src, w, h); }
void maskRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour) {
    paintRect<maskRow>(dst, src, w, h, colour);
}
void copyRect(const Rect& dst, const Rect& src, int w, int h) { sourceRect<copySpan, false>(dst, src, w, h); }
void fillRectOpaque(const Rect& dst, int w, int h, uint32_t colour) { fillRect<fillSpanOpaque, false>(dst, w, h, colour); }
void fillRectBlend(const Rect& dst, int w, int h, uint32_t colour) { fillRect<fillSpanBlend>(dst, w, h, colour); }

}  // namespace vsk::px::avx2
