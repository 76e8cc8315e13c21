#pragma once
// A timer driven by the application's loop and clock (virtual under the harness). Each
// pass of the loop it fires once for every whole Interval that has passed since its last
// tick (so a 5 ms timer ticks about three times per 60 Hz frame), with LagCount 1; when it
// falls more than MaxCatchUp ticks behind it drops the rest and passes their count on in the
// LagCount of its last tick. Interval and Enabled may change at any time, inside OnTimer
// too. With ActiveOnly it ticks only while the application is active.

#include <cstdint>
#include <functional>

#include "vcl/component.h"

namespace dx {

class TDXTimer : public vcl::TComponent {
 public:
  explicit TDXTimer(vcl::TComponent* AOwner);
  ~TDXTimer() override;

  int Interval = 1000;  // milliseconds, 1 at least
  bool Enabled = true;
  bool ActiveOnly = true;
  int MaxCatchUp = 8;
  std::function<void(vcl::TObject* Sender, int LagCount)> OnTimer;

  // Ticks per second over the last second.
  int FrameRate() const { return frameRate_; }

  // What one pass of the loop does at time nowMs (called by the application; tests may
  // call it with times of their own).
  void Poll(uint64_t nowMs);

 private:
  int idleId_ = 0;
  bool started_ = false;
  bool wasEnabled_ = false;
  uint64_t last_ = 0;
  uint64_t rateStart_ = 0;
  int rateCount_ = 0;
  int frameRate_ = 0;
};

}  // namespace dx
