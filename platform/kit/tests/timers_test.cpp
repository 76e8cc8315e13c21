/*
 * Passes the time in by hand, so call counts can be worked out exactly and nothing sleeps. A timer
 * is first due one interval after its start, and a run makes the calls due up to and including its
 * time and returns how many it made.
 */
#include <kit/timers.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Timers, EachIntervalFiresAsOftenAsTheVirtualTimeAllows) {
  kit::Clock clock = kit::Clock::virtualClock(1000.0 / 60.0);
  kit::Timers timers;
  struct Count {
    double interval;
    int calls = 0;
  };
  std::vector<Count> counts = {{3}, {10}, {20}, {33}, {1000}};
  // Each procedure keeps a reference into the vector, which must not grow from here on.
  for (Count& c : counts) timers.add(c.interval, [&c] { ++c.calls; });
  int perFrameMin = 1000, perFrameMax = 0;
  for (int frame = 0; frame < 120; ++frame) { // two seconds
    int before = counts[0].calls;
    timers.run(clock.nowMs());
    // The run at time 0 has nothing due and would pull the minimum down to 0.
    if (frame > 0) {
      perFrameMin = std::min(perFrameMin, counts[0].calls - before);
      perFrameMax = std::max(perFrameMax, counts[0].calls - before);
    }
    clock.advance();
  }
  // The last frame ran at 119 * 16.67 ms = 1983.3 ms.
  EXPECT_EQ(counts[0].calls, 661);
  // Each count is the last time divided by the interval, rounded down: 1983.3 / 10 gives 198.
  EXPECT_EQ(counts[1].calls, 198);
  EXPECT_EQ(counts[2].calls, 99);
  EXPECT_EQ(counts[3].calls, 60);
  EXPECT_EQ(counts[4].calls, 1);
  // A frame of 16.67 ms holds about 5.6 intervals of 3 ms, so it gets 5 or 6 calls.
  EXPECT_EQ(perFrameMin, 5);
  EXPECT_EQ(perFrameMax, 6);
}

TEST(Timers, CallsComeInDueOrderAcrossTimers) {
  kit::Timers timers;
  std::string order;
  timers.add(10, [&] { order += 'a'; });
  timers.add(15, [&] { order += 'b'; });
  timers.add(10, [&] { order += 'c'; }); // same due time as 'a': after it
  EXPECT_EQ(timers.run(30), 8);
  // a10 c10 b15 a20 c20, then a, b and c all due at 30: in the order they were added.
  EXPECT_EQ(order, "acbacabc");
}

TEST(Timers, ProceduresMayRemoveAndAddTimers) {
  kit::Timers timers;
  int once = 0, later = 0;
  kit::Timers::Id self = 0;
  self = timers.add(5, [&] {
    ++once;
    // The id is captured by reference because it is known only once add has returned.
    timers.remove(self);
    timers.add(5, [&] { ++later; }, 5);
  });
  timers.run(20);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(later, 3); // due at 10, 15, 20
  EXPECT_FALSE(timers.contains(self));
}

TEST(Timers, DisabledTimersWaitAndRestartTheirInterval) {
  kit::Timers timers;
  int calls = 0;
  auto id = timers.add(10, [&] { ++calls; });
  timers.setEnabled(id, false, 0);
  EXPECT_EQ(timers.run(100), 0);
  // Enabling starts a full interval at 100, so the next call is due at 110 and the disabled time
  // is not made up.
  timers.setEnabled(id, true, 100);
  EXPECT_EQ(timers.run(105), 0);
  EXPECT_EQ(timers.run(110), 1);
  // The new interval counts from the last call: 110 + 50 = 160.
  timers.setInterval(id, 50);
  EXPECT_EQ(timers.run(159), 0);
  EXPECT_EQ(timers.run(160), 1);
}

TEST(Timers, AFarBehindTimerDropsItsBacklog) {
  kit::Timers timers;
  timers.setMaxLagMs(100);
  int calls = 0;
  timers.add(1, [&] { ++calls; });
  EXPECT_EQ(timers.run(10), 10);
  // Nearly 60 seconds behind with a limit of 100 ms, it fires once and is next due 1 ms later.
  EXPECT_EQ(timers.run(60'000), 1);
  EXPECT_EQ(timers.run(60'001), 1);
}

TEST(Clock, VirtualClockMovesOnlyByItsStep) {
  kit::Clock clock = kit::Clock::virtualClock(20);
  EXPECT_TRUE(clock.isVirtual());
  EXPECT_EQ(clock.nowMs(), 0);
  clock.advance();
  clock.advance();
  EXPECT_EQ(clock.nowMs(), 40);
  clock.restart();
  EXPECT_EQ(clock.nowMs(), 0);
  kit::Clock real = kit::Clock::real();
  real.advance();
  EXPECT_GE(real.nowMs(), 0);
  EXPECT_LT(real.nowMs(), 10'000);
}

} // namespace
