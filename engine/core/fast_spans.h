// The decoded form of a fast buffer's rows, for draws that lie wholly inside the target: every
// run that draws something, as (row, column, count, where its pixels are), made once when the
// buffer is made. A draw then walks no run headers and tests no run kinds: one plain loop over
// the copies and one over the blends (a keyed sprite has no blends, a row one copy or two).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pixel_kernels.h"

namespace vsk::fast {

// One run that draws: count pixels at column x of source row `row`, stored at code + pixels.
struct Span {
    size_t pixels;
    uint32_t row;
    uint16_t x;
    uint16_t count;
};

// The copies (opaque runs) and blends (mixed runs, stored padded to a multiple of 8) of every
// row, each list top to bottom. Row y's copies are copies[copyStart[y] .. copyStart[y + 1]),
// and likewise its blends; both bounds lists have rows + 1 entries (none for no rows).
struct SpanTable {
    std::vector<Span> copies, blends;
    std::vector<uint32_t> copyStart, blendStart;
    int rows() const { return copyStart.empty() ? 0 : int(copyStart.size()) - 1; }
};

// The spans of count rows, row i being code[rowStart[i] .. rowStart[i + 1]), each already
// checked (fast::checkedReach). Throws std::bad_alloc when memory runs out.
SpanTable makeSpans(const uint8_t* code, const size_t* rowStart, int count);

// Draws rows first .. first + count - 1 of the table (whose pixels are in code) at dst.row(0) ..
// dst.row(count - 1), where every row's reach (fast::checkedReach) from dst.x lies inside the
// target: the same pixels as fast::drawRow of those rows. All the copies go first, then all the
// blends; no two runs of a row share a pixel (a blend's padding leaves what it covers as it is).
void drawSpans(const SpanTable& table, const uint8_t* code, int first, int count, const px::Rect& dst);

// The builds of it, for tests and benchmarks; avx2:: only when px::cpuHasAvx2().
namespace sse2 {
void drawSpans(const SpanTable& table, const uint8_t* code, int first, int count, const px::Rect& dst);
}
namespace avx2 {
void drawSpans(const SpanTable& table, const uint8_t* code, int first, int count, const px::Rect& dst);
}

}  // namespace vsk::fast
