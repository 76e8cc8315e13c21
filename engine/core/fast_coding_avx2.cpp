// The fast row decoder built for AVX2: opaque runs in 32-byte moves, mixed runs drawn
// eight pixels a step with the same biased pmaddubsw arithmetic as the pixel kernels.
#include <immintrin.h>

#include "core/fast_decoder.h"

namespace vsk::fast {

namespace {

inline __m128i load4(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store4(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m256i load8(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void store8(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

struct Avx2Runs {
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i ones = _mm256_set1_epi8(static_cast<char>(0xFF));
    const __m256i bias = _mm256_set1_epi16(32640);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i pick = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                          3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);

    // (a * s + (255 - a) * d) >> 8 for b, g, r of eight pixels with the destination alpha kept,
    // the stored pixel itself where it is opaque, and the whole destination pixel where the
    // stored one is transparent padding.
    __m256i blendEight(__m256i s, __m256i d) const {
        __m256i a = _mm256_shuffle_epi8(s, pick);
        __m256i inv = _mm256_xor_si256(a, ones);
        __m256i p = _mm256_xor_si256(s, flip), q = _mm256_xor_si256(d, flip);
        __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, inv), _mm256_unpacklo_epi8(p, q));
        __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, inv), _mm256_unpackhi_epi8(p, q));
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, bias), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, bias), 8);
        __m256i alpha = _mm256_and_si256(s, alphaMask);
        __m256i padding = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
        __m256i blended = _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), d, _mm256_or_si256(padding, alphaMask));
        return _mm256_blendv_epi8(blended, s, _mm256_cmpeq_epi32(alpha, alphaMask));
    }

    // Overlapping moves: every pixel is written with its own stored value, some twice. Runs of
    // 8..32 pixels (most of a sprite's) take four moves of eight whose places follow from the
    // count with no branch: 0, then 8 or n - 8, then n - 16 or 0, then n - 8.
    void copy(uint32_t* dst, const uint8_t* pixels, int n) const {
        if (n >= 8 && n <= 16) {
            __m256i a = load8(pixels), d = load8(pixels + 4 * (n - 8));
            store8(dst, a);
            store8(dst + n - 8, d);
        } else if (n > 16 && n <= 32) {
            __m256i a = load8(pixels), b = load8(pixels + 32);
            __m256i c = load8(pixels + 4 * (n - 16)), d = load8(pixels + 4 * (n - 8));
            store8(dst, a);
            store8(dst + 8, b);
            store8(dst + n - 16, c);
            store8(dst + n - 8, d);
        } else if (n > 32) {
            int i = 0;
            for (; i + 16 < n; i += 16) {
                store8(dst + i, load8(pixels + 4 * i));
                store8(dst + i + 8, load8(pixels + 4 * i + 32));
            }
            if (i + 8 < n) store8(dst + i, load8(pixels + 4 * i));
            store8(dst + n - 8, load8(pixels + 4 * (n - 8)));
        } else if (n >= 4) {
            store4(dst, load4(pixels));
            store4(dst + n - 4, load4(pixels + 4 * (n - 4)));
        } else if (n >= 2) {
            std::memcpy(dst, pixels, 8);
            std::memcpy(dst + n - 2, pixels + 4 * (n - 2), 8);
        } else if (n == 1) {  // a damaged code may hold empty runs, with no pixel stored
            std::memcpy(dst, pixels, 4);
        }
    }

    // Whole eight-pixel steps, the last one reaching into the run's padding, whose transparent
    // pixels write back the target's own values; only where the target row ends too soon for
    // that, the last pixels go one by one. Eight opaque pixels are stored without reading the
    // target (the long opaque middles of sprite rows).
    void blend(uint32_t* dst, const uint8_t* pixels, int n, long dstRoom, long storedRoom) const {
        int i = 0;
        for (; i < n; i += 8) {
            if (dstRoom - i < 8 || storedRoom - i < 8) {
                for (; i < n; ++i) dst[i] = drawStoredPixel(loadStored(pixels + 4 * i), dst[i]);
                return;
            }
            __m256i s = load8(pixels + 4 * i);
            if (_mm256_testc_si256(s, alphaMask))
                store8(dst + i, s);
            else
                store8(dst + i, blendEight(s, load8(dst + i)));
        }
    }
};

}  // namespace

namespace avx2 {
void drawRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth) {
    decodeRow<Avx2Runs>(code, size, dstRow, x, dstWidth);
}
void drawRows(const RowJob* jobs, int count, int x, int dstWidth) { decodeRows<Avx2Runs>(jobs, count, x, dstWidth); }
void drawInside(const uint8_t* code, const size_t* rowStart, int count, const px::Rect& dst, int width) {
    decodeRowsInside<Avx2Runs>(code, rowStart, count, dst, width);
}
void drawSpans(const SpanTable& table, const uint8_t* code, int first, int count, const px::Rect& dst) {
    decodeSpansInside<Avx2Runs>(table, code, first, count, dst);
}
}  // namespace avx2

}  // namespace vsk::fast
