/*
 * Turns the application's idle calls into OnTimer ticks, one for each Interval elapsed and at most
 * MaxCatchUp per Poll. The constructor registers Poll, and the destructor must remove it because
 * the handler captures this.
 */
#include "dxpack/timer.h"

#include <algorithm>

#include "vcl/application.h"

namespace dx {

TDXTimer::TDXTimer(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
  idleId_ = vcl::Application->AddIdleHandler([this](uint64_t now) { Poll(now); });
}

TDXTimer::~TDXTimer() { vcl::Application->RemoveIdleHandler(idleId_); }

void TDXTimer::Poll(uint64_t nowMs) {
  const bool running = Enabled && (!ActiveOnly || vcl::Application->Active());
  if (!running) {
    wasEnabled_ = false;
    return;
  }
  if (!started_ || !wasEnabled_) {
    // Counting starts when the timer starts running, so a pause does not burst afterwards.
    started_ = true;
    wasEnabled_ = true;
    last_ = nowMs;
    rateStart_ = nowMs;
    rateCount_ = 0;
    return;
  }
  int ticks = 0;
  while (Enabled && nowMs - last_ >= static_cast<uint64_t>(std::max(1, Interval))) {
    const uint64_t interval = static_cast<uint64_t>(std::max(1, Interval));
    const uint64_t behind = (nowMs - last_) / interval;
    int lag = 1;
    // With Interval 10, MaxCatchUp 3 and 65 ms elapsed, two ticks carry lag 1 and the third
    // carries 4; last_ has then moved 60 ms and the other 5 count towards the next Poll.
    if (ticks + 1 >= MaxCatchUp && behind > 1) {
      // Too far behind: one last tick carries the rest.
      lag = static_cast<int>(std::min<uint64_t>(behind, 1000));
      last_ += interval * behind;
    } else {
      last_ += interval;
    }
    ++ticks;
    ++rateCount_;
    if (OnTimer) OnTimer(this, lag);
    if (ticks >= std::max(1, MaxCatchUp)) break;
  }
  if (nowMs - rateStart_ >= 1000) {
    frameRate_ = static_cast<int>(rateCount_ * 1000 / (nowMs - rateStart_));
    rateStart_ = nowMs;
    rateCount_ = 0;
  }
}

}  // namespace dx
