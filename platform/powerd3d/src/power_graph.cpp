/*
 * Records draws into back_ between BeginScene and EndScene, and Present moves them to front_.
 * Nothing is rasterised until Front is asked for the picture, by the form's paint layer or by a
 * caller, and the result is kept until the next Present. A non-null form_ is what marks the device
 * as initialised, and the draws check it along with inScene_.
 */
#include "powerd3d/power_graph.h"

#include <kit/message_box.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vcl/form.h"

namespace pd3d {
namespace {

bool deviceSwitchedOff() {
  const char* device = std::getenv("POWERD3D_DEVICE");
  return device && std::strcmp(device, "none") == 0;
}

}  // namespace

TPowerGraph::TPowerGraph(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

// The paint layer's callback holds this object's pointer, so it has to leave the form before the
// object goes.
TPowerGraph::~TPowerGraph() { Finalize(); }

void TPowerGraph::fail(const std::string& reason) {
  error_ = "The drawing device cannot start: " + reason;
  std::fprintf(stderr, "%s\n", error_.c_str());
  kit::showMessage("Drawing device", error_, kit::MessageKind::Error);
}

bool TPowerGraph::Initialize() {
  // A repeated call first removes the old layer; otherwise the form would paint the surface twice.
  Finalize();
  auto* form = dynamic_cast<vcl::TForm*>(Owner());
  constexpr int kMaxSide = 8192;
  if (!form) {
    fail("it has no form to show on");
    return false;
  }
  if (Width <= 0 || Height <= 0 || Width > kMaxSide || Height > kMaxSide) {
    fail("a surface of " + std::to_string(Width) + " x " + std::to_string(Height) + " pixels is out of range");
    return false;
  }
  if (deviceSwitchedOff()) {
    fail("no device (POWERD3D_DEVICE=none)");
    return false;
  }
  // Set only after the checks have passed, so a failed start leaves the device uninitialised.
  form_ = form;
  layer_ = form_->AddPaintLayer([this](vcl::TCanvas& canvas) {
    if (presents_ == 0) return;
    // The scene covers its part of the client area whole: copied, not blended.
    const vcl::TBitmap& picture = Front();
    vcl::TBitmap& target = canvas.Target();
    const vcl::TPoint o = canvas.Origin();
    // Clips to the target. With an origin of -3, x0 is 0 and copying starts at the picture's
    // column 3. The x1 > x0 test below keeps copy_n from running when no column is visible.
    const int x0 = std::max(0, o.X), x1 = std::min(target.Width(), o.X + picture.Width());
    for (int y = std::max(0, o.Y); y < std::min(target.Height(), o.Y + picture.Height()) && x1 > x0; ++y)
      std::copy_n(picture.ScanLine(y - o.Y) + (x0 - o.X), x1 - x0, target.ScanLine(y) + x0);
  });
  error_.clear();
  return true;
}

// Drops the scene being built but keeps front_, picture_ and the present count, so a later
// Initialize shows the last presented scene again. Calling it on a stopped device is harmless.
void TPowerGraph::Finalize() {
  if (form_) form_->RemovePaintLayer(layer_);
  form_ = nullptr;
  inScene_ = false;
  back_.clear();
}

bool TPowerGraph::BeginScene() {
  if (!Initialized()) return false;
  back_.clear();
  inScene_ = true;
  return true;
}

void TPowerGraph::EndScene() { inScene_ = false; }

void TPowerGraph::Present() {
  if (!Initialized() || inScene_) return;
  // The swap hands over the list without copying it, and back_ then reuses the old front's
  // storage.
  front_.swap(back_);
  back_.clear();
  pictureStale_ = true;
  ++presents_;
}

// The reference is to picture_ itself: after another Present, the next call draws over what an
// earlier caller still holds.
const vcl::TBitmap& TPowerGraph::Front() {
  if (pictureStale_) {
    Rasterize(front_, Width, Height, picture_);
    pictureStale_ = false;
  }
  return picture_;
}

// The pattern number is checked here once; the rasteriser indexes the texture and its ink boxes
// without checking again.
bool TPowerGraph::accepts(const TAGFImage& image, int pattern) const {
  return Initialized() && inScene_ && image.Loaded() && pattern >= 0 && pattern < image.PatternCount();
}

bool TPowerGraph::RenderEffect(const TAGFImage& image, double x, double y, int pattern, int effect) {
  return RenderEffectCol(image, x, y, 0xFFFFFFFF, pattern, effect);
}

bool TPowerGraph::RenderEffectCol(const TAGFImage& image, double x, double y, uint32_t colour, int pattern,
                                  int effect) {
  return queue(image, {.kind = DrawCommand::Kind::Pattern, .pattern = pattern, .x = x, .y = y, .colour = colour,
                       .effect = effect});
}

bool TPowerGraph::RotateEffect(const TAGFImage& image, double x, double y, double angle, double scale, int pattern,
                               int effect) {
  return RotateEffectCol(image, x, y, angle, scale, 0xFFFFFFFF, pattern, effect);
}

bool TPowerGraph::RotateEffectCol(const TAGFImage& image, double x, double y, double angle, double scale,
                                  uint32_t colour, int pattern, int effect) {
  return queue(image, {.kind = DrawCommand::Kind::Transformed, .pattern = pattern, .x = x, .y = y, .angle = angle,
                       .scale = scale, .colour = colour, .effect = effect, .filtered = Antialias});
}

bool TPowerGraph::queue(const TAGFImage& image, DrawCommand command) {
  if (!accepts(image, command.pattern)) return false;
  // The command shares ownership of the texture, so reloading or destroying the image before the
  // scene is rasterised does not affect this draw.
  command.texture = image.Data();
  back_.push_back(std::move(command));
  return true;
}

// Does not go through queue, which insists on an image with a texture.
bool TPowerGraph::Rectangle(double x, double y, int width, int height, uint32_t outline, uint32_t fill, int effect) {
  if (!Initialized() || !inScene_ || width <= 0 || height <= 0) return false;
  back_.push_back({.kind = DrawCommand::Kind::Rectangle, .x = x, .y = y, .colour = fill, .outline = outline,
                   .width = width, .height = height, .effect = effect});
  return true;
}

}  // namespace pd3d
