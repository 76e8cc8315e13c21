// Scalar reference kernels and the run-time choice of the SIMD variant.
#include "core/pixel_kernels.h"
#include "core/pixel_rect_loops.h"

#include <atomic>
#include <cstring>

namespace vsk::px {

namespace scalar {

namespace {
constexpr uint32_t kAlphaMask = 0xFF000000u;

// Blends b, g, r of paint over dst with alpha a; dst alpha kept.
inline uint32_t blendPixel(uint32_t paint, uint32_t dst, uint32_t a) {
    // Each channel is isolated before blending, so nothing carries into its neighbour. Paint 200
    // over 100 at alpha 128 gives (25600 + 12700) >> 8 = 149. The top byte of paint plays no part.
    uint32_t b = blend(paint & 0xFF, dst & 0xFF, a);
    uint32_t g = blend((paint >> 8) & 0xFF, (dst >> 8) & 0xFF, a);
    uint32_t r = blend((paint >> 16) & 0xFF, (dst >> 16) & 0xFF, a);
    return (dst & kAlphaMask) | (r << 16) | (g << 8) | b;
}

// The two ends need their own branches because the shift by 8 loses one there: through blendPixel,
// alpha 0 would turn a dst channel of 200 into 255 * 200 >> 8 = 199, and alpha 255 would store 254
// for a paint channel of 255.
inline uint32_t drawPixel(uint32_t paint, uint32_t dst, uint32_t a) {
    if (a == 0) return dst;
    if (a == 255) return (dst & kAlphaMask) | (paint & ~kAlphaMask);
    return blendPixel(paint, dst, a);
}
}  // namespace

void blendSpan(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = drawPixel(src[i], dst[i], src[i] >> 24);
}

// Only the top byte of each src pixel counts; its b, g, r are ignored, and so is the alpha byte of
// colour.
void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour) {
    for (int i = 0; i < n; ++i) dst[i] = drawPixel(colour, dst[i], src[i] >> 24);
}

void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour) {
    for (int i = 0; i < n; ++i) dst[i] = colour;
}

// Goes straight to blendPixel without drawPixel's branches, so alpha 0 and 255 are outside its
// range: either would leave nonzero channels one too low.
void fillSpanBlend(uint32_t* dst, int n, uint32_t colour) {
    uint32_t a = colour >> 24;
    for (int i = 0; i < n; ++i) dst[i] = blendPixel(colour, dst[i], a);
}

void copySpan(uint32_t* dst, const uint32_t* src, int n) {
    // A negative n must not reach the cast, where it would become a huge length.
    if (n > 0) std::memmove(dst, src, static_cast<size_t>(n) * 4);
}

void blendRect(const Rect& dst, const Rect& src, int w, int h) { sourceRect<blendSpan>(dst, src, w, h); }
void maskRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour) {
    paintRect<maskSpan>(dst, src, w, h, colour);
}
// The false says that the target is not read, so the row loop prefetches none of its rows.
void copyRect(const Rect& dst, const Rect& src, int w, int h) { sourceRect<copySpan, false>(dst, src, w, h); }
void fillRectOpaque(const Rect& dst, int w, int h, uint32_t colour) { fillRect<fillSpanOpaque, false>(dst, w, h, colour); }
void fillRectBlend(const Rect& dst, int w, int h, uint32_t colour) { fillRect<fillSpanBlend>(dst, w, h, colour); }

}  // namespace scalar

bool cpuHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

namespace {

using BlendFn = void (*)(uint32_t*, const uint32_t*, int);
using MaskFn = void (*)(uint32_t*, const uint32_t*, int, uint32_t);
using FillFn = void (*)(uint32_t*, int, uint32_t);
using SourceRectFn = void (*)(const Rect&, const Rect&, int, int);
using PaintRectFn = void (*)(const Rect&, const Rect&, int, int, uint32_t);
using FillRectFn = void (*)(const Rect&, int, int, uint32_t);

// One row of the dispatch table. pickVariant fills it by position, and several neighbours share a
// type (fillOpaque and fillBlend, for instance), so a swapped order would still compile and call
// the wrong kernel. Keep both initialisers in step with the fields.
struct Variant {
    const char* name;
    BlendFn blend;
    MaskFn mask;
    FillFn fillOpaque;
    FillFn fillBlend;
    SourceRectFn blendRect;
    PaintRectFn maskRect;
    SourceRectFn copyRect;
    FillRectFn fillRectOpaque;
    FillRectFn fillRectBlend;
};

// Building the AVX2 table only takes addresses, so it is harmless on a CPU without AVX2. Both
// tables are static, so the returned reference stays valid after the call.
const Variant& pickVariant() {
    static const Variant kAvx2{"avx2", avx2::blendSpan, avx2::maskSpan, avx2::fillSpanOpaque,
                               avx2::fillSpanBlend, avx2::blendRect, avx2::maskRect, avx2::copyRect, avx2::fillRectOpaque, avx2::fillRectBlend};
    static const Variant kSse2{"sse2", sse2::blendSpan, sse2::maskSpan, sse2::fillSpanOpaque,
                               sse2::fillSpanBlend, sse2::blendRect, sse2::maskRect, sse2::copyRect, sse2::fillRectOpaque, sse2::fillRectBlend};
    return cpuHasAvx2() ? kAvx2 : kSse2;
}

// Resolved on first use, then every call is one relaxed load and an indirect call. Relaxed
// atomics keep concurrent first calls from different threads free of data races.
std::atomic<const Variant*> gVariant{nullptr};

// Threads that race here may each run pickVariant, but they store the same pointer. Relaxed order
// is enough because the tables are constant-initialised: no write to them has to become visible
// along with the pointer.
inline const Variant& variant() {
    const Variant* v = gVariant.load(std::memory_order_relaxed);
    if (__builtin_expect(v == nullptr, 0)) {
        v = &pickVariant();
        gVariant.store(v, std::memory_order_relaxed);
    }
    return *v;
}

}  // namespace

void blendSpan(uint32_t* dst, const uint32_t* src, int n) { variant().blend(dst, src, n); }
void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour) {
    variant().mask(dst, src, n, colour);
}
void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour) { variant().fillOpaque(dst, n, colour); }
void fillSpanBlend(uint32_t* dst, int n, uint32_t colour) { variant().fillBlend(dst, n, colour); }
void blendRect(const Rect& dst, const Rect& src, int w, int h) { variant().blendRect(dst, src, w, h); }
void maskRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour) {
    variant().maskRect(dst, src, w, h, colour);
}
void copyRect(const Rect& dst, const Rect& src, int w, int h) { variant().copyRect(dst, src, w, h); }
void fillRectOpaque(const Rect& dst, int w, int h, uint32_t colour) { variant().fillRectOpaque(dst, w, h, colour); }
void fillRectBlend(const Rect& dst, int w, int h, uint32_t colour) { variant().fillRectBlend(dst, w, h, colour); }
// Makes the choice itself if no kernel has been called yet.
const char* activeVariant() { return variant().name; }

}  // namespace vsk::px
