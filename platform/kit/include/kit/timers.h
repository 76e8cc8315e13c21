#pragma once
// Fixed-interval timers driven by a clock in milliseconds. Each timer fires as many times
// as its interval fits into the time that passed, in due order across all timers (ties in the
// order they were added), so a 3 ms timer fires five or six times in a 60 Hz frame. The clock
// is the wall clock in a normal run and the harness's virtual clock under the harness.

#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

class Clock {
 public:
  // Real: milliseconds of the wall clock since construction. Virtual: starts at 0 and moves
  // only by advance(), stepMs at a time.
  static Clock real();
  static Clock virtualClock(double stepMs);

  double nowMs() const;
  void advance();          // one frame step (virtual clocks only; a no-op for real ones)
  void restart();          // back to 0
  bool isVirtual() const { return virtual_; }
  double stepMs() const { return stepMs_; }
  void setStepMs(double ms) { stepMs_ = ms; }

 private:
  bool virtual_ = false;
  double stepMs_ = 1000.0 / 60.0;
  double virtualNow_ = 0;
  uint64_t startCounter_ = 0;
};

class Timers {
 public:
  using Id = int;
  using Procedure = std::function<void()>;

  // The first call is due intervalMs after nowMs (the time the timer starts from).
  Id add(double intervalMs, Procedure procedure, double nowMs = 0);
  void remove(Id id);
  void clear();
  void setEnabled(Id id, bool enabled, double nowMs); // re-enabling restarts the interval
  void setInterval(Id id, double intervalMs);
  bool contains(Id id) const;
  size_t size() const { return timers_.size(); }

  // Fires everything due up to nowMs; returns the number of calls. A timer that falls more
  // than maxLagMs behind (a real clock after the window was dragged, a breakpoint) drops
  // the backlog instead of firing hundreds of times at once. Procedures may add or remove
  // timers, their own included.
  int run(double nowMs);
  void setMaxLagMs(double ms) { maxLagMs_ = ms; }

 private:
  struct Timer {
    Id id;
    double intervalMs;
    double dueMs;
    bool enabled;
    Procedure procedure;
  };
  Timer* find(Id id);
  const Timer* find(Id id) const;

  std::vector<Timer> timers_;
  Id nextId_ = 1;
  double maxLagMs_ = 1000.0;
};

} // namespace kit
