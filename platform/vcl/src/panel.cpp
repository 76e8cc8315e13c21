/*
 * Paints a filled box, two nested bevels and a caption over them. DrawBevel shrinks the rectangle
 * passed to it, so the inner bevel starts where the outer one ended, and a left or right aligned
 * caption keeps clear of both.
 */
#include "vcl/panel.h"

namespace vcl {

void DrawBevel(TCanvas& canvas, TRect& r, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  // Each pass handles a ring one pixel wide and steps inward: 0, 0, 100, 100 with width 2 ends as
  // 2, 2, 98, 98. bvSpace steps in without drawing, and a rectangle used up early ends the loop.
  for (int i = 0; i < width && !r.IsEmpty(); ++i) {
    if (cut != bvSpace) {
      const TColor topLeft = cut == bvRaised ? clBtnHighlight : clBtnShadow;
      const TColor bottomRight = cut == bvRaised ? clBtnShadow : clBtnHighlight;
      canvas.Brush.Color = topLeft;
      canvas.FillRect({r.Left, r.Top, r.Right, r.Top + 1});
      canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
      canvas.Brush.Color = bottomRight;
      canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
      canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    }
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
}

TPanel::TPanel(TWinControl* AParent) : TWinControl(AParent) {}

void TPanel::Paint(TCanvas& canvas) {
  TRect r = ClientRect();
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color;
  canvas.FillRect(r);
  DrawBevel(canvas, r, BevelOuter, BevelWidth);
  DrawBevel(canvas, r, BevelInner, BevelWidth);
  if (Caption.empty()) return;
  canvas.Font = Font;
  canvas.Brush.Style = bsClear;
  const int w = canvas.TextWidth(Caption), h = canvas.TextHeight(Caption);
  int x = r.Left + 2;
  if (Alignment == taCenter) x = (Width - w) / 2;
  if (Alignment == taRightJustify) x = r.Right - 2 - w;
  canvas.TextOut(x, (Height - h) / 2, Caption);
}

}  // namespace vcl
