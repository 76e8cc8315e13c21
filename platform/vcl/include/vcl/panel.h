#pragma once
// A panel: a box with an outer and an inner bevel (raised or lowered) around its children.

#include "vcl/control.h"

namespace vcl {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* AParent);

  TBevelCut BevelInner = bvNone;
  TBevelCut BevelOuter = bvRaised;
  int BevelWidth = 1;
  TAlignment Alignment = taCenter;  // of the caption, drawn in the middle

  void Paint(TCanvas& canvas) override;
};

// The 3-D frame of bevels: highlight on the top-left and shadow on the bottom-right for a
// raised cut, the other way round for a lowered one; r shrinks by width.
void DrawBevel(TCanvas& canvas, TRect& r, TBevelCut cut, int width);

}  // namespace vcl
