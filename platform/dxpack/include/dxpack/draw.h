#pragma once
// The screen control: a surface of SurfaceWidth x SurfaceHeight pixels (the control's size
// when 0) shown in the control. Drawing goes to Surface; Flip shows what was drawn.

#include <cstdint>

#include "dxpack/surface.h"
#include "vcl/control.h"

namespace dx {

using TDXDrawOptions = unsigned;
inline constexpr TDXDrawOptions doFullScreen = 1, doNoWindowChange = 2, doAllowReboot = 4, doWaitVBlank = 8,
                                doAllowPalette256 = 16, doSystemMemory = 32, doStretch = 64, doCenter = 128,
                                doFlip = 256, do3D = 512, doDirectX7Mode = 1024, doHardware = 2048,
                                doSelectDriver = 4096;

struct TDXDrawDisplay {
  int Width = 640, Height = 480, BitCount = 16;
  bool FixedBitCount = false, FixedRatio = false, FixedSize = false;
};

class TDXDraw : public vcl::TControl {
 public:
  explicit TDXDraw(vcl::TWinControl* AParent);
  ~TDXDraw() override;

  // Made at construction, sized by Initialize.
  TDirectDrawSurface* Surface;

  int SurfaceWidth = 0, SurfaceHeight = 0;
  // Initialize runs when the form is built (before its OnCreate).
  bool AutoInitialize = true;
  bool AutoSize = true;
  TDXDrawOptions Options = doAllowReboot | doWaitVBlank | doCenter | doDirectX7Mode | doHardware | doSelectDriver;
  TDXDrawDisplay Display;
  vcl::TNotifyEvent OnInitialize, OnFinalize;

  void Initialize();
  void Finalize();
  bool Initialized() const { return initialized_; }
  // True when the surface is ready to be drawn on.
  bool CanDraw() const;

  // Shows the surface's current picture in the control (stretched to it when the sizes
  // differ) until the next Flip.
  void Flip();
  // The picture shown (what the last Flip took).
  const vcl::TBitmap& Front() const { return front_; }
  int FlipCount() const { return flips_; }

  void Paint(vcl::TCanvas& canvas) override;
  void Loaded() override;

 private:
  vcl::TBitmap front_;
  bool initialized_ = false;
  int flips_ = 0;
};

}  // namespace dx
