/*
 * Drives TDXTimer with hand-picked millisecond times, so no test waits on a real clock. The
 * fixture's handler stores the lag of each tick, and a test then checks how many ticks came and
 * what lag they carried. A timer's first poll only sets its starting point; later polls deliver
 * the intervals passed since. The last test goes through the application's idle handlers instead
 * of calling Poll.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dxpack/timer.h"
#include "vcl/application.h"

using namespace dx;

namespace {

struct TimerFixture : ::testing::Test {
  TDXTimer timer{nullptr};
  std::vector<int> lags;

  TimerFixture() {
    timer.OnTimer = [this](vcl::TObject* sender, int lag) {
      EXPECT_EQ(sender, &timer);
      lags.push_back(lag);
    };
  }
  // The application object is shared between tests, so one that made it inactive must not leave it
  // so for the next.
  ~TimerFixture() override { vcl::Application->SetActive(true); }

  // Polls at each frame time from..to (inclusive) stepping by frameMs.
  void run(double from, double to, double frameMs) {
    // The small margin keeps the last frame in despite rounding in the sum; the cast drops
    // fractions, so 16.67 polls as 16.
    for (double t = from; t <= to + 1e-9; t += frameMs) timer.Poll(static_cast<uint64_t>(t));
  }
};

TEST_F(TimerFixture, TicksOncePerWholeInterval) {
  timer.Interval = 20;
  run(0, 1000, 1000.0 / 60);
  EXPECT_NEAR(static_cast<int>(lags.size()), 50, 1);
  for (int lag : lags) EXPECT_EQ(lag, 1);
}

TEST_F(TimerFixture, ShortIntervalsTickSeveralTimesPerFrame) {
  timer.Interval = 5;
  timer.Poll(0);
  timer.Poll(17);
  EXPECT_EQ(lags.size(), 3u);
  run(17, 1017, 1000.0 / 60);
  EXPECT_NEAR(static_cast<int>(lags.size()), 203, 2);
}

TEST_F(TimerFixture, IntervalChangesTakeEffectAtOnce) {
  timer.Interval = 80;
  timer.Poll(0);
  timer.Poll(100);
  EXPECT_EQ(lags.size(), 1u);
  timer.Interval = 10;
  // The tick at 80 left 20 ms over, which count towards the new interval: 130 - 80 = 50 ms, five
  // ticks of 10.
  timer.Poll(130);
  EXPECT_EQ(lags.size(), 1u + 5u);
}

TEST_F(TimerFixture, DisabledTimerRestartsItsCountWhenEnabled) {
  timer.Interval = 20;
  timer.Poll(0);
  timer.Enabled = false;
  timer.Poll(500);
  EXPECT_TRUE(lags.empty());
  timer.Enabled = true;
  timer.Poll(510);  // starts counting here: no burst for the time it was off
  timer.Poll(525);
  EXPECT_TRUE(lags.empty());
  timer.Poll(530);
  EXPECT_EQ(lags.size(), 1u);
}

TEST_F(TimerFixture, ActiveOnlyTimerWaitsWhileTheApplicationIsInactive) {
  timer.Interval = 10;
  timer.ActiveOnly = true;
  timer.Poll(0);
  vcl::Application->SetActive(false);
  timer.Poll(100);
  EXPECT_TRUE(lags.empty());
  timer.ActiveOnly = false;
  // Restarts the count, so the 100 ms spent waiting bring no ticks; the poll at 120 then brings
  // two.
  timer.Poll(100);
  timer.Poll(120);
  EXPECT_EQ(lags.size(), 2u);
}

TEST_F(TimerFixture, FallingFarBehindDropsTicksIntoTheLagCount) {
  timer.Interval = 10;
  timer.MaxCatchUp = 4;
  timer.Poll(0);
  timer.Poll(1000);
  // Four calls cover all hundred intervals: 1 + 1 + 1 + 97.
  ASSERT_EQ(lags.size(), 4u);
  EXPECT_EQ(lags[0], 1);
  EXPECT_EQ(lags[3], 97);  // the rest of the hundred intervals
  timer.Poll(1010);
  EXPECT_EQ(lags.size(), 5u);  // and it is back in step
}

TEST_F(TimerFixture, DisablingInsideTheHandlerStopsTheBurst) {
  timer.Interval = 5;
  timer.OnTimer = [this](vcl::TObject*, int lag) {
    lags.push_back(lag);
    timer.Enabled = false;
  };
  timer.Poll(0);
  timer.Poll(50);
  EXPECT_EQ(lags.size(), 1u);
}

TEST(DXTimer, IsDrivenByTheApplicationsIdleHandlers) {
  int ticks = 0;
  {
    TDXTimer timer(nullptr);
    timer.Interval = 10;
    timer.OnTimer = [&](vcl::TObject*, int) { ++ticks; };
    vcl::Application->RunIdleHandlers(1000);
    vcl::Application->RunIdleHandlers(1030);
    EXPECT_EQ(ticks, 3);
  }
  vcl::Application->RunIdleHandlers(2000);  // a freed timer is no longer called
  EXPECT_EQ(ticks, 3);
}

}  // namespace
