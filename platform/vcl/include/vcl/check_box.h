#pragma once
// A check box with its caption to the right; a click (or Space with the focus) toggles
// Checked and runs OnClick.

#include "vcl/control.h"

namespace vcl {

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TWinControl* AParent);

  bool Checked = false;

  void Click() override;
  void Paint(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  bool AcceptsFocus() const override { return true; }

 private:
  bool down_ = false;
};

}  // namespace vcl
