#pragma once
// Row kernels of the drawing effects: one run of n screen pixels meets n source pixels by one
// effect, chosen once per draw. Every kernel gives exactly the bytes of BlendPixel, pixel by
// pixel; source pixels that cannot change the screen (alpha 0) leave it untouched.

#include <cstdint>

namespace pd3d {

using EffectSpan = void (*)(uint32_t* screen, const uint32_t* source, int n, uint32_t colour);

// The kernel for effect (unknown effects draw like fxBlend), in the vector unit this CPU has
// (vector) or one pixel at a time through BlendPixel (not vector).
EffectSpan EffectSpanFor(int effect, bool vector);
// Name of the vector unit the kernels use ("avx2" or "sse2").
const char* EffectSpanUnit();

// One pixel at a time through BlendPixel (the reference the vector kernels are tested against).
void ScalarSpan(int effect, uint32_t* screen, const uint32_t* source, int n, uint32_t colour);

// The kernels of one vector unit. The effect's choice is made in the baseline code, so the
// vector units' files hold no inline code that the baseline shares.
struct EffectKernels {
  EffectSpan copy, blend, blendTinted, add;
  // The filter of a row that stays on one pattern row: the vertical half once per pattern
  // column into a table (width + 2 entries of four 16-bit channels, the edges repeated), then
  // each pixel mixes two neighbouring entries. The bytes are those of the full filter.
  void (*filterColumns)(const uint32_t* rowA, const uint32_t* rowB, int width, uint32_t wy, uint16_t* table);
  void (*sampleAlongRow)(const uint16_t* table, int64_t u, int64_t du, int n, uint32_t* out);
};
// The kernels of the vector unit this CPU has.
const EffectKernels& VectorKernels();
namespace sse2 {
extern const EffectKernels kKernels;
}
namespace avx2 {
extern const EffectKernels kKernels;
}

}  // namespace pd3d
