#pragma once
// Visible controls. Every control created on a parent is owned by the parent's form, so
// TForm::Components lists all the controls of the form, those on panels included.
// Positions are relative to the parent; all the fields can be changed at any time, the form
// repaints itself every frame.

#include <string>
#include <vector>

#include "vcl/canvas.h"
#include "vcl/component.h"
#include "vcl/font.h"
#include "vcl/types.h"

namespace vcl {

class TWinControl;
class TForm;

class TControl : public TComponent {
 public:
  // The control joins parent's children and is owned by parent's form (or by parent itself
  // when that is a form); with no parent it is owned by nobody and never painted.
  explicit TControl(TWinControl* AParent);
  ~TControl() override;

  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Enabled = true;
  // 8-bit text in the library's code page.
  std::string Caption;
  TFont Font;  // the parent's font at creation
  TColor Color = clBtnFace;
  TAnchors Anchors = akLeft | akTop;

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(Left, Top, Width, Height); }
  TRect ClientRect() const { return Rect(0, 0, Width, Height); }
  void Show() { Visible = true; }
  void Hide() { Visible = false; }
  // Visible, and all parents visible.
  bool Showing() const;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);
  TForm* ParentForm() const;
  // The top-left corner in the form's client area.
  TPoint FormOrigin() const;

  // Runs OnClick when the control is enabled. Buttons call it on a finished mouse click.
  virtual void Click();

  // Draws the control; the canvas' origin is the control's top-left corner and drawing is
  // clipped to its bounds.
  virtual void Paint(TCanvas& canvas);

  // Input, in the control's own coordinates; called by the form only for controls that are
  // showing and enabled.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  // Keys reach the focused control (after the form's handlers when KeyPreview is on).
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  // Whether the control takes the keyboard focus when clicked or tabbed to.
  virtual bool AcceptsFocus() const { return false; }
  bool Focused() const;
  void SetFocus();

 private:
  TWinControl* parent_ = nullptr;
};

// A control that holds other controls, painted in creation order over it.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TWinControl* AParent);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const;  // raises EInvalidOperation when out of range

  // The topmost showing child (or grandchild) under the point in this control's
  // coordinates; this control itself when no child is there; nullptr outside.
  TControl* ControlAt(int x, int y);

  // Paints this control, then its showing children; used by the form.
  void PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip);

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

}  // namespace vcl
