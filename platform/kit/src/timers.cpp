/*
 * Provides a clock that follows real time or moves by fixed steps, and timers that call procedures
 * at intervals. Timers never read a clock themselves: the caller passes the time, so a virtual
 * clock can make runs repeatable.
 */
#include <kit/timers.h>

#include <SDL_timer.h>

#include <algorithm>

namespace kit {

Clock Clock::real() {
  Clock clock;
  clock.startCounter_ = SDL_GetPerformanceCounter();
  return clock;
}

Clock Clock::virtualClock(double stepMs) {
  Clock clock;
  clock.virtual_ = true;
  clock.stepMs_ = stepMs;
  return clock;
}

double Clock::nowMs() const {
  if (virtual_) return virtualNow_;
  uint64_t elapsed = SDL_GetPerformanceCounter() - startCounter_;
  return static_cast<double>(elapsed) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

void Clock::advance() {
  if (virtual_) virtualNow_ += stepMs_;
}

void Clock::restart() {
  virtualNow_ = 0;
  startCounter_ = SDL_GetPerformanceCounter();
}

Timers::Id Timers::add(double intervalMs, Procedure procedure, double nowMs) {
  // A positive interval makes each call move the due time forward, which lets the loop in run end.
  intervalMs = std::max(intervalMs, 0.001);
  Id id = nextId_++;
  timers_.push_back({id, intervalMs, nowMs + intervalMs, true, std::move(procedure)});
  return id;
}

void Timers::remove(Id id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                timers_.end());
}

void Timers::clear() { timers_.clear(); }

Timers::Timer* Timers::find(Id id) {
  for (Timer& t : timers_)
    if (t.id == id) return &t;
  return nullptr;
}

const Timers::Timer* Timers::find(Id id) const {
  for (const Timer& t : timers_)
    if (t.id == id) return &t;
  return nullptr;
}

bool Timers::contains(Id id) const { return find(id) != nullptr; }

void Timers::setEnabled(Id id, bool enabled, double nowMs) {
  if (Timer* t = find(id)) {
    // Only a switch from off to on starts a fresh interval.
    if (enabled && !t->enabled) t->dueMs = nowMs + t->intervalMs;
    t->enabled = enabled;
  }
}

void Timers::setInterval(Id id, double intervalMs) {
  if (Timer* t = find(id)) {
    // Keeps the running interval's start: due at 150 with 100 started at 50, so a new 30 is due at
    // 80.
    double start = t->dueMs - t->intervalMs;
    t->intervalMs = std::max(intervalMs, 0.001);
    t->dueMs = start + t->intervalMs;
  }
}

int Timers::run(double nowMs) {
  // A timer too far behind is moved to now, so it runs once instead of catching up in a burst.
  for (Timer& t : timers_)
    if (t.enabled && nowMs - t.dueMs > maxLagMs_) t.dueMs = nowMs;
  int calls = 0;
  for (;;) {
    // The earliest due timer; the vector keeps the order of addition for ties.
    Id next = 0;
    double due = nowMs;
    for (const Timer& t : timers_)
      if (t.enabled && t.dueMs <= due && (next == 0 || t.dueMs < due)) {
        next = t.id;
        due = t.dueMs;
      }
    if (next == 0) return calls;
    Timer* t = find(next);
    // Counts from the due time, not from now, to keep the pace: due at 10 every 10, a run at 35
    // makes three calls, for 10, 20 and 30. Done before the call, which may move or remove the
    // timer.
    t->dueMs += t->intervalMs;
    Procedure procedure = t->procedure; // the procedure may remove its own timer
    procedure();
    ++calls;
  }
}

} // namespace kit
