// The fast row decoder built for AVX2: opaque runs in 32-byte moves, translucent runs blended
// eight pixels a step with the same biased pmaddubsw arithmetic as the pixel kernels.
#include <immintrin.h>

#include "core/fast_decoder.h"

namespace vsk::fast {

namespace {

inline __m128i load4(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store4(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m256i load8(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void store8(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// (a * s + (255 - a) * d) >> 8 for b, g, r of eight pixels; destination alpha kept.
inline __m256i blendEight(__m256i s, __m256i d) {
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i bias = _mm256_set1_epi16(32640);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i pick = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                          3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    __m256i a = _mm256_shuffle_epi8(s, pick);
    __m256i inv = _mm256_xor_si256(a, _mm256_set1_epi8(static_cast<char>(0xFF)));
    __m256i p = _mm256_xor_si256(s, flip), q = _mm256_xor_si256(d, flip);
    __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, inv), _mm256_unpacklo_epi8(p, q));
    __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, inv), _mm256_unpackhi_epi8(p, q));
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, bias), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, bias), 8);
    return _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), d, alphaMask);
}

struct Avx2Runs {
    // Overlapping moves: every pixel is written with its own stored value, some twice.
    static void copy(uint32_t* dst, const uint8_t* pixels, int n) {
        if (n >= 8) {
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
        } else {
            std::memcpy(dst, pixels, 4);
        }
    }

    // The last step of a run (fewer than eight pixels) is a full eight-pixel step over a window
    // of the target that goes on past the run, or where the row ends, starts before it. Lanes
    // outside the run are written back with the values just read, so only the run changes. The
    // stored pixels for the window are read from wherever the code has 32 bytes and moved into
    // their lanes.
    static void blend(uint32_t* dst, const uint8_t* pixels, int n, long dstAfter, long codeAfter, long dstBefore,
                      long codeBefore) {
        int i = 0;
        for (; i + 8 <= n; i += 8) store8(dst + i, blendEight(load8(pixels + 4 * i), load8(dst + i)));
        int rest = n - i;
        if (rest == 0) return;
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        int back = 8 - rest;
        long windowStart;  // first lane's offset from dst + i: 0 forward, -back backward
        if (dstAfter - i >= 8)
            windowStart = 0;
        else if (dstBefore + i >= back)
            windowStart = -back;
        else
            return blendTail(dst + i, pixels + 4 * i, rest);
        // Stored pixels for lanes windowStart .. windowStart + 7, from a load starting at offset
        // codeStart, moved by (windowStart - codeStart) lanes.
        long codeStart;
        if (codeAfter - 4 * i >= 4 * (windowStart + 8) && codeBefore + 4 * i >= -4 * windowStart)
            codeStart = windowStart;
        else if (codeBefore + 4 * i >= 4 * back)
            codeStart = -back;
        else
            return blendTail(dst + i, pixels + 4 * i, rest);
        __m256i s = load8(pixels + 4 * (i + codeStart));
        if (codeStart != windowStart)  // only forward window, backward code: lane j reads j + back
            s = _mm256_permutevar8x32_epi32(s, _mm256_add_epi32(lane, _mm256_set1_epi32(back)));
        uint32_t* at = dst + i + windowStart;
        __m256i first = _mm256_set1_epi32(static_cast<int>(-windowStart) - 1);
        __m256i last = _mm256_set1_epi32(static_cast<int>(-windowStart) + rest);
        __m256i inRun = _mm256_and_si256(_mm256_cmpgt_epi32(lane, first), _mm256_cmpgt_epi32(last, lane));
        __m256i d = load8(at);
        store8(at, _mm256_blendv_epi8(d, blendEight(s, d), inRun));
    }

    static void blendTail(uint32_t* dst, const uint8_t* pixels, int n) {
        for (int i = 0; i < n; ++i) dst[i] = blendStoredPixel(loadStored(pixels + 4 * i), dst[i]);
    }
};

}  // namespace

namespace avx2 {
void drawRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth) {
    decodeRow<Avx2Runs>(code, size, dstRow, x, dstWidth);
}
}  // namespace avx2

}  // namespace vsk::fast
