/*
 * Ties the controls to the routing record in ui(), which holds the control list and the hot,
 * captured and focused control. A new control is stacked below the last one in the list, and a
 * destroyed one is struck out of every entry so that none is left pointing at it. Taking a flag
 * first clears it on its previous holder. A size change replaces the pixel buffer, so earlier
 * painting is lost.
 */
#include "ui/custom_ui.h"

#include <algorithm>

#include "ui/ui_state.h"

namespace vsk {

TCustomUi::TCustomUi() {
  UiRouting& r = ui().routing;
  if (!r.controls.empty()) {
    const TCustomUi* previous = r.controls.back();
    FTop = wrap32(int64_t(previous->FTop) + previous->FHeight + ui().spacing);
  }
  r.controls.push_back(this);
  FWidth = wrap32(int64_t(r.dialog[2]) - r.dialog[0]);
  FHeight = vskGetTextHeight(ui().font, "#") + 4;
  UpdateBuffer();
}

TCustomUi::~TCustomUi() {
  UiRouting& r = ui().routing;
  std::erase(r.controls, this);
  if (r.hot == this)
    r.hot = nullptr;
  if (r.captured == this)
    r.captured = nullptr;
  if (r.focused == this)
    r.focused = nullptr;
  freeBuffer();
}

void TCustomUi::freeBuffer() {
  // The buffer is marked as the control's so that a host cannot delete it under it.
  if (TvskObject* b = lookUp(FBuff))
    if (b->fOwner == this) {
      // The mark is taken off first, because it is what blocks deletion.
      b->fOwner = nullptr;
      vskDeleteObject(FBuff);
    }
  FBuff = TVskRowsBuffer(0);
}

void TCustomUi::UpdateBuffer() {
  freeBuffer();
  // Sizes count as 16 bits; a negative size is no size (not a 65535-pixel buffer).
  auto side = [](int32_t size) { return size < 0 ? 0 : size & 0xFFFF; };
  // Large sizes wrap in the buffer only: 65537 gives 1 pixel while FWidth keeps 65537.
  FBuff = TVskRowsBuffer(vskCreateRowsBuffer(side(FWidth), side(FHeight)));
  vskSetAlpha(FBuff, 0);
  if (TvskObject* b = lookUp(FBuff))
    b->fOwner = this;
}

void TCustomUi::SetWidth(int32_t width) {
  FWidth = width;
  UpdateBuffer();
}

void TCustomUi::SetHeight(int32_t height) {
  FHeight = height;
  UpdateBuffer();
}

void TCustomUi::SetHot(bool flag) {
  UiRouting& r = ui().routing;
  if (flag && !FHot) {
    if (r.hot)
      r.hot->FHot = false;
    r.hot = this;
  }
  FHot = flag;
}

void TCustomUi::SetCapture(bool flag) {
  UiRouting& r = ui().routing;
  if (flag && !FCapture) {
    if (r.captured)
      r.captured->SetCapture(false);
    r.captured = this;
  }
  FCapture = flag;
}

void TCustomUi::SetFocus(bool flag) {
  UiRouting& r = ui().routing;
  if (flag && !FFocus) {
    if (r.focused)
      r.focused->SetFocus(false);
    r.focused = this;
  }
  FFocus = flag;
}

} // namespace vsk
