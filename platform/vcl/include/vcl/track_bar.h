#pragma once
// A horizontal track bar: a thumb on a channel with a tick per step. The position moves
// by dragging the thumb or clicking beside it (one page), and with the arrow keys, Page Up,
// Page Down, Home and End while the bar has the focus; OnChange runs on every change.

#include "vcl/control.h"

namespace vcl {

enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto };

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TWinControl* AParent);

  TNotifyEvent OnChange;
  int PageSize = 2;
  int Frequency = 1;
  TTickMark TickMarks = tmBottomRight;
  TTickStyle TickStyle = tsAuto;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // Each keeps Min <= Position <= Max (moving the position if needed); OnChange runs when
  // the position changes.
  void SetMin(int value);
  void SetMax(int value);
  void SetRange(int min, int max);
  void SetPosition(int value);

  // Where the thumb is for a position (its centre, in control coordinates), and the
  // position nearest to an x coordinate.
  int ThumbCentre(int position) const;
  int PositionAt(int x) const;
  TRect ThumbRect() const;

  void Paint(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  bool AcceptsFocus() const override { return true; }

 private:
  void changeTo(int value);

  int min_ = 0, max_ = 10, position_ = 0;
  bool dragging_ = false;
  int dragOffset_ = 0;
};

}  // namespace vcl
