// The effect kernels written once over the vector width of the unit they are compiled for
// (included by effect_spans_sse2.cpp and effect_spans_avx2.cpp, each in its own namespace).
// Channels are worked on as 16-bit lanes; a * b / 255 rounded is (t + 1 + (t >> 8)) >> 8 with
// t = a * b + 127, exact for every t below 65535, so the bytes are those of the formulas.
#include <immintrin.h>

#include <type_traits>

#include "effect_spans.h"

namespace pd3d::PD3D_SIMD_UNIT {
namespace {

#if defined(__AVX2__)
using V = __m256i;
constexpr int kPixels = 8;
inline V load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
inline V splat32(uint32_t c) { return _mm256_set1_epi32(static_cast<int>(c)); }
inline V splat16(uint16_t c) { return _mm256_set1_epi16(static_cast<short>(c)); }
inline V zero() { return _mm256_setzero_si256(); }
inline V splat64(uint64_t c) { return _mm256_set1_epi64x(static_cast<long long>(c)); }
inline V lo8(V v) { return _mm256_unpacklo_epi8(v, zero()); }
inline V hi8(V v) { return _mm256_unpackhi_epi8(v, zero()); }
inline V pack(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
inline V mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
inline V add16(V a, V b) { return _mm256_add_epi16(a, b); }
inline V shr16(V a, int n) { return _mm256_srli_epi16(a, n); }
inline V andv(V a, V b) { return _mm256_and_si256(a, b); }
inline V orv(V a, V b) { return _mm256_or_si256(a, b); }
inline V xorv(V a, V b) { return _mm256_xor_si256(a, b); }
inline V addsat8(V a, V b) { return _mm256_adds_epu8(a, b); }
inline V alphaOf16(V v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
inline int zeroMask32(V v) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(v, zero())); }
inline int equalMask32(V a, V b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)); }
constexpr int kAllLanes = -1;
#else
using V = __m128i;
constexpr int kPixels = 4;
inline V load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
inline V splat32(uint32_t c) { return _mm_set1_epi32(static_cast<int>(c)); }
inline V splat16(uint16_t c) { return _mm_set1_epi16(static_cast<short>(c)); }
inline V zero() { return _mm_setzero_si128(); }
inline V splat64(uint64_t c) { return _mm_set1_epi64x(static_cast<long long>(c)); }
inline V lo8(V v) { return _mm_unpacklo_epi8(v, zero()); }
inline V hi8(V v) { return _mm_unpackhi_epi8(v, zero()); }
inline V pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
inline V mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
inline V add16(V a, V b) { return _mm_add_epi16(a, b); }
inline V shr16(V a, int n) { return _mm_srli_epi16(a, n); }
inline V andv(V a, V b) { return _mm_and_si128(a, b); }
inline V orv(V a, V b) { return _mm_or_si128(a, b); }
inline V xorv(V a, V b) { return _mm_xor_si128(a, b); }
inline V addsat8(V a, V b) { return _mm_adds_epu8(a, b); }
inline V alphaOf16(V v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
inline int zeroMask32(V v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(v, zero())); }
inline int equalMask32(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)); }
constexpr int kAllLanes = 0xFFFF;
#endif

// t / 255 rounded down for t = a * b + 127 (t below 65535 in every lane).
inline V div255(V t) { return shr16(add16(add16(t, splat16(1)), shr16(t, 8)), 8); }
// a * b / 255 rounded, lane by lane.
inline V mul255(V a, V b) { return div255(add16(mul16(a, b), splat16(127))); }

// Source over screen by the source's alpha (16-bit lanes); the alpha lane comes out as
// a + da * (255 - a) / 255, which is the same formula with 255 in the source's alpha lane.
inline V over16(V d16, V s16) {
  const V a = alphaOf16(s16);
  const V s = orv(s16, splat64(0x00FF000000000000));
  const V t = add16(add16(mul16(s, a), mul16(d16, xorv(a, splat16(255)))), splat16(127));
  return div255(t);
}

// The screen plus the source times its alpha, clamped at 255; the screen's alpha stays.
inline V addend16(V s16) { return andv(mul255(s16, alphaOf16(s16)), splat64(0x0000FFFFFFFFFFFF)); }

struct Plain {
  V colour16;
  V operator()(V s16) const { return s16; }
};
struct Tinted {
  V colour16;
  V operator()(V s16) const { return mul255(s16, colour16); }
};

template <class Tint>
void blendRun(uint32_t* screen, const uint32_t* source, int n, uint32_t colour, Tint tint) {
  const V alphaBits = splat32(0xFF000000u);
  int i = 0;
  for (; i + kPixels <= n; i += kPixels) {
    const V raw = load(source + i);
    const V alpha = andv(raw, alphaBits);
    if (zeroMask32(alpha) == kAllLanes) continue;  // nothing shows
    if constexpr (std::is_same_v<Tint, Plain>)
      if (equalMask32(alpha, alphaBits) == kAllLanes) {  // opaque: the source replaces the screen
        store(screen + i, raw);
        continue;
      }
    const V d = load(screen + i);
    const V lo = over16(lo8(d), tint(lo8(raw))), hi = over16(hi8(d), tint(hi8(raw)));
    store(screen + i, pack(lo, hi));
  }
  ScalarSpan(258, screen + i, source + i, n - i, colour);  // fxBlendColor (white: fxBlend)
}

void blendSpan(uint32_t* screen, const uint32_t* source, int n, uint32_t colour) {
  if (colour == 0xFFFFFFFFu)  // the tint by white changes nothing
    blendRun(screen, source, n, colour, Plain{});
  else
    blendRun(screen, source, n, colour, Tinted{lo8(splat32(colour))});
}

void plainBlendSpan(uint32_t* screen, const uint32_t* source, int n, uint32_t) {
  blendRun(screen, source, n, 0xFFFFFFFFu, Plain{});
}

void addSpan(uint32_t* screen, const uint32_t* source, int n, uint32_t colour) {
  if ((colour >> 24) == 0) return;  // adds nothing anywhere
  const Tinted tint{lo8(splat32(colour))};
  const V alphaBits = splat32(0xFF000000u);
  int i = 0;
  for (; i + kPixels <= n; i += kPixels) {
    const V raw = load(source + i);
    if (zeroMask32(andv(raw, alphaBits)) == kAllLanes) continue;
    const V add = pack(addend16(tint(lo8(raw))), addend16(tint(hi8(raw))));
    store(screen + i, addsat8(load(screen + i), add));
  }
  ScalarSpan(259, screen + i, source + i, n - i, colour);  // fxAdd
}

void copySpan(uint32_t* screen, const uint32_t* source, int n, uint32_t) {
  for (int i = 0; i < n; ++i) screen[i] = source[i];
}

}  // namespace

extern const EffectKernels kKernels{copySpan, plainBlendSpan, blendSpan, addSpan};

}  // namespace pd3d::PD3D_SIMD_UNIT
