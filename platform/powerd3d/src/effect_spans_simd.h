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
  V operator()(V s16) const { return s16; }
};
struct Tinted {
  V colour16;
  V operator()(V s16) const { return mul255(s16, colour16); }
};

// Runs step over whole vectors of the row, then once more over the last pixels padded with
// transparent ones (which every step leaves as they are).
template <class Step>
void eachVector(uint32_t* screen, const uint32_t* source, int n, Step step) {
  int i = 0;
  for (; i + kPixels <= n; i += kPixels) step(screen + i, source + i);
  if (i == n) return;
  uint32_t s[kPixels] = {}, d[kPixels] = {};
  const int rest = n - i;
  for (int k = 0; k < rest; ++k) s[k] = source[i + k], d[k] = screen[i + k];
  step(d, s);
  for (int k = 0; k < rest; ++k) screen[i + k] = d[k];
}

template <class Tint>
void blendRun(uint32_t* screen, const uint32_t* source, int n, Tint tint) {
  const V alphaBits = splat32(0xFF000000u);
  eachVector(screen, source, n, [&](uint32_t* to, const uint32_t* from) {
    const V raw = load(from);
    const V alpha = andv(raw, alphaBits);
    if (zeroMask32(alpha) == kAllLanes) return;  // nothing shows
    if constexpr (std::is_same_v<Tint, Plain>)
      if (equalMask32(alpha, alphaBits) == kAllLanes) {  // opaque: the source replaces the screen
        store(to, raw);
        return;
      }
    const V d = load(to);
    store(to, pack(over16(lo8(d), tint(lo8(raw))), over16(hi8(d), tint(hi8(raw)))));
  });
}

void blendSpan(uint32_t* screen, const uint32_t* source, int n, uint32_t colour) {
  if ((colour >> 24) == 0) return;  // the tint leaves no alpha: nothing shows
  if (colour == 0xFFFFFFFFu)  // the tint by white changes nothing
    blendRun(screen, source, n, Plain{});
  else
    blendRun(screen, source, n, Tinted{lo8(splat32(colour))});
}

void plainBlendSpan(uint32_t* screen, const uint32_t* source, int n, uint32_t) {
  blendRun(screen, source, n, Plain{});
}

void addSpan(uint32_t* screen, const uint32_t* source, int n, uint32_t colour) {
  if ((colour >> 24) == 0) return;  // adds nothing anywhere
  const Tinted tint{lo8(splat32(colour))};
  const V alphaBits = splat32(0xFF000000u), colourBits = splat32(0x00FFFFFFu);
  eachVector(screen, source, n, [&](uint32_t* to, const uint32_t* from) {
    const V raw = load(from);
    // Nothing to add where the source is transparent or black.
    if ((zeroMask32(andv(raw, alphaBits)) | zeroMask32(andv(raw, colourBits))) == kAllLanes) return;
    const V add = pack(addend16(tint(lo8(raw))), addend16(tint(hi8(raw))));
    store(to, addsat8(load(to), add));
  });
}

void copySpan(uint32_t* screen, const uint32_t* source, int n, uint32_t) {
  for (int i = 0; i < n; ++i) screen[i] = source[i];
}

// ---- the filter of rows that stay on one pattern row ----
// 128-bit in both units: a pixel's two texel columns are one 128-bit load, and those loads,
// not the arithmetic, bound it.

// Column j + 1 of the table: column j of the pattern mixed between its two texture rows,
// a * (256 - wy) + b * wy per channel (bytes b, g, r, a as 16-bit lanes); entries 0 and
// width + 1 repeat the edge columns.
void filterColumns(const uint32_t* rowA, const uint32_t* rowB, int width, uint32_t wy, uint16_t* table) {
  const __m128i down = _mm_set1_epi16(static_cast<short>(wy)), up = _mm_set1_epi16(static_cast<short>(256 - wy));
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowA + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowB + x));
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), up),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), down));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), up),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), down));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(table + 4 * (x + 1)), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(table + 4 * (x + 3)), hi);
  }
  for (; x < width; ++x)
    for (int k = 0; k < 4; ++k)
      table[4 * (x + 1) + k] =
          static_cast<uint16_t>(((rowA[x] >> (8 * k)) & 255) * (256 - wy) + ((rowB[x] >> (8 * k)) & 255) * wy);
  for (int k = 0; k < 4; ++k) {
    table[k] = table[4 + k];
    table[4 * (width + 1) + k] = table[4 * width + k];
  }
}

// Two pixels from their column pairs: (A * (256 - wx) + B * wx + 32768) >> 16 per channel, with
// A and B split into high and low bytes so that every product and sum fits 16 bits:
// that is (H + (L >> 8) + 128) >> 8 for H and L the mixes of the high and the low bytes.
inline __m128i mixTwo(__m128i pair0, __m128i pair1, uint32_t w0, uint32_t w1) {
  const __m128i a = _mm_unpacklo_epi64(pair0, pair1), b = _mm_unpackhi_epi64(pair0, pair1);
  const __m128i wb = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w0)), _mm_set1_epi16(static_cast<short>(w1)));
  const __m128i wa = _mm_sub_epi16(_mm_set1_epi16(256), wb);
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(a, 8), wa), _mm_mullo_epi16(_mm_srli_epi16(b, 8), wb));
  const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(a, lowBytes), wa),
                                    _mm_mullo_epi16(_mm_and_si128(b, lowBytes), wb));
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(low, 8)), _mm_set1_epi16(128)), 8);
}

// n pixels of a row from the table; u in 1/65536 pattern pixels, inside the pattern.
void sampleAlongRow(const uint16_t* table, int64_t u, int64_t du, int n, uint32_t* out) {
  auto pairAt = [&](uint32_t& weight) {
    const int fx = static_cast<int>(u >> 8) - 128;
    weight = static_cast<uint32_t>(fx & 255);
    u += du;
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 4 * ((fx >> 8) + 1)));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t w[4];
    const __m128i p0 = pairAt(w[0]), p1 = pairAt(w[1]), p2 = pairAt(w[2]), p3 = pairAt(w[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(mixTwo(p0, p1, w[0], w[1]), mixTwo(p2, p3, w[2], w[3])));
  }
  for (; i < n; ++i) {
    uint32_t w;
    const __m128i p = pairAt(w);
    out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixTwo(p, p, w, w), _mm_setzero_si128())));
  }
}

}  // namespace

extern const EffectKernels kKernels{copySpan, plainBlendSpan, blendSpan, addSpan, filterColumns, sampleAlongRow};

}  // namespace pd3d::PD3D_SIMD_UNIT
