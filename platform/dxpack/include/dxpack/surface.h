#pragma once
// A drawing surface: a bitmap of pixels with a canvas, as the sprite engine and the screen
// control draw on.

#include <cstdint>

#include "vcl/bitmap.h"
#include "vcl/canvas.h"

namespace dx {

// The canvas of a surface; Release ends a batch of canvas drawing (kept for the callers'
// sake: drawing lands at once).
class TDirectDrawSurfaceCanvas : public vcl::TCanvas {
 public:
  using vcl::TCanvas::TCanvas;
  void Release() {}
};

class TDirectDrawSurface {
 public:
  TDirectDrawSurface();
  TDirectDrawSurface(int width, int height);
  ~TDirectDrawSurface();
  TDirectDrawSurface(const TDirectDrawSurface&) = delete;
  TDirectDrawSurface& operator=(const TDirectDrawSurface&) = delete;

  TDirectDrawSurfaceCanvas* Canvas;

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }
  void SetSize(int width, int height);

  // Fills with a device colour, 0x00RRGGBB (0 is black).
  void Fill(uint32_t devColor);
  void FillRect(const vcl::TRect& r, uint32_t devColor);

  vcl::TBitmap& Bitmap() { return bitmap_; }
  const vcl::TBitmap& Bitmap() const { return bitmap_; }

 private:
  vcl::TBitmap bitmap_;
};

}  // namespace dx
