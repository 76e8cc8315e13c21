#include "dxpack/surface.h"

namespace dx {
namespace {

uint32_t opaque(uint32_t devColor) { return 0xFF000000u | (devColor & 0xFFFFFF); }

}  // namespace

// The canvas is made in the body: the bitmap it draws on is declared after it.
TDirectDrawSurface::TDirectDrawSurface() { Canvas = new TDirectDrawSurfaceCanvas(bitmap_); }

TDirectDrawSurface::TDirectDrawSurface(int width, int height) : TDirectDrawSurface() { SetSize(width, height); }

TDirectDrawSurface::~TDirectDrawSurface() { delete Canvas; }

void TDirectDrawSurface::SetSize(int width, int height) { bitmap_.SetSize(width, height); }

void TDirectDrawSurface::Fill(uint32_t devColor) {
  std::fill(bitmap_.Pixels().begin(), bitmap_.Pixels().end(), opaque(devColor));
}

void TDirectDrawSurface::FillRect(const vcl::TRect& r, uint32_t devColor) {
  const vcl::TRect c = r.Intersect(vcl::Rect(0, 0, Width(), Height()));
  for (int y = c.Top; y < c.Bottom; ++y) {
    uint32_t* row = bitmap_.ScanLine(y);
    std::fill(row + c.Left, row + c.Right, opaque(devColor));
  }
}

}  // namespace dx
