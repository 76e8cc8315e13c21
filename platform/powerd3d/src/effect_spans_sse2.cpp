// The effect kernels for the sse2 unit.
#define PD3D_SIMD_UNIT sse2
#include "effect_spans_simd.h"
