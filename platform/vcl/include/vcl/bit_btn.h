#pragma once
// A push button with a picture (Glyph) and an optional caption. A disabled button shows its
// picture greyed and does not click. It clicks when the left button is pressed and released
// over it, or with Space or Return while it has the focus.

#include "vcl/bitmap.h"
#include "vcl/control.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TWinControl {
 public:
  explicit TBitBtn(TWinControl* AParent);
  ~TBitBtn() override;

  // The picture, centred (beside the caption if there is one). A Transparent glyph leaves
  // out its TransparentColor; pixels with alpha blend.
  TBitmap* Glyph;
  TButtonLayout Layout = blGlyphLeft;
  int Spacing = 4;

  // Pressed look: the mouse went down on the button and is still over it.
  bool Down() const { return down_ && over_; }

  void Paint(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  bool AcceptsFocus() const override { return true; }

 private:
  bool down_ = false;
  bool over_ = false;
};

// A picture in grey, lighter, for a disabled look (transparency kept).
TBitmap GreyedCopy(const TBitmap& source);

}  // namespace vcl
