/*
 * Draws a caption aligned within the label's bounds; with AutoSize and no WordWrap the bounds
 * first shrink or grow to the text.
 */
#include "vcl/label.h"

namespace vcl {

TLabel::TLabel(TWinControl* AParent) : TControl(AParent) {}

void TLabel::Paint(TCanvas& canvas) {
  canvas.Font = Font;
  if (!Enabled) canvas.Font.Color = clGrayText;
  const int w = canvas.TextWidth(Caption), h = canvas.TextHeight(Caption);
  if (AutoSize && !WordWrap) {
    Width = w;
    Height = h;
  }
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color;
  if (!Transparent) canvas.FillRect(ClientRect());
  canvas.Brush.Style = bsClear;
  int x = 0, y = 0;
  // A caption wider than the label starts left of it: Width 40 and w 60 give -10.
  if (Alignment == taCenter) x = (Width - w) / 2;
  if (Alignment == taRightJustify) x = Width - w;
  if (Layout == tlCenter) y = (Height - h) / 2;
  if (Layout == tlBottom) y = Height - h;
  canvas.TextOut(x, y, Caption);
}

}  // namespace vcl
