// SSE2 kernels: the baseline of every x86-64 CPU.
#include "core/pixel_kernels.h"

namespace vsk::px::sse2 {

void blendSpan(uint32_t* dst, const uint32_t* src, int n) { scalar::blendSpan(dst, src, n); }
void maskSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t colour) { scalar::maskSpan(dst, src, n, colour); }
void fillSpanOpaque(uint32_t* dst, int n, uint32_t colour) { scalar::fillSpanOpaque(dst, n, colour); }
void fillSpanBlend(uint32_t* dst, int n, uint32_t colour) { scalar::fillSpanBlend(dst, n, colour); }
void copySpan(uint32_t* dst, const uint32_t* src, int n) { scalar::copySpan(dst, src, n); }

}  // namespace vsk::px::sse2
