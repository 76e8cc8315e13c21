#pragma once
// The drawing device: a surface of Width x Height pixels shown at the top-left corner of its
// form's client area (what the surface does not cover stays the form's colour). It is a
// layer over the form, not a control, so the form gets every click. Scenes are begun, drawn
// and ended; Present shows the last ended scene from the next repaint of the form on.
//
// Every draw does nothing (and returns false) while the device is not initialised, outside
// a scene, for an image without a texture or a pattern number out of range. Scaled and
// rotated draws are filtered when Antialias is on. Colours are 0xAARRGGBB; angles are
// 256ths of a turn, clockwise on screen; scales are 256ths (256 draws the pattern's size;
// below 1/256, a 65536th of the size, nothing is drawn).
//
// Setting POWERD3D_DEVICE=none in the environment makes Initialize fail, as on a machine
// without a usable device.

#include <cstdint>
#include <string>
#include <vector>

#include "powerd3d/agf_image.h"
#include "powerd3d/effects.h"
#include "powerd3d/scene.h"
#include "vcl/bitmap.h"
#include "vcl/component.h"

namespace vcl {
class TForm;
}

namespace pd3d {

class TPowerGraph : public vcl::TComponent {
 public:
  // The owner is the form the device shows on.
  explicit TPowerGraph(vcl::TComponent* AOwner);
  ~TPowerGraph() override;

  int Width = 640, Height = 480;
  bool FullScreen = false;  // a window's surface only
  int BackBufferCount = 1;
  bool HardwareTL = true;
  bool DepthBuffer = false;
  bool VSync = false;
  bool Antialias = true;

  // Starts the device on the owner form; false (with the reason on stderr and in a message
  // box) when it cannot start: no form to show on, a surface size out of range, no device.
  bool Initialize();
  void Finalize();
  bool Initialized() const { return form_ != nullptr; }
  const std::string& Error() const { return error_; }

  bool BeginScene();
  void EndScene();
  void Present();

  // Unscaled, top-left corner at (x, y).
  bool RenderEffect(const TAGFImage& image, double x, double y, int pattern, int effect);
  // Unscaled at (x, y), tinted by colour.
  bool RenderEffectCol(const TAGFImage& image, double x, double y, uint32_t colour, int pattern, int effect);
  // Centred at (x, y), rotated and scaled.
  bool RotateEffect(const TAGFImage& image, double x, double y, double angle, double scale, int pattern, int effect);
  // Centred at (x, y), rotated, scaled and tinted by colour.
  bool RotateEffectCol(const TAGFImage& image, double x, double y, double angle, double scale, uint32_t colour,
                       int pattern, int effect);
  // A rectangle of width x height with its top-left corner at (x, y): filled, with a
  // one-pixel outline.
  bool Rectangle(double x, double y, int width, int height, uint32_t outline, uint32_t fill, int effect);

  // The presented scene as it shows on screen (width x height, opaque); empty before the
  // first Present.
  const vcl::TBitmap& Front();
  int PresentCount() const { return presents_; }
  // Draws in the scene being built (for tests).
  size_t PendingDraws() const { return back_.size(); }
  // The draws of the presented scene, in order (for replaying a frame elsewhere).
  const std::vector<DrawCommand>& PresentedDraws() const { return front_; }

 private:
  bool accepts(const TAGFImage& image, int pattern) const;
  // Adds a pattern draw of image to the scene being built, if the device takes it.
  bool queue(const TAGFImage& image, DrawCommand command);
  void fail(const std::string& reason);

  vcl::TForm* form_ = nullptr;
  int layer_ = 0;
  bool inScene_ = false;
  std::vector<DrawCommand> back_, front_;
  vcl::TBitmap picture_;
  bool pictureStale_ = false;
  int presents_ = 0;
  std::string error_;
};

}  // namespace pd3d
