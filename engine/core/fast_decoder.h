// The fast row decoder, shared by the SSE2 and AVX2 builds of it. Everything here has internal
// linkage: each including file compiles its own copy for its own instruction set, so no copy
// built for AVX2 can be picked by the linker for the baseline path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/fast_coding.h"
#include "core/fast_spans.h"
#include "core/pixel_kernels.h"

namespace vsk::fast {
namespace {

inline uint32_t loadStored(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One pixel of a mixed run: opaque ones as they are; translucent ones blended two channels a
// multiply (every product sum is below 2^16, so the channels cannot carry into each other),
// destination alpha kept.
inline uint32_t drawStoredPixel(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24, na = 255 - a;
    if (a == 255) return s;
    uint32_t rb = (((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * na) >> 8) & 0x00FF00FFu;
    uint32_t g = (((s & 0x0000FF00u) * a + (d & 0x0000FF00u) * na) >> 8) & 0x0000FF00u;
    return (d & 0xFF000000u) | rb | g;
}

// Walks the runs of one coded row. A Runs object supplies copy(dst, bytes, n) for opaque runs and
// blend(dst, bytes, n, dstRoom, storedRoom) for mixed ones, where dstRoom pixels of the
// target row from dst and storedRoom stored pixels from bytes (the run and its padding) may be
// read. Stored bytes are not 4-byte aligned.
template <typename Runs>
inline void decodeRow(const Runs& runs, const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth) {
    if (code == nullptr || dstRow == nullptr || dstWidth <= 0) return;
    const uint8_t* p = code;
    const uint8_t* const end = code + size;
    const long width = dstWidth;
    long pos = x;  // target column of the current run's first pixel
    while (pos < width && end - p >= 2) {
        long count = p[1];
        const uint8_t* pixels = p + 2;
        const uint8_t kind = p[0];
        // Tests in the order sprite rows need them (skip, mixed or copy, skip), not a jump
        // table: each branch follows the row's own pattern and is well predicted.
        if (kind == kSkipShort) {
            p += 2;
            pos += count;
            continue;
        }
        bool mixed = kind == kBlendShort;
        if (kind != kCopyShort && !mixed) {
            if (kind < kSkipLong || kind > kBlendLong || end - p < 3) return;
            count |= long{p[2]} << 8;
            if (kind == kSkipLong) {
                pos += count;
                p += 3;
                continue;
            }
            ++pixels;
            mixed = kind == kBlendLong;
        }
        long stored = mixed ? (count + 7) & ~7L : count;
        if (end - pixels < stored * 4) return;
        p = pixels + stored * 4;
        long lo = pos, hi = pos + count;
        pos = hi;
        if (lo < 0 || hi > width) {  // partly visible: cut the run to the target
            if (hi > width) hi = width;
            if (lo < 0) {
                pixels -= lo * 4;
                stored += lo;
                lo = 0;
            }
            if (lo >= hi) continue;
        }
        if (mixed)
            runs.blend(dstRow + lo, pixels, static_cast<int>(hi - lo), width - lo, stored);
        else
            runs.copy(dstRow + lo, pixels, static_cast<int>(hi - lo));
    }
}

template <typename Runs>
inline void decodeRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth) {
    const Runs runs;  // its constants are made once a row, not once a run
    decodeRow(runs, code, size, dstRow, x, dstWidth);
}

// The rows of a whole draw in one call: the constants are made once, and the target rows a few
// rows on are asked for while a row is drawn (each starts on a new page).
template <typename Runs>
inline void decodeRows(const RowJob* jobs, int count, int x, int dstWidth) {
    constexpr int kAhead = 4;
    const Runs runs;
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count) px::prefetchSpan(jobs[i + kAhead].dst, dstWidth);
        decodeRow(runs, jobs[i].code, jobs[i].size, jobs[i].dst, x, dstWidth);
    }
}

// One checked row drawn wholly inside the target from dst: the code is known to be well formed,
// to cover the row exactly and to have transparent padding with room for it in the target, so
// the runs go straight to the Runs object with no bounds or clipping test.
template <typename Runs>
inline void decodeRowInside(const Runs& runs, const uint8_t* p, const uint8_t* end, uint32_t* dst) {
    while (p < end) {
        const unsigned kind = p[0];
        long count = p[1];
        const uint8_t* pixels = p + 2;
        if (kind == kSkipShort) {
            p = pixels;
            dst += count;
            continue;
        }
        if ((kind & 1) == 0) {  // the long kinds: a second count byte
            count |= long{p[2]} << 8;
            ++pixels;
            if (kind == kSkipLong) {
                p = pixels;
                dst += count;
                continue;
            }
        }
        if (kind >= kBlendShort) {
            long stored = (count + 7) & ~7L;
            runs.blend(dst, pixels, static_cast<int>(count), stored, stored);
            p = pixels + stored * 4;
        } else {
            runs.copy(dst, pixels, static_cast<int>(count));
            p = pixels + count * 4;
        }
        dst += count;
    }
}

template <typename Runs>
inline void decodeRowsInside(const uint8_t* code, const size_t* rowStart, int count, const px::Rect& dst, int width) {
    constexpr int kAhead = 4;
    const Runs runs;
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count) px::prefetchSpan(dst.row(i + kAhead), width);
        decodeRowInside(runs, code + rowStart[i], code + rowStart[i + 1], dst.row(i));
    }
}

// The spans of rows first .. first + count - 1 drawn wholly inside the target: the copies in
// one loop, then the blends in another, which asks for the target lines of the blend kAhead on
// (a blend reads the target; a copy only stores, and waits for nothing). rowAt(r) is the target
// address of source row first + r.
template <typename Runs, typename RowAt>
inline void drawSpanLists(const Runs& runs, const SpanTable& table, const uint8_t* code, int first, int count,
                          int x, RowAt rowAt) {
    constexpr long kAhead = 6;
    const Span* s = table.copies.data() + table.copyStart[first];
    const Span* end = table.copies.data() + table.copyStart[first + count];
    for (; s < end; ++s) runs.copy(rowAt(long{s->row} - first) + x + s->x, code + s->pixels, s->count);
    s = table.blends.data() + table.blendStart[first];
    end = table.blends.data() + table.blendStart[first + count];
    for (const Span* ahead = s; ahead < end && ahead < s + kAhead; ++ahead)
        px::prefetchSpan(rowAt(long{ahead->row} - first) + x + ahead->x, ahead->count);
    for (; s < end; ++s) {
        if (end - s > kAhead) {
            const Span& next = s[kAhead];
            px::prefetchSpan(rowAt(long{next.row} - first) + x + next.x, next.count);
        }
        long stored = (long{s->count} + 7) & ~7L;
        runs.blend(rowAt(long{s->row} - first) + x + s->x, code + s->pixels, s->count, stored, stored);
    }
}

template <typename Runs>
inline void decodeSpansInside(const SpanTable& table, const uint8_t* code, int first, int count,
                              const px::Rect& dst) {
    const Runs runs;
    if (dst.rows.rows != nullptr) {
        uint32_t* const* rows = dst.rows.rows + dst.y;
        drawSpanLists(runs, table, code, first, count, dst.x, [rows](long r) { return rows[r]; });
    } else {
        uint32_t* const base = dst.rows.block + size_t(dst.y) * dst.rows.stride;
        const size_t stride = dst.rows.stride;
        drawSpanLists(runs, table, code, first, count, dst.x, [base, stride](long r) { return base + size_t(r) * stride; });
    }
}

}  // namespace
}  // namespace vsk::fast
