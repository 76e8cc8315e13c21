#include "vcl/timer.h"

#include <cmath>

#include "vcl/application.h"

namespace vcl {
namespace {

constexpr double kMaxBacklogMs = 1000.0;

// The first system tick at or after ms. Ticks and whole milliseconds are exact in a double.
double TickAtOrAfter(double ms) { return std::ceil(ms / TTimer::kSystemTickMs) * TTimer::kSystemTickMs; }

}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  idleId_ = Application->AddIdleHandler([this](uint64_t now) { Poll(now); });
}

TTimer::~TTimer() { Application->RemoveIdleHandler(idleId_); }

double TTimer::PeriodMs() const { return Interval > 0 ? TickAtOrAfter(Interval) : 0.0; }

void TTimer::Poll(uint64_t nowMs) {
  const double now = static_cast<double>(nowMs);
  if (!running()) {
    startedInterval_ = 0;
    return;
  }
  if (startedInterval_ != Interval) {
    // Counting starts when the timer starts running, so a pause does not burst afterwards.
    startedInterval_ = Interval;
    dueMs_ = now + Interval;
    return;
  }
  if (now - dueMs_ > kMaxBacklogMs) dueMs_ = now;
  for (;;) {
    const double tick = TickAtOrAfter(dueMs_);
    if (tick > now) return;
    dueMs_ = tick + Interval;
    OnTimer(this);
    // Stopped or changed from inside OnTimer: the rest of this pass is dropped, and the next
    // pass starts a new interval.
    if (!running() || startedInterval_ != Interval) {
      startedInterval_ = 0;
      return;
    }
  }
}

}  // namespace vcl
