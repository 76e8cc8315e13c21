#pragma once
// The standard timer: OnTimer runs from the loop, between input events, on the application's
// clock (real time, or virtual time under the harness).
//
// Like the form timer of the system these programs were made for, it can fire only on the
// system's clock tick, every 15.625 ms (64 times a second): it fires on the first tick at or
// after its interval has passed, and the next interval counts from that tick. An interval
// below the tick therefore fires on every tick (a 3 ms timer runs 64 times a second, not
// 333), and a longer one is rounded up to whole ticks (20 ms fires every second tick, 100 ms
// every seventh, 1000 ms exactly once a second).
//
// When a pass of the loop comes late the timer fires once for every tick it was due on, so
// it keeps pace with the clock; a backlog of more than a second (the window was dragged, the
// program stopped in a debugger) is dropped instead of being fired all at once. Interval and
// Enabled may change at any time, inside OnTimer too; enabling a timer or changing its
// interval starts a new interval from the next pass.

#include <cstdint>

#include "vcl/component.h"
#include "vcl/types.h"

namespace vcl {

class TTimer : public TComponent {
 public:
  // The system's clock tick, in milliseconds.
  static constexpr double kSystemTickMs = 15.625;

  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  unsigned Interval = 1000;  // milliseconds; 0 stops the timer, as Enabled = false does
  bool Enabled = true;
  TNotifyEvent OnTimer;

  // The time between two firings while the loop keeps up: Interval rounded up to whole
  // system ticks.
  double PeriodMs() const;

  // What one pass of the loop does at time nowMs (the application calls it; tests may call
  // it with times of their own).
  void Poll(uint64_t nowMs);

 private:
  bool running() const { return Enabled && Interval > 0 && OnTimer; }

  int idleId_ = 0;
  double dueMs_ = 0;              // when the current interval has passed
  unsigned startedInterval_ = 0;  // the interval being counted, 0 when stopped
};

}  // namespace vcl
