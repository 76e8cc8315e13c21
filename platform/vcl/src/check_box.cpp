/*
 * Draws a box with a tick and a caption, and flips Checked when clicked. A left press released
 * inside the control and the Space key both end in Click, the one place here that changes the
 * state.
 */
#include "vcl/check_box.h"

#include <kit/vkeys.h>

#include "vcl/panel.h"

namespace vcl {

TCheckBox::TCheckBox(TWinControl* AParent) : TWinControl(AParent) {
  Width = 97;
  Height = 17;
}

void TCheckBox::Click() {
  if (!Enabled) return;
  // Flipped before the base class's Click, so whatever that runs sees the new state.
  Checked = !Checked;
  TWinControl::Click();
}

void TCheckBox::Paint(TCanvas& canvas) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color;
  canvas.FillRect(ClientRect());
  // Centres the 13 pixel box: a height of 17 gives a top of 2.
  const int top = (Height - 13) / 2;
  TRect box = Bounds(0, top, 13, 13);
  canvas.Brush.Color = (Enabled && !down_) ? clWhite : clBtnFace;
  canvas.FillRect(box);
  DrawBevel(canvas, box, bvLowered, 1);
  if (Checked) {
    // The tick: a thick line down to the lower middle and up to the right.
    canvas.Pen.Color = Enabled ? clBlack : clGrayText;
    canvas.Pen.Width = 1;
    // Three thin lines, each a pixel lower, make the tick three pixels thick. LineTo leaves out
    // its end point, so the tick ends at x = 9.
    for (int i = 0; i < 3; ++i) {
      canvas.MoveTo(3, top + 5 + i);
      canvas.LineTo(5, top + 7 + i);
      canvas.LineTo(10, top + 2 + i);
    }
  }
  canvas.Font = Font;
  if (!Enabled) canvas.Font.Color = clGrayText;
  canvas.Brush.Style = bsClear;
  const int th = canvas.TextHeight(Caption);
  canvas.TextOut(17, (Height - th) / 2, Caption);
  if (Focused()) {
    const int tw = canvas.TextWidth(Caption);
    for (int x = 15; x < 19 + tw && x < Width; x += 2) {
      canvas.SetPixel(x, 0, clBlack);
      canvas.SetPixel(x, Height - 1, clBlack);
    }
  }
}

void TCheckBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) down_ = true;
  TWinControl::MouseDown(button, shift, x, y);
}

void TCheckBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Read before down_ is cleared below.
  const bool click = button == mbLeft && down_ && ClientRect().Contains(x, y);
  if (button == mbLeft) down_ = false;
  TWinControl::MouseUp(button, shift, x, y);
  if (click) Click();
}

void TCheckBox::KeyDown(uint16_t& key, TShiftState) {
  if (key == kit::vk::Space) {
    key = 0;
    Click();
  }
}

}  // namespace vcl
