// The standard timer on the application's clock, driven here with times of the test's own.
#include <gtest/gtest.h>

#include "vcl/timer.h"

namespace vcl {
namespace {

TEST(Timer, FiresOnceForEveryWholeIntervalThatPassed) {
  TTimer timer(nullptr);
  timer.Interval = 3;
  int ticks = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  timer.Poll(1000);  // starts counting
  EXPECT_EQ(ticks, 0);
  timer.Poll(1016);  // a 60 Hz frame: five whole intervals
  EXPECT_EQ(ticks, 5);
  timer.Poll(1033);  // the remainder carries over: 1018, 1021, ..., 1033
  EXPECT_EQ(ticks, 11);
  timer.Poll(1033);
  EXPECT_EQ(ticks, 11);
}

// At 25 two intervals of 10 have passed. The first poll after enabling, at 1000, only sets a new
// start, so neither the time spent disabled nor the old remainder of 5 counts, and the next tick
// is due at 1010.
TEST(Timer, StopsWhileDisabledAndStartsAfreshWithoutABurst) {
  TTimer timer(nullptr);
  timer.Interval = 10;
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.Poll(0);
  timer.Poll(25);
  EXPECT_EQ(ticks, 2);
  timer.Enabled = false;
  timer.Poll(500);
  EXPECT_EQ(ticks, 2);
  timer.Enabled = true;
  timer.Poll(1000);
  EXPECT_EQ(ticks, 2) << "counting starts again when it is enabled";
  timer.Poll(1010);
  EXPECT_EQ(ticks, 3);
  timer.Interval = 0;
  timer.Poll(2000);
  EXPECT_EQ(ticks, 3) << "an interval of 0 stops it";
}

// At 100 twenty intervals of 5 are due, but the handler disables the timer on the second, so the
// state must be read again after every call.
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
  timer.Poll(205);
  EXPECT_EQ(ticks, 3);
  // Counted from 205, the new interval would already have ended at 255 and ticked here. Counted
  // from 300 it ends at 350.
  timer.Poll(300);  // the new interval starts from this pass
  timer.Poll(340);
  EXPECT_EQ(ticks, 3);
  timer.Poll(350);
  EXPECT_EQ(ticks, 4);
}

TEST(Timer, ALongStallIsDroppedNotFiredAllAtOnce) {
  TTimer timer(nullptr);
  timer.Interval = 3;
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.Poll(0);
  timer.Poll(60000);
  // 60000 / 3 would be 20000 ticks. Only an upper bound is checked, so the exact limit is left to
  // the timer.
  EXPECT_LT(ticks, 400);
}

}  // namespace
}  // namespace vcl
