// The row loops of the whole-rectangle kernels, compiled into each variant's file around that
// variant's own span code, which the template parameters let the compiler inline. Internal
// linkage, so no variant's copy can stand in for another's.
#pragma once

#include "core/pixel_kernels.h"

namespace vsk::px {
namespace {

// Target rows this far ahead are asked for while a row is drawn: the rows of a small rectangle
// each start on a new page, where the hardware prefetchers do not follow.
constexpr int kRowsAhead = 4;

// Row addresses of a rectangle without a test a row: a block steps by its stride, rows with a
// pointer each are looked up. withRows calls f with the one the rectangle has.
struct BlockRows {
    uint32_t* first;
    size_t stride;
    uint32_t* at(int i) const { return first + size_t(i) * stride; }
};

struct PointerRows {
    uint32_t* const* rows;
    int x;
    uint32_t* at(int i) const { return rows[i] + x; }
};

template <typename F>
inline void withRows(const Rect& r, F f) {
    if (r.rows.rows != nullptr)
        f(PointerRows{r.rows.rows + r.y, r.x});
    else
        f(BlockRows{r.rows.block + size_t(r.y) * r.rows.stride + r.x, r.rows.stride});
}

// Only operations that read the target ask for its rows: stores alone wait for nothing, and
// the requests would take up the misses the stores need. The first rows are asked for all at
// once, so their misses overlap instead of each row waiting for its own.
template <bool readsTarget, typename DstRows, typename RowOp>
inline void eachRowOf(const DstRows& dst, int w, int h, RowOp op) {
    for (int i = 0; readsTarget && i < kRowsAhead && i < h; ++i) prefetchSpan(dst.at(i), w);
    for (int i = 0; i < h; ++i) {
        if (readsTarget && i + kRowsAhead < h) prefetchSpan(dst.at(i + kRowsAhead), w);
        op(dst.at(i), i);
    }
}

template <bool readsTarget = true, typename RowOp>
inline void eachRow(const Rect& dst, int w, int h, RowOp op) {
    withRows(dst, [&](const auto& d) { eachRowOf<readsTarget>(d, w, h, op); });
}

template <void (*run)(uint32_t*, const uint32_t*, int), bool readsTarget = true>
inline void sourceRect(const Rect& dst, const Rect& src, int w, int h) {
    withRows(dst, [&](const auto& d) {
        withRows(src, [&](const auto& s) {
            eachRowOf<readsTarget>(d, w, h, [&](uint32_t* to, int i) { run(to, s.at(i), w); });
        });
    });
}

template <void (*run)(uint32_t*, const uint32_t*, int, uint32_t)>
inline void paintRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour) {
    withRows(dst, [&](const auto& d) {
        withRows(src, [&](const auto& s) {
            eachRowOf<true>(d, w, h, [&](uint32_t* to, int i) { run(to, s.at(i), w, colour); });
        });
    });
}

// Whole rows of a block are one span: one call, and the stores run on across row ends.
template <void (*run)(uint32_t*, int, uint32_t), bool readsTarget = true>
inline void fillRect(const Rect& dst, int w, int h, uint32_t colour) {
    if (dst.wholeRows(w)) {
        run(dst.row(0), w * h, colour);  // at most kMaxBufferPixels, well inside int
        return;
    }
    eachRow<readsTarget>(dst, w, h, [&](uint32_t* d, int) { run(d, w, colour); });
}

}  // namespace
}  // namespace vsk::px
