// Span kernels behind every drawing operation on tRGBA pixels (bytes b, g, r, a in memory;
// 0xAARRGGBB read as one number). Each works on one run of n pixels of one row; callers clip.
//
// The public entry points pick the fastest variant for this CPU once (AVX2 when the CPU has it,
// otherwise the SSE2 baseline); every variant gives exactly the bytes of the scalar reference.
#pragma once

#include <cstdint>
#include <cstring>

namespace vsk::px {

// The one blend of the library: a shift by 8, not a division by 255. Never used with a = 255
// (opaque pixels are copied), so blend(255, 0, 254) = 253.
constexpr uint8_t blend(uint32_t s, uint32_t d, uint32_t a) {
    return static_cast<uint8_t>((a * s + (255 - a) * d) >> 8);
}

// Blended draw: per source pixel with alpha a, 0 leaves dst, 255 takes src's b, g, r, anything
// else blends b, g, r; dst alpha never changes.
void blendSpan(uint32_t* dst, const uint32_t* src, int n);
// Mask draw: the same rule with colour's b, g, r in place of the source's, alpha from src.
void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour);
// Opaque fill: all four bytes of colour.
void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour);
// Fill with colour alpha 1..254: b, g, r blended with the colour, dst alpha kept.
void fillSpanBlend(uint32_t* dst, int n, uint32_t colour);
// Raw copy, all four bytes. The C library's block move is already the fastest there is.
inline void copySpan(uint32_t* dst, const uint32_t* src, int n) {
    if (n > 0) std::memmove(dst, src, static_cast<size_t>(n) * 4);
}

// Asks for the cache lines of a span that will be drawn soon. Row loops call it a row or two
// ahead: short rows of a sprite each start on a new page, where the hardware prefetchers do not
// follow, and a blended draw must read the destination before it can write it.
// Always inlined: GCC 12 takes a call of it for one without effect (a prefetch does not count)
// and drops the call before it inlines it, so an ordinary inline function asks for nothing.
[[gnu::always_inline]] inline void prefetchSpan(const uint32_t* p, int n) {
    if (p == nullptr || n <= 0) return;
    const char* first = reinterpret_cast<const char*>(p);
    const char* last = reinterpret_cast<const char*>(p + n - 1);
    __builtin_prefetch(first, 1);
    // A sprite's row (up to 32 pixels) lies on at most three lines, asked for without a loop.
    // Longer rows ask for their first line only: the hardware follows from there.
    if (n > 32) return;
    __builtin_prefetch(last, 1);
    if (n > 16) __builtin_prefetch(first + 64, 1);
}

// Rows of a picture: one block of rows `stride` pixels apart, or one pointer a row.
struct Rows {
    uint32_t* block = nullptr;
    size_t stride = 0;
    uint32_t* const* rows = nullptr;
    uint32_t* at(int y) const { return rows ? rows[y] : block + static_cast<size_t>(y) * stride; }
};

// w x h pixels from column x, row y of some rows; w and h positive, the rectangle inside them.
struct Rect {
    Rows rows;
    int x = 0, y = 0;
    uint32_t* row(int i) const { return rows.at(y + i) + x; }
    // A block whose rows follow each other with no gap: one span of w * h pixels.
    bool wholeRows(int w) const { return rows.rows == nullptr && x == 0 && static_cast<size_t>(w) == rows.stride; }
};

// Whole-rectangle forms of the span kernels: the row loop (with prefetching of the target rows
// ahead) inside the kernel, so a draw makes one call into the variant the CPU allows. dst and
// src are w x h rectangles; each row gives exactly what the span kernel gives it. A fill that
// covers whole rows of a block stores them as one span.
void blendRect(const Rect& dst, const Rect& src, int w, int h);
void maskRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour);
void copyRect(const Rect& dst, const Rect& src, int w, int h);
void fillRectOpaque(const Rect& dst, int w, int h, uint32_t colour);
void fillRectBlend(const Rect& dst, int w, int h, uint32_t colour);

// Name of the variant the entry points use ("avx2" or "sse2").
const char* activeVariant();

// Plain per-pixel versions: the reference the others are tested against.
namespace scalar {
void blendSpan(uint32_t* dst, const uint32_t* src, int n);
void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour);
void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour);
void fillSpanBlend(uint32_t* dst, int n, uint32_t colour);
void copySpan(uint32_t* dst, const uint32_t* src, int n);
void blendRect(const Rect& dst, const Rect& src, int w, int h);
void maskRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour);
void copyRect(const Rect& dst, const Rect& src, int w, int h);
void fillRectOpaque(const Rect& dst, int w, int h, uint32_t colour);
void fillRectBlend(const Rect& dst, int w, int h, uint32_t colour);
}  // namespace scalar

// The variants themselves, for tests and benchmarks. avx2:: may only be called when
// cpuHasAvx2() is true.
namespace sse2 {
void blendSpan(uint32_t* dst, const uint32_t* src, int n);
void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour);
void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour);
void fillSpanBlend(uint32_t* dst, int n, uint32_t colour);
void copySpan(uint32_t* dst, const uint32_t* src, int n);
void blendRect(const Rect& dst, const Rect& src, int w, int h);
void maskRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour);
void copyRect(const Rect& dst, const Rect& src, int w, int h);
void fillRectOpaque(const Rect& dst, int w, int h, uint32_t colour);
void fillRectBlend(const Rect& dst, int w, int h, uint32_t colour);
}  // namespace sse2

namespace avx2 {
void blendSpan(uint32_t* dst, const uint32_t* src, int n);
void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour);
void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour);
void fillSpanBlend(uint32_t* dst, int n, uint32_t colour);
void copySpan(uint32_t* dst, const uint32_t* src, int n);
void blendRect(const Rect& dst, const Rect& src, int w, int h);
void maskRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour);
void copyRect(const Rect& dst, const Rect& src, int w, int h);
void fillRectOpaque(const Rect& dst, int w, int h, uint32_t colour);
void fillRectBlend(const Rect& dst, int w, int h, uint32_t colour);
}  // namespace avx2

bool cpuHasAvx2();

}  // namespace vsk::px
