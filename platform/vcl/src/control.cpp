/*
 * Links controls into a parent tree for painting and hit testing, separate from ownership: a new
 * control is owned by its parent's form if there is one, else by the parent itself. Positions are
 * relative to the parent. The order of the child list is the stacking order, so painting runs
 * through it forward and hit testing backward. A dying control must report to its form before it
 * leaves its parent, because the form is found by walking up the parents.
 */
#include "vcl/control.h"

#include <algorithm>

#include "vcl/exception.h"
#include "vcl/form.h"

namespace vcl {
namespace {

TComponent* ownerFor(TWinControl* parent) {
  if (!parent) return nullptr;
  if (TForm* form = parent->ParentForm()) return form;
  return parent;
}

}  // namespace

TControl::TControl(TWinControl* AParent) : TComponent(ownerFor(AParent)) {
  if (AParent) {
    Font = AParent->Font;
    SetParent(AParent);
  }
}

TControl::~TControl() {
  if (TForm* form = ParentForm(); form && form != this) form->forgetControl(this);
  SetParent(nullptr);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->Visible) return false;
  return true;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) std::erase(parent_->controls_, this);
  parent_ = parent;
  // Appending puts a control that changes parent on top of its new siblings.
  if (parent_) parent_->controls_.push_back(this);
}

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

TPoint TControl::FormOrigin() const {
  TPoint p{};
  // The loop stops before the root, so the form's own Left and Top do not count. A button at (10,
  // 10) in a panel at (100, 0) gives (110, 10).
  for (const TControl* c = this; c && c->parent_; c = c->parent_) {
    p.X += c->Left;
    p.Y += c->Top;
  }
  return p;
}

void TControl::Click() {
  if (Enabled && OnClick) OnClick(this);
}

void TControl::Paint(TCanvas&) {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::KeyDown(uint16_t&, TShiftState) {}

void TControl::KeyPress(char&) {}

bool TControl::Focused() const {
  TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

void TControl::SetFocus() {
  if (TForm* form = ParentForm()) form->SetActiveControl(this);
}

TWinControl::TWinControl(TWinControl* AParent) : TControl(AParent) {}

TWinControl::~TWinControl() {
  // Children owned elsewhere outlive us detached.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw EInvalidOperation("Control index out of range (" + std::to_string(index) + ")");
  return controls_[static_cast<size_t>(index)];
}

TControl* TWinControl::ControlAt(int x, int y) {
  if (x < 0 || y < 0 || x >= Width || y >= Height || !Visible) return nullptr;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->Visible || !c->BoundsRect().Contains(x, y)) continue;
    // A visible container under the point settles the search: it answers with itself or a
    // descendant, and siblings beneath it are not tried.
    if (auto* w = dynamic_cast<TWinControl*>(c)) return w->ControlAt(x - c->Left, y - c->Top);
    return c;
  }
  return this;
}

void TWinControl::PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip) {
  // The clip narrows at each level, so a child cannot paint outside its ancestors. With a clip
  // from 0 to 200, a panel at 100 that is 150 wide paints from 100 to 200.
  const TRect mine = clip.Intersect(Bounds(origin.X, origin.Y, Width, Height));
  if (mine.IsEmpty()) return;
  canvas.SetOrigin(origin.X, origin.Y);
  canvas.SetClipRect(mine);
  Paint(canvas);
  // The copy keeps this loop's iterators valid if a Paint adds or removes children.
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (!c->Visible) continue;
    const TPoint at{origin.X + c->Left, origin.Y + c->Top};
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      w->PaintTree(canvas, at, mine);
    } else {
      const TRect r = mine.Intersect(Bounds(at.X, at.Y, c->Width, c->Height));
      if (r.IsEmpty()) continue;
      canvas.SetOrigin(at.X, at.Y);
      canvas.SetClipRect(r);
      c->Paint(canvas);
    }
  }
}

}  // namespace vcl
