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

// One pixel at a time through BlendPixel: the vector kernels' last pixels of a row. Out of
// line so the vector units' files hold no inline code of their own that the baseline shares.
void ScalarSpan(int effect, uint32_t* screen, const uint32_t* source, int n, uint32_t colour);

// The kernels of one vector unit (the effect's choice is made in the baseline code).
struct EffectKernels {
  EffectSpan copy, blend, blendTinted, add;
};
namespace sse2 {
extern const EffectKernels kKernels;
}
namespace avx2 {
extern const EffectKernels kKernels;
}

}  // namespace pd3d
