/*
 * Keeps two pictures for the control: callers draw on Surface, Flip copies it to front_, and Paint
 * shows only that copy, so unfinished drawing stays hidden. Initialize must run before Flip does
 * anything; both it and Finalize do nothing when repeated.
 */
#include "dxpack/draw.h"

namespace dx {

TDXDraw::TDXDraw(vcl::TWinControl* AParent) : vcl::TControl(AParent), Surface(new TDirectDrawSurface) {
  Color = vcl::clBlack;
}

TDXDraw::~TDXDraw() {
  // Runs before the delete so that an OnFinalize handler still finds Surface alive.
  Finalize();
  delete Surface;
}

void TDXDraw::Initialize() {
  if (initialized_) return;
  const int w = SurfaceWidth > 0 ? SurfaceWidth : Width;
  const int h = SurfaceHeight > 0 ? SurfaceHeight : Height;
  Surface->SetSize(std::max(0, w), std::max(0, h));
  Surface->Fill(0);
  front_.SetSize(Surface->Width(), Surface->Height());
  // Set before the event, so a handler may already draw and Flip.
  initialized_ = true;
  if (OnInitialize) OnInitialize(this);
}

void TDXDraw::Loaded() {
  if (AutoInitialize) Initialize();
}

void TDXDraw::Finalize() {
  if (!initialized_) return;
  initialized_ = false;
  if (OnFinalize) OnFinalize(this);
}

bool TDXDraw::CanDraw() const { return initialized_ && Surface->Width() > 0 && Surface->Height() > 0; }

void TDXDraw::Flip() {
  if (!CanDraw()) return;
  front_.Assign(&Surface->Bitmap());
  front_.Transparent = false;
  ++flips_;
}

void TDXDraw::Paint(vcl::TCanvas& canvas) {
  if (front_.Empty()) {
    canvas.Brush.Color = Color;
    canvas.FillRect(ClientRect());
    return;
  }
  if (front_.Width() == Width && front_.Height() == Height)
    canvas.Draw(0, 0, front_);
  else
    canvas.StretchDraw(ClientRect(), front_);
}

}  // namespace dx
