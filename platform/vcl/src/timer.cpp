#include "vcl/timer.h"

#include "vcl/application.h"

namespace vcl {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  idleId_ = Application->AddIdleHandler([this](uint64_t now) { Poll(now); });
}

TTimer::~TTimer() { Application->RemoveIdleHandler(idleId_); }

void TTimer::Poll(uint64_t nowMs) {
  const double now = static_cast<double>(nowMs);
  if (!running()) {
    timers_.clear();
    startedInterval_ = 0;
    return;
  }
  if (startedInterval_ != Interval) {
    // Counting starts when the timer starts running, so a pause does not burst afterwards.
    timers_.clear();
    id_ = timers_.add(Interval, [this] {
      // Stopped or changed from inside OnTimer: the rest of this pass is dropped, and the
      // next pass starts a new interval.
      if (running() && startedInterval_ == Interval) OnTimer(this);
      else restart_ = true;
    }, now);
    startedInterval_ = Interval;
    return;
  }
  timers_.run(now);
  if (restart_) {
    timers_.clear();
    startedInterval_ = 0;
    restart_ = false;
  }
}

}  // namespace vcl
