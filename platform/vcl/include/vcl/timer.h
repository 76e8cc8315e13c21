#pragma once
// The standard timer: OnTimer runs every Interval milliseconds of the application's clock
// (real time, or virtual time under the harness), from the loop, between input events. When
// a pass of the loop comes late the timer fires once for every whole interval that passed,
// so a 3 ms timer runs five or six times in a 60 Hz frame; a backlog of more than a second
// (the window was dragged, the program stopped in a debugger) is dropped instead of being
// fired all at once. Interval and Enabled may change at any time, inside OnTimer too;
// enabling a timer or changing its interval starts a new interval from the next pass.

#include <kit/timers.h>

#include <cstdint>

#include "vcl/component.h"
#include "vcl/types.h"

namespace vcl {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  unsigned Interval = 1000;  // milliseconds; 0 stops the timer, as Enabled = false does
  bool Enabled = true;
  TNotifyEvent OnTimer;

  // What one pass of the loop does at time nowMs (the application calls it; tests may call
  // it with times of their own).
  void Poll(uint64_t nowMs);

 private:
  bool running() const { return Enabled && Interval > 0 && OnTimer; }

  int idleId_ = 0;
  kit::Timers timers_;
  kit::Timers::Id id_ = 0;
  unsigned startedInterval_ = 0;  // the interval of the running kit timer, 0 when stopped
  bool restart_ = false;
};

}  // namespace vcl
