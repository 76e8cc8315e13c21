// The span table of a fast buffer and the choice of its decoder for this CPU.
#include "core/fast_spans.h"

#include <atomic>

#include "core/fast_coding.h"

namespace vsk::fast {

namespace {

// Appends the spans of one checked row: opaque runs to copies, mixed runs to blends.
void spansOfRow(const uint8_t* code, size_t begin, size_t end, uint32_t row, SpanTable& table) {
    size_t at = begin;
    long x = 0;
    while (at < end) {
        const unsigned kind = code[at];
        long count = code[at + 1];
        size_t pixels = at + 2;
        if (kind == kSkipLong || kind == kCopyLong || kind == kBlendLong) count |= long{code[pixels++]} << 8;
        at = pixels + size_t(storedCount(kind, count)) * 4;
        if (kind >= kCopyShort)
            (kind >= kBlendShort ? table.blends : table.copies).push_back(Span{pixels, row, uint16_t(x), uint16_t(count)});
        x += count;
    }
}

using DrawSpansFn = void (*)(const SpanTable&, const uint8_t*, int, int, const px::Rect&);

// Chosen on first use like the pixel kernels; relaxed atomics keep concurrent first calls race-free.
std::atomic<DrawSpansFn> gDrawSpans{nullptr};

}  // namespace

SpanTable makeSpans(const uint8_t* code, const size_t* rowStart, int count) {
    SpanTable table;
    if (count <= 0) return table;
    table.copyStart.reserve(size_t(count) + 1);
    table.blendStart.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        table.copyStart.push_back(uint32_t(table.copies.size()));
        table.blendStart.push_back(uint32_t(table.blends.size()));
        spansOfRow(code, rowStart[i], rowStart[i + 1], uint32_t(i), table);
    }
    table.copyStart.push_back(uint32_t(table.copies.size()));
    table.blendStart.push_back(uint32_t(table.blends.size()));
    return table;
}

void drawSpans(const SpanTable& table, const uint8_t* code, int first, int count, const px::Rect& dst) {
    DrawSpansFn fn = gDrawSpans.load(std::memory_order_relaxed);
    if (__builtin_expect(fn == nullptr, 0)) {
        fn = px::cpuHasAvx2() ? avx2::drawSpans : sse2::drawSpans;
        gDrawSpans.store(fn, std::memory_order_relaxed);
    }
    fn(table, code, first, count, dst);
}

}  // namespace vsk::fast
