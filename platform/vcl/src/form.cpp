/*
 * Routes input and painting through the control tree of one form. A mouse press captures the
 * control under the pointer, which then gets the moves and the release wherever the pointer goes.
 * Key downs and characters go to the active control; the form's own handler sees them first with
 * KeyPreview, and otherwise only when no control can take them. Focus, capture and hover are plain
 * pointers, so a dying control has to be dropped from them through forgetControl.
 */
#include "vcl/form.h"

#include <kit/vkeys.h>

#include <algorithm>

#include "vcl/application.h"

namespace vcl {
namespace {

bool effectivelyEnabled(const TControl* c) {
  for (; c; c = c->Parent())
    if (!c->Enabled) return false;
  return true;
}

// Every control that takes the focus, in creation order depth first.
void collectFocusable(TWinControl* w, std::vector<TControl*>& out) {
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* c = w->Controls(i);
    if (c->AcceptsFocus()) out.push_back(c);
    if (auto* child = dynamic_cast<TWinControl*>(c)) collectFocusable(child, out);
  }
}

}  // namespace

TForm::TForm() : TWinControl(nullptr) { Font.Name = "MS Sans Serif"; }

// Frees the owned controls while this is still a complete TForm, because their destructors look up
// the form and call forgetControl. Left to the base destructors, they would already be detached
// and find no form.
TForm::~TForm() { DestroyComponents(); }

void TForm::DoDestroy() {
  if (destroyed_) return;
  // Set before the handler runs, so OnDestroy fires at most once even if the handler leads back
  // here.
  destroyed_ = true;
  if (OnDestroy) Application->Guard([this] { OnDestroy(this); });
}

void TForm::DoCreate() {
  if (OnCreate) Application->Guard([this] { OnCreate(this); });
}

void TForm::SetActiveControl(TControl* control) {
  // Null clears the focus. A control of another form, or one that does not accept focus, leaves
  // the present focus as it is.
  if (control && (control->ParentForm() != this || !control->AcceptsFocus())) return;
  activeControl_ = control;
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action != caNone) closing_ = true;
}

void TForm::forgetControl(TControl* control) {
  if (activeControl_ == control) activeControl_ = nullptr;
  if (capture_ == control) capture_ = nullptr;
  if (hot_ == control) hot_ = nullptr;
}

void TForm::Paint(TCanvas& canvas) {
  canvas.Brush.Color = Color;
  canvas.FillRect(ClientRect());
}

void TForm::PaintTo(TBitmap& target) {
  // PaintTree and ControlAt measure by Width and Height, so these are brought in line with the
  // client area first; the mouse dispatchers that search for a control do the same.
  Width = ClientWidth;
  Height = ClientHeight;
  target.SetSize(ClientWidth, ClientHeight);
  TCanvas& canvas = *target.Canvas;
  const TFont font = canvas.Font;
  const TPen pen = canvas.Pen;
  const TBrush brush = canvas.Brush;
  PaintTree(canvas, {0, 0}, Rect(0, 0, ClientWidth, ClientHeight));
  // PaintTree leaves the origin and clip of the last control it drew, while layers start from the
  // form's corner and may cover all of it.
  canvas.SetOrigin(0, 0);
  canvas.ResetClip();
  // Runs over a copy, so a layer may add or remove layers while it paints.
  for (const Layer& layer : std::vector<Layer>(layers_)) {
    layer.paint(canvas);
    canvas.SetOrigin(0, 0);
    canvas.ResetClip();
  }
  canvas.Font = font;
  canvas.Pen = pen;
  canvas.Brush = brush;
}

int TForm::AddPaintLayer(TPaintLayer layer) {
  const int id = nextLayerId_++;
  layers_.push_back({id, std::move(layer)});
  return id;
}

void TForm::RemovePaintLayer(int id) {
  std::erase_if(layers_, [id](const Layer& l) { return l.id == id; });
}

void TForm::DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Width = ClientWidth;
  Height = ClientHeight;
  TControl* target = ControlAt(x, y);
  if (!target || !effectivelyEnabled(target)) return;
  if (target->AcceptsFocus()) SetActiveControl(target);
  capture_ = target;
  const TPoint o = target->FormOrigin();
  target->MouseDown(button, shift, x - o.X, y - o.Y);
}

void TForm::DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TControl* target = capture_;
  // The capture ends here even if the target has since been hidden or disabled and gets no event.
  capture_ = nullptr;
  if (!target) {
    target = ControlAt(x, y);
    if (!target) return;
  }
  if (!target->Showing() || !effectivelyEnabled(target)) return;
  const TPoint o = target->FormOrigin();
  target->MouseUp(button, shift, x - o.X, y - o.Y);
}

void TForm::DispatchMouseMove(TShiftState shift, int x, int y) {
  Width = ClientWidth;
  Height = ClientHeight;
  hot_ = ControlAt(x, y);
  TControl* target = capture_ ? capture_ : hot_;
  if (!target || !target->Showing() || !effectivelyEnabled(target)) return;
  const TPoint o = target->FormOrigin();
  target->MouseMove(shift, x - o.X, y - o.Y);
}

void TForm::DispatchKeyDown(uint16_t key, TShiftState shift) {
  if (KeyPreview && OnKeyDown) {
    OnKeyDown(this, key, shift);
    // A handler uses up the key by setting it to 0; then neither the Tab handling nor the active
    // control sees it.
    if (key == 0) return;
  }
  if (key == kit::vk::Tab) {
    focusNext((shift & ssShift) != 0);
    return;
  }
  TControl* target = activeControl_;
  if (target && target->Showing() && effectivelyEnabled(target)) {
    target->KeyDown(key, shift);
  } else if (!KeyPreview && OnKeyDown) {
    OnKeyDown(this, key, shift);
  }
}

void TForm::DispatchKeyUp(uint16_t key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TForm::DispatchKeyPress(char key) {
  if (KeyPreview && OnKeyPress) {
    OnKeyPress(this, key);
    if (key == 0) return;
  }
  TControl* target = activeControl_;
  if (target && target->Showing() && effectivelyEnabled(target))
    target->KeyPress(key);
  else if (!KeyPreview && OnKeyPress)
    OnKeyPress(this, key);
}

void TForm::focusNext(bool backwards) {
  std::vector<TControl*> order;
  collectFocusable(this, order);
  const long n = static_cast<long>(order.size());
  if (n == 0) return;
  auto it = std::find(order.begin(), order.end(), activeControl_);
  // From the focused control (even one hidden since) to the next that can take the focus.
  long i = it == order.end() ? (backwards ? 0 : -1) : it - order.begin();
  for (long step = 0; step < n; ++step) {
    // Adding n before the second remainder keeps the index in range when going backwards: with n =
    // 3 and i = 0, -1 % 3 is -1, and (-1 + 3) % 3 is 2. With no focus, forwards begins at entry 0
    // and backwards at the last. The nth step returns to the start.
    i = ((i + (backwards ? -1 : 1)) % n + n) % n;
    TControl* c = order[static_cast<size_t>(i)];
    if (c->Showing() && effectivelyEnabled(c)) {
      activeControl_ = c;
      return;
    }
  }
}

}  // namespace vcl
