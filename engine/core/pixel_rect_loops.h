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

template <typename RowOp>
inline void eachRow(const Rect& dst, int w, int h, RowOp op) {
    for (int i = 0; i < h; ++i) {
        if (i + kRowsAhead < h) prefetchSpan(dst.row(i + kRowsAhead), w);
        op(dst.row(i), i);
    }
}

template <void (*run)(uint32_t*, const uint32_t*, int)>
inline void sourceRect(const Rect& dst, const Rect& src, int w, int h) {
    eachRow(dst, w, h, [&](uint32_t* d, int i) { run(d, src.row(i), w); });
}

template <void (*run)(uint32_t*, const uint32_t*, int, uint32_t)>
inline void paintRect(const Rect& dst, const Rect& src, int w, int h, uint32_t colour) {
    eachRow(dst, w, h, [&](uint32_t* d, int i) { run(d, src.row(i), w, colour); });
}

// Whole rows of a block are one span: one call, and the stores run on across row ends.
template <void (*run)(uint32_t*, int, uint32_t)>
inline void fillRect(const Rect& dst, int w, int h, uint32_t colour) {
    if (dst.wholeRows(w)) {
        run(dst.row(0), w * h, colour);  // at most kMaxBufferPixels, well inside int
        return;
    }
    eachRow(dst, w, h, [&](uint32_t* d, int) { run(d, w, colour); });
}

}  // namespace
}  // namespace vsk::px
