// Run-length coding of fast buffer rows and the clipping decoder.
#include "core/fast_coding.h"

#include <algorithm>
#include <cstring>

#include "core/pixel_kernels.h"

namespace vsk::fast {

namespace {

constexpr int kMaxRun = 65535;

enum class Opacity { transparent, opaque, translucent };

inline Opacity opacityOf(uint32_t pixel) {
    uint32_t a = pixel >> 24;
    if (a == 0) return Opacity::transparent;
    if (a == 255) return Opacity::opaque;
    return Opacity::translucent;
}

// Kind byte for a run: the short form of each pair for counts up to 255.
inline uint8_t kindFor(Opacity o, int count) {
    bool isLong = count > 255;
    switch (o) {
        case Opacity::transparent: return isLong ? kSkipLong : kSkipShort;
        case Opacity::opaque: return isLong ? kCopyLong : kCopyShort;
        case Opacity::translucent: break;
    }
    return isLong ? kBlendLong : kBlendShort;
}

inline bool isLongKind(uint8_t kind) { return kind == kSkipLong || kind == kCopyLong || kind == kBlendLong; }

struct Run {
    uint8_t kind = 0;
    int count = 0;
    const uint8_t* pixels = nullptr;  // unaligned; nullptr for skip runs
};

// Reads the run at code[pos], advancing pos; false when malformed or truncated.
bool readRun(const uint8_t* code, size_t size, size_t& pos, Run& run) {
    if (pos >= size) return false;
    run.kind = code[pos++];
    if (run.kind < kSkipShort || run.kind > kBlendLong) return false;
    if (isLongKind(run.kind)) {
        if (size - pos < 2) return false;
        run.count = code[pos] | (code[pos + 1] << 8);
        pos += 2;
    } else {
        if (size - pos < 1) return false;
        run.count = code[pos++];
    }
    run.pixels = nullptr;
    if (run.kind >= kCopyShort) {
        size_t bytes = static_cast<size_t>(run.count) * 4;
        if (size - pos < bytes) return false;
        run.pixels = code + pos;
        pos += bytes;
    }
    return true;
}

inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Stored pixels are not 4-byte aligned, so short runs blend in place through unaligned loads
// and longer ones go through the span kernel from an aligned copy.
void blendStored(uint32_t* dst, const uint8_t* pixels, int n) {
    if (n < 8) {
        for (int i = 0; i < n; ++i) {
            uint32_t s = loadPixel(pixels + 4 * i);
            px::scalar::blendSpan(dst + i, &s, 1);
        }
        return;
    }
    alignas(32) uint32_t chunk[256];
    while (n > 0) {
        int m = std::min(n, 256);
        std::memcpy(chunk, pixels, static_cast<size_t>(m) * 4);
        px::blendSpan(dst, chunk, m);
        dst += m;
        pixels += static_cast<size_t>(m) * 4;
        n -= m;
    }
}

}  // namespace

std::vector<uint8_t> encodeRow(const uint32_t* pixels, int width) {
    std::vector<uint8_t> code;
    if (width <= 0 || pixels == nullptr) return code;
    code.reserve(static_cast<size_t>(width) * 4 + 16);
    int x = 0;
    while (x < width) {
        Opacity o = opacityOf(pixels[x]);
        int n = 1;
        while (x + n < width && n < kMaxRun && opacityOf(pixels[x + n]) == o) ++n;
        uint8_t kind = kindFor(o, n);
        code.push_back(kind);
        code.push_back(static_cast<uint8_t>(n & 0xFF));
        if (isLongKind(kind)) code.push_back(static_cast<uint8_t>(n >> 8));
        if (o != Opacity::transparent) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(pixels + x);
            code.insert(code.end(), bytes, bytes + static_cast<size_t>(n) * 4);
        }
        x += n;
    }
    return code;
}

void drawRow(const uint8_t* code, size_t size, uint32_t* dstRow, int x, int dstWidth) {
    if (code == nullptr || dstRow == nullptr || dstWidth <= 0) return;
    long pos = x;  // target column of the current run's first pixel
    size_t at = 0;
    Run run;
    while (pos < dstWidth && readRun(code, size, at, run)) {
        long lo = std::max(pos, 0L);
        long hi = std::min(pos + run.count, static_cast<long>(dstWidth));
        if (lo < hi && run.pixels != nullptr) {
            const uint8_t* from = run.pixels + (lo - pos) * 4;
            int n = static_cast<int>(hi - lo);
            if (run.kind == kCopyShort || run.kind == kCopyLong)
                std::memcpy(dstRow + lo, from, static_cast<size_t>(n) * 4);
            else
                blendStored(dstRow + lo, from, n);
        }
        pos += run.count;
    }
}

long codedWidth(const uint8_t* code, size_t size) {
    if (code == nullptr) return size == 0 ? 0 : -1;
    long width = 0;
    size_t at = 0;
    Run run;
    while (at < size) {
        if (!readRun(code, size, at, run)) return -1;
        width += run.count;
    }
    return width;
}

}  // namespace vsk::fast
