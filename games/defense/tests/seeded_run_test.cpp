// A level played with the same seed and the same orders repeats exactly.
#include <kit/random.h>

#include <sstream>

#include "rules_fixture.h"

namespace defense::testing {
namespace {

using DefenseSeededRun = RulesTest;

// Plays one level from a given seed and returns the final units and counters as text, so that two
// runs can be compared as strings.
std::string PlayAndDescribe(uint32_t seed) {
  kit::random::seed(seed);
  // The arrival of enemies depends on this counter, so both runs must start it from the same
  // value.
  SpawnCounter = 0;
  EXPECT_TRUE(LoadText({"####################",
                        "#A.C.....R.....R..S#",
                        "#........gg.gg.....#",
                        "#...R....gg.gg..P..#",
                        "#..................#",
                        "#S..........P......#",
                        "####################"},
                       "[Main]\ntime=5\nenemies=4\n", 1)
                  .ok);
  Activate(Level.Intelligence);
  std::ostringstream out;
  // Stops at 6000 steps if the level is neither won nor lost by then.
  for (int step = 0; step < 6000 && Outcome == TOutcome::Playing; ++step) {
    // The second's tick comes once per 100 steps, starting with step 0.
    if (step % 100 == 0) SecondTick(true);
    if (step == 400) OrderEnable(Level.TutorialRobot);
    if (step == 1500) PlaceSite(6, 4, 1);
    GameStep();
  }
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& u = Units[i];
    out << i << ':' << int(u.Class) << ' ' << u.X << ',' << u.Y << ' ' << u.Heading << ' ' << u.HitPoints << ' '
        << u.State << ' ' << u.Phase << ' ' << int(u.Signal) << '\n';
  }
  out << RadioCount << ' ' << TrackCount << ' ' << BulletCount << ' ' << AlgaeCount << ' ' << Kills << ' '
      << int(Outcome) << '\n';
  return out.str();
}

TEST_F(DefenseSeededRun, TheSameSeedRepeatsTheRunExactly) {
  const std::string first = PlayAndDescribe(77);
  EXPECT_EQ(first, PlayAndDescribe(77));
  // A different seed must change the text; otherwise the equality above could hold merely because
  // nothing random shows in it.
  EXPECT_NE(first, PlayAndDescribe(78));
}

}  // namespace
}  // namespace defense::testing
