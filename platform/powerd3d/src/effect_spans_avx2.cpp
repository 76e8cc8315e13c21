// The effect kernels for the avx2 unit.
#define PD3D_SIMD_UNIT avx2
#include "effect_spans_simd.h"
