// Run-length coding of one row of tRGBA pixels, the storage of fast buffers.
//
// A coded row is a sequence of runs that together cover the row's width. Each run is a kind
// byte, a count (1 byte for 1..255, 2 bytes little-endian for more than 255) and, for the
// kinds that carry pixels, count x 4 bytes of pixels (all four bytes, alpha included):
//
//   kind 1  count u8            transparent (alpha 0): skipped, no pixels stored
//   kind 2  count u16 (>255)    transparent
//   kind 3  count u8, pixels    opaque (alpha 255): copied as they are, alpha included
//   kind 4  count u16 (>255)    opaque
//   kind 5  count u8, pixels    mixed (alpha 1..255, at least one below 255): each pixel drawn
//   kind 6  count u16 (>255)    by the rule, translucent ones blended like a buffer draw with
//                               the destination alpha kept, opaque ones copied with their alpha
//
// Transparent stretches are one run each, and so are opaque stretches of 32 pixels or more; the
// pixels between them make one run, kind 3/4 when all are opaque and kind 5/6 when any is
// translucent, so a small sprite's row with soft edges codes as skip, mixed, skip. Runs longer
// than 65535 pixels are split. Mixed runs store their pixels padded with transparent zero
// pixels to a multiple of 8, so the decoder can draw them in whole eight-pixel steps (a padding
// pixel leaves the target as it is).
//
// Runs never cross the row's end and never have a count of 0. Drawing a coded row therefore
// gives the same b, g, r as a blended draw of the source row; only opaque pixels also take their
// own alpha byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pixel_kernels.h"

namespace vsk::fast {

enum RunKind : uint8_t {
    kSkipShort = 1,
    kSkipLong = 2,
    kCopyShort = 3,
    kCopyLong = 4,
    kBlendShort = 5,
    kBlendLong = 6,
};

// Pixels stored after a run's header: none, count, or count padded to a multiple of 8.
constexpr long storedCount(unsigned kind, long count) {
    return kind <= kSkipLong ? 0 : kind <= kCopyLong ? count : (count + 7) & ~7L;
}

std::vector<uint8_t> encodeRow(const uint32_t* pixels, int width);

// Draws one coded row into a target row of dstWidth pixels with its left edge at x (x may be
// negative or past the end); nothing is written outside [0, dstWidth). A truncated or
// malformed code stops the row where it goes wrong; nothing is read past code + size.
void drawRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth);

// One row of a draw of many: its code and the target address that drawRow's dstRow would be.
struct RowJob {
    const uint8_t* code;
    size_t size;
    uint32_t* dst;
};

// drawRow(jobs[i].code, jobs[i].size, jobs[i].dst, x, dstWidth) for every job, top to bottom:
// the same pixels, for less per row.
void drawRows(const RowJob* jobs, int count, int x, int dstWidth);

// Checks a coded row as a fast buffer keeps it: well formed, no run of 0 pixels, mixed runs
// padded with transparent pixels, exactly width pixels in all. Returns how far from the row's
// left edge a draw of it reaches (the padding of its last mixed run included), or -1 when the
// row fails.
long checkedReach(const uint8_t* code, size_t size, int width);

// Draws count checked rows (each passed checkedReach) where every row's reach from dst.x lies
// inside the target: row i is code[rowStart[i] .. rowStart[i + 1]) drawn at dst.row(i), width
// the picture's width (for prefetching). No run is checked or clipped: the same pixels as
// drawRow, for less per run.
void drawInside(const uint8_t* code, const size_t* rowStart, int count, const px::Rect& dst, int width);

// The builds of the decoders, for tests and benchmarks; avx2:: only when px::cpuHasAvx2().
namespace sse2 {
void drawRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth);
void drawRows(const RowJob* jobs, int count, int x, int dstWidth);
void drawInside(const uint8_t* code, const size_t* rowStart, int count, const px::Rect& dst, int width);
}
namespace avx2 {
void drawRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth);
void drawRows(const RowJob* jobs, int count, int x, int dstWidth);
void drawInside(const uint8_t* code, const size_t* rowStart, int count, const px::Rect& dst, int width);
}

// Number of pixels a coded row covers, or -1 when the code is malformed or truncated.
long codedWidth(const uint8_t* code, size_t size);

}  // namespace vsk::fast
