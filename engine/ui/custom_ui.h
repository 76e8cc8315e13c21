// The control base class: a rectangle in the dialog with its own rows buffer, a caption, a
// value and the hot, captured and focused flags. Kinds override the virtual operations.
#pragma once
#include <cstdint>
#include <string>

#include <vsk/Vessik.hpp>

#include "core/object.h"

namespace vsk {

class TCustomUi : public TvskObject {
public:
  // Joins the top of the control list, below the previous control, as wide as the dialog.
  TCustomUi();
  // Leaves the control list and every record that names it; frees the buffer.
  ~TCustomUi() override;

  virtual void SetText(const std::string& text) { FText = text; }
  virtual void SetEnable(bool flag) { FEnable = flag; }
  virtual void SetVisible(bool flag) { FVisible = flag; }
  // Paints into buffer with the control's corner at (cx, cy), over what the buffer holds.
  virtual void Draw(vskHandle buffer, int32_t cx, int32_t cy) { (void)buffer, (void)cx, (void)cy; }
  virtual void SetFocus(bool flag);
  virtual void SetCapture(bool flag);
  virtual void SetValue(int32_t value) { FVAlue = value; }
  // Mouse positions relative to the control's corner.
  virtual void MouseMove(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual void MouseDown(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual void MouseUp(int32_t x, int32_t y) { (void)x, (void)y; }
  // Wheel notches, positive away from the user.
  virtual void MouseScroll(int32_t notches) { (void)notches; }
  virtual void KeyDown(int32_t key) { (void)key; }
  virtual void KeyPress(uint16_t character) { (void)character; }
  // A fresh, fully transparent buffer of the control's size.
  virtual void UpdateBuffer();

  void SetID(int32_t id) { FID = id; }
  void SetLeft(int32_t left) { FLeft = left; }
  void SetTop(int32_t top) { FTop = top; }
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetTopMost(bool flag) { FTopMost = flag; }
  void SetHot(bool flag);

  const std::string& Text() const { return FText; }
  int32_t Value() const { return FVAlue; }
  int32_t ID() const { return FID; }
  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Visible() const { return FVisible; }
  bool Enable() const { return FEnable; }
  bool TopMost() const { return FTopMost; }
  bool Focus() const { return FFocus; }
  bool Hot() const { return FHot; }
  bool Capture() const { return FCapture; }
  vskHandle Buffer() const { return FBuff; }

  bool Contains(int32_t x, int32_t y) const {
    return FLeft <= x && x < int64_t(FLeft) + FWidth && FTop <= y && y < int64_t(FTop) + FHeight;
  }

protected:
  TVskRowsBuffer FBuff;
  std::string FText;
  int32_t FWidth = 0;
  int32_t FTop = 0;
  int32_t FHeight = 0;
  int32_t FLeft = 0;
  bool FVisible = false;
  bool FEnable = false;
  int32_t FID = 0;
  bool FTopMost = false;
  bool FFocus = false;
  bool FCapture = false;
  bool FHot = false;
  int32_t FVAlue = 0;

private:
  void freeBuffer();
};

} // namespace vsk
