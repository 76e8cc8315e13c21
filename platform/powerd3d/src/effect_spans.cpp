/*
 * Picks the function that draws a run of pixels by one effect, a vector kernel or a scalar loop,
 * and returns it as a pointer so the choice is not repeated per pixel.
 */
#include "effect_spans.h"

#include "powerd3d/effects.h"

namespace pd3d {
namespace {

// With Effect a compile-time constant, the switch inside BlendPixel can be folded out of the loop.
template <int Effect>
void scalarSpan(uint32_t* screen, const uint32_t* source, int n, uint32_t colour) {
  for (int i = 0; i < n; ++i) screen[i] = BlendPixel(screen[i], source[i], colour, Effect);
}

bool hasAvx2() {
  // The CPU is asked on the first call only.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace

void ScalarSpan(int effect, uint32_t* screen, const uint32_t* source, int n, uint32_t colour) {
  for (int i = 0; i < n; ++i) screen[i] = BlendPixel(screen[i], source[i], colour, effect);
}

const EffectKernels& VectorKernels() { return hasAvx2() ? avx2::kKernels : sse2::kKernels; }

EffectSpan EffectSpanFor(int effect, bool vector) {
  if (vector) {
    const EffectKernels& k = VectorKernels();
    switch (effect) {
      case fxNone: return k.copy;
      case fxBlendColor: return k.blendTinted;
      case fxAdd: return k.add;
      default: return k.blend;
    }
  }
  switch (effect) {
    case fxNone: return scalarSpan<fxNone>;
    case fxBlendColor: return scalarSpan<fxBlendColor>;
    case fxAdd: return scalarSpan<fxAdd>;
    // An unknown effect such as 7 ends here and ignores colour.
    default: return scalarSpan<fxBlend>;
  }
}

const char* EffectSpanUnit() { return hasAvx2() ? "avx2" : "sse2"; }

}  // namespace pd3d
