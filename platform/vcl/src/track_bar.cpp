/*
 * Shows an integer within a range as a thumb on a horizontal channel and lets mouse and keys move
 * it. Setters, clicks, drags and keys all end in changeTo, which clamps the value and fires
 * OnChange only if it differs. ThumbCentre turns a position into a pixel for painting and hit
 * testing, and PositionAt turns a pixel back into a position. A drag runs from a left press on the
 * thumb to the left release.
 */
#include "vcl/track_bar.h"

#include <kit/vkeys.h>

#include <algorithm>
#include <cmath>

#include "vcl/panel.h"

namespace vcl {
namespace {

constexpr int kThumbWidth = 11;
constexpr int kThumbHeight = 21;
// Integer division makes this 8 + 5 = 13.
constexpr int kMargin = 8 + kThumbWidth / 2;  // from each end to the thumb's centre at the limits
constexpr int kChannelTop = 8;

}  // namespace

TTrackBar::TTrackBar(TWinControl* AParent) : TWinControl(AParent) {
  Width = 150;
  Height = 45;
}

void TTrackBar::changeTo(int value) {
  value = std::clamp(value, min_, max_);
  if (value == position_) return;
  position_ = value;
  if (OnChange) OnChange(this);
}

// A minimum above the maximum pushes the maximum up with it: 20 on a range of 0 to 10 gives 20 to
// 20. SetMax does the same downwards.
void TTrackBar::SetMin(int value) { SetRange(value, std::max(value, max_)); }

void TTrackBar::SetMax(int value) { SetRange(std::min(min_, value), value); }

void TTrackBar::SetRange(int min, int max) {
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  // Both limits are in place and ordered by now, as the clamp needs. OnChange fires only if the
  // old position falls outside the new range.
  changeTo(position_);
}

void TTrackBar::SetPosition(int value) { changeTo(value); }

int TTrackBar::ThumbCentre(int position) const {
  const int left = kMargin, right = std::max(left, Width - kMargin);
  if (max_ == min_) return left;
  position = std::clamp(position, min_, max_);
  // With Width 150 and a range of 0 to 10, the ends are 13 and 137, so position 5 lands at 13 + 62
  // = 75. The product is taken as double so a wide range does not overflow it.
  return left + static_cast<int>(std::lround(static_cast<double>(position - min_) * (right - left) / (max_ - min_)));
}

int TTrackBar::PositionAt(int x) const {
  // At least one pixel of travel keeps the division below defined on a very narrow bar. With Width
  // 150 and a range of 0 to 10, x = 80 gives 67 / 124 of the way, 5.4, so position 5.
  const int left = kMargin, right = std::max(left + 1, Width - kMargin);
  const double t = static_cast<double>(x - left) / (right - left);
  return std::clamp(min_ + static_cast<int>(std::lround(t * (max_ - min_))), min_, max_);
}

TRect TTrackBar::ThumbRect() const {
  const int c = ThumbCentre(position_);
  return Bounds(c - kThumbWidth / 2, kChannelTop - 6, kThumbWidth, kThumbHeight);
}

void TTrackBar::Paint(TCanvas& canvas) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color;
  canvas.FillRect(ClientRect());
  // The channel: a sunken groove across.
  TRect channel{kMargin - kThumbWidth / 2 - 2, kChannelTop, Width - kMargin + kThumbWidth / 2 + 2, kChannelTop + 4};
  canvas.Brush.Color = clWhite;
  canvas.FillRect(channel);
  DrawBevel(canvas, channel, bvLowered, 1);
  // Ticks under the thumb's path, one per Frequency steps and at both ends.
  if (TickStyle == tsAuto) {
    canvas.Brush.Color = clBlack;
    // A Frequency of zero or less would keep the loop from advancing. The last tick is drawn
    // separately because steps can miss it: 0 to 10 by 3 stops at 9.
    const int step = std::max(1, Frequency);
    for (int p = min_; p <= max_; p += step) {
      const int x = ThumbCentre(p);
      canvas.FillRect({x, kChannelTop + 17, x + 1, kChannelTop + 21});
    }
    const int x = ThumbCentre(max_);
    canvas.FillRect({x, kChannelTop + 17, x + 1, kChannelTop + 21});
  }
  // The thumb: a box with a point at the bottom.
  const TRect t = ThumbRect();
  // The thumb spans rows 2 to 22, so the point starts at row 17. Its six rows narrow by a pixel on
  // each side, from 11 pixels down to 1.
  const int tipTop = t.Bottom - kThumbWidth / 2 - 1;
  canvas.Brush.Color = Enabled ? clBtnFace : clSilver;
  canvas.FillRect({t.Left, t.Top, t.Right, tipTop});
  for (int i = 0; i <= kThumbWidth / 2; ++i) {
    const int y = tipTop + i;
    canvas.FillRect({t.Left + i, y, t.Right - i, y + 1});
    canvas.SetPixel(t.Left + i, y, clBtnHighlight);
    canvas.SetPixel(t.Right - 1 - i, y, cl3DDkShadow);
  }
  canvas.Brush.Color = clBtnHighlight;
  canvas.FillRect({t.Left, t.Top, t.Right - 1, t.Top + 1});
  canvas.FillRect({t.Left, t.Top, t.Left + 1, tipTop});
  canvas.Brush.Color = cl3DDkShadow;
  canvas.FillRect({t.Right - 1, t.Top, t.Right, tipTop});
  if (Focused()) {
    for (int x = 1; x < Width - 1; x += 2) {
      canvas.SetPixel(x, 0, clBlack);
      canvas.SetPixel(x, Height - 1, clBlack);
    }
  }
}

void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const TRect thumb = ThumbRect();
  if (x >= thumb.Left && x < thumb.Right) {
    dragging_ = true;
    // Remembers how far off centre the thumb was gripped, so that it does not jump on the first
    // move.
    dragOffset_ = x - ThumbCentre(position_);
    return;
  }
  // A click beside the thumb moves it a page toward the click, never past it.
  const int target = PositionAt(x);
  // From position 5 with PageSize 2, a click at 1 goes to 3, and a click at 4 goes to 4.
  if (target < position_) changeTo(std::max(target, position_ - std::max(1, PageSize)));
  if (target > position_) changeTo(std::min(target, position_ + std::max(1, PageSize)));
}

void TTrackBar::MouseMove(TShiftState shift, int x, int y) {
  TWinControl::MouseMove(shift, x, y);
  if (dragging_) changeTo(PositionAt(x - dragOffset_));
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && dragging_) {
    // The final position is set before the base call, so an OnMouseUp handler reads the settled
    // value.
    changeTo(PositionAt(x - dragOffset_));
    dragging_ = false;
  }
  TWinControl::MouseUp(button, shift, x, y);
}

void TTrackBar::KeyDown(uint16_t& key, TShiftState) {
  switch (key) {
    case kit::vk::Left:
    case kit::vk::Up: changeTo(position_ - 1); break;
    case kit::vk::Right:
    case kit::vk::Down: changeTo(position_ + 1); break;
    case kit::vk::Prior: changeTo(position_ - std::max(1, PageSize)); break;
    case kit::vk::Next: changeTo(position_ + std::max(1, PageSize)); break;
    case kit::vk::Home: changeTo(min_); break;
    case kit::vk::End: changeTo(max_); break;
    default: return;
  }
  // Zero marks the key as used; keys not listed above return with their value intact.
  key = 0;
}

}  // namespace vcl
