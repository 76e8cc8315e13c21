#pragma once
// The loop's clock: milliseconds since the loop began (virtual under the harness) and the
// number of updates run.

namespace exgine {

class Engine;

class Timer {
 public:
  explicit Timer(Engine& engine) : engine_(engine) {}
  double Time() const;
  long Updates() const { return updates_; }
  void countUpdate() { ++updates_; }

 private:
  Engine& engine_;
  long updates_ = 0;
};

} // namespace exgine
