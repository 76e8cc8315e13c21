// Fast-buffer rows: a row of pixels coded and drawn at any column into a target row of any
// width must match a plain per-pixel draw and write nothing outside the target; a code from
// anywhere (a damaged or hostile one) may be drawn too, and never reads or writes outside.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/fast_coding.h"
#include "core/pixel_kernels.h"
#include "scratch_dir.h"

namespace fast = vsk::fast;

namespace {

constexpr int kGuard = 16;
constexpr uint32_t kGuardPixel = 0xDEADBEEFu;

// The target row with guard pixels on both sides, and the row as the draw found it.
struct GuardedRow {
  explicit GuardedRow(int width, uint32_t seed) : width(width), pixels(static_cast<size_t>(width) + 2 * kGuard) {
    std::fill(pixels.begin(), pixels.end(), kGuardPixel);
    for (int i = 0; i < width; ++i) row()[i] = seed * 2654435761u + static_cast<uint32_t>(i) * 40503u;
  }
  uint32_t* row() { return pixels.data() + kGuard; }
  bool guardsIntact() const {
    for (int i = 0; i < kGuard; ++i)
      if (pixels[i] != kGuardPixel || pixels[kGuard + width + i] != kGuardPixel) return false;
    return true;
  }
  int width;
  std::vector<uint32_t> pixels;
};

uint32_t blendReference(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  uint32_t out = d & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    out |= ((sc * a + dc * (255 - a)) >> 8) << shift;
  }
  return out;
}

using DrawFn = void (*)(const uint8_t*, size_t, uint32_t*, int, int);

std::vector<DrawFn> decoders() {
  std::vector<DrawFn> fns = {fast::drawRow, fast::sse2::drawRow};
  if (vsk::px::cpuHasAvx2()) fns.push_back(fast::avx2::drawRow);
  return fns;
}

// Runs of one alpha class, so codes have long runs of every kind.
std::vector<uint32_t> makePixels(FuzzedDataProvider& in) {
  std::vector<uint32_t> pixels;
  const size_t limit = in.ConsumeBool() ? 70000 : 600;
  while (in.remaining_bytes() > 4 && pixels.size() < limit) {
    int count = in.ConsumeIntegralInRange<int>(1, in.ConsumeBool() ? 300 : 8);
    uint32_t pixel = in.ConsumeIntegral<uint32_t>();
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: pixel &= 0x00FFFFFFu; break;
      case 1: pixel |= 0xFF000000u; break;
      default: break;
    }
    bool vary = in.ConsumeBool();
    for (int i = 0; i < count && pixels.size() < limit; ++i) pixels.push_back(vary ? pixel ^ (i * 0x010101u) : pixel);
  }
  return pixels;
}

int column(FuzzedDataProvider& in, int width, int dstWidth) {
  if (in.ConsumeBool()) return in.ConsumeIntegral<int32_t>();
  return in.ConsumeIntegralInRange<int>(-width - 8, dstWidth + 8);
}

void drawEncoded(FuzzedDataProvider& in) {
  const std::vector<uint32_t> pixels = makePixels(in);
  const int width = static_cast<int>(pixels.size());
  const std::vector<uint8_t> code = fast::encodeRow(pixels.data(), width);
  VSK_FUZZ_CHECK(fast::codedWidth(code.data(), code.size()) == width);
  // An exact copy, so the address checker sees any read past the code.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[code.size()]);
  std::copy(code.begin(), code.end(), exact.get());

  for (int draw = 0; draw < 3 && in.remaining_bytes() > 0; ++draw) {
    const int dstWidth = in.ConsumeIntegralInRange<int>(0, 700);
    const int x = column(in, width, dstWidth);
    const uint32_t seed = in.ConsumeIntegral<uint32_t>();
    GuardedRow expected(dstWidth, seed);
    for (int i = 0; i < width; ++i) {
      long at = static_cast<long>(x) + i;
      if (at >= 0 && at < dstWidth) expected.row()[at] = blendReference(pixels[i], expected.row()[at]);
    }
    for (DrawFn fn : decoders()) {
      GuardedRow target(dstWidth, seed);
      fn(exact.get(), code.size(), target.row(), x, dstWidth);
      VSK_FUZZ_CHECK(target.guardsIntact());
      VSK_FUZZ_CHECK(target.pixels == expected.pixels);
    }
  }
}

void drawRaw(FuzzedDataProvider& in) {
  const int dstWidth = in.ConsumeIntegralInRange<int>(0, 700);
  const int x = column(in, 300, dstWidth);
  const std::vector<uint8_t> code = in.ConsumeRemainingBytes<uint8_t>();
  std::unique_ptr<uint8_t[]> exact(new uint8_t[code.size()]);
  std::copy(code.begin(), code.end(), exact.get());
  (void)fast::codedWidth(exact.get(), code.size());
  for (DrawFn fn : decoders()) {
    GuardedRow target(dstWidth, 1);
    fn(exact.get(), code.size(), target.row(), x, dstWidth);
    VSK_FUZZ_CHECK(target.guardsIntact());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) drawEncoded(in);
  else drawRaw(in);
  return 0;
}
