// The standard timer on the application's clock, driven here with times of the test's own.
#include <gtest/gtest.h>

#include "vcl/timer.h"

namespace vcl {
namespace {

// Ticks in `seconds` of 60 Hz passes of the loop from a start at 1000 ms.
int TicksIn(TTimer& timer, double seconds) {
  int ticks = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  timer.Poll(1000);  // starts counting
  for (int frame = 1; frame <= seconds * 60; ++frame) timer.Poll(1000 + static_cast<uint64_t>(frame * 1000.0 / 60));
  return ticks;
}

TEST(Timer, FiresOnlyOnTheSystemTick) {
  struct Case {
    unsigned interval;
    int ticksIn10s;
  };
  const Case cases[] = {
      {1, 640}, {3, 640}, {15, 640},  // below the tick: every tick, 64 a second
      {16, 320}, {20, 320},           // two ticks
      {100, 91},                      // seven ticks, 109.375 ms
      {1000, 10},                     // 64 ticks exactly
  };
  for (const Case& c : cases) {
    TTimer timer(nullptr);
    timer.Interval = c.interval;
    EXPECT_EQ(TicksIn(timer, 10), c.ticksIn10s) << c.interval << " ms";
    EXPECT_NEAR(10000 / timer.PeriodMs(), c.ticksIn10s, 1) << c.interval << " ms";
  }
  TTimer timer(nullptr);
  timer.Interval = 3;
  EXPECT_EQ(TicksIn(timer, 1), 64) << "a second of 3 ms ticks";
}

TEST(Timer, ALatePassFiresOnceForEveryTickItWasDueOn) {
  TTimer timer(nullptr);
  timer.Interval = 3;
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.Poll(1000);
  timer.Poll(1015);  // the first tick after 1003 is at 1015.625
  EXPECT_EQ(ticks, 0);
  timer.Poll(1016);
  EXPECT_EQ(ticks, 1);
  timer.Poll(1100);  // ticks at 1031.25, 1046.875, ..., 1093.75
  EXPECT_EQ(ticks, 6);
  timer.Poll(1100);
  EXPECT_EQ(ticks, 6);
}

TEST(Timer, StopsWhileDisabledAndStartsAfreshWithoutABurst) {
  TTimer timer(nullptr);
  timer.Interval = 10;
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.Poll(0);
  timer.Poll(32);  // ticks at 15.625 and 31.25
  EXPECT_EQ(ticks, 2);
  timer.Enabled = false;
  timer.Poll(500);
  EXPECT_EQ(ticks, 2);
  timer.Enabled = true;
  timer.Poll(1000);
  EXPECT_EQ(ticks, 2) << "counting starts again when it is enabled";
  timer.Poll(1015);
  EXPECT_EQ(ticks, 2);
  timer.Poll(1016);
  EXPECT_EQ(ticks, 3);
  timer.Interval = 0;
  timer.Poll(2000);
  EXPECT_EQ(ticks, 3) << "an interval of 0 stops it";
}

TEST(Timer, OnTimerMayStopTheTimerAndChangeItsInterval) {
  TTimer timer(nullptr);
  timer.Interval = 5;
  int ticks = 0;
  timer.OnTimer = [&](TObject*) {
    if (++ticks == 2) timer.Enabled = false;
  };
  timer.Poll(0);
  timer.Poll(100);
  EXPECT_EQ(ticks, 2) << "no tick after it was disabled in the same pass";
  timer.Enabled = true;
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    timer.Interval = 50;
  };
  timer.Poll(200);
  timer.Poll(219);  // the tick at 218.75
  EXPECT_EQ(ticks, 3);
  timer.Poll(300);  // the new interval starts from this pass: due at 350, fired on the tick at 359.375
  timer.Poll(359);
  EXPECT_EQ(ticks, 3);
  timer.Poll(360);
  EXPECT_EQ(ticks, 4);
}

TEST(Timer, ALongStallIsDroppedNotFiredAllAtOnce) {
  TTimer timer(nullptr);
  timer.Interval = 3;
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.Poll(0);
  timer.Poll(60000);
  EXPECT_LT(ticks, 70);
}

}  // namespace
}  // namespace vcl
