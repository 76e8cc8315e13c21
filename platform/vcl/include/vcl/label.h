#pragma once
// A text label. With AutoSize off the label keeps its size and the text is aligned in it.

#include "vcl/control.h"

namespace vcl {

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* AParent);

  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  // Grows the label to its text on paint.
  bool AutoSize = true;
  // Draws no background (the parent shows through).
  bool Transparent = false;
  bool WordWrap = false;

  void Paint(TCanvas& canvas) override;
};

}  // namespace vcl
