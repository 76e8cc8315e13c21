// Levels 2 to 4 played as a player would: the Artificial Intelligence switched on, a
// Qualification Center built beside the Command Center, every robot switched on and then
// retrained as a Defender, one robot after another, each order given once. That wins; leaving the level alone loses it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "rules_fixture.h"

namespace defense::testing {
namespace {

constexpr int kStepsPerSecond = 100;  // the game's 10 ms tick against its one-second timer

std::filesystem::path DataDir() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return std::filesystem::path(root ? root : "data") / "defense";
}

int TicksPlayed = 0;

// One tick of the running game, with the second timer every hundred ticks.
void Tick() {
  GameStep();
  if (++TicksPlayed % kStepsPerSecond == 0) SecondTick(true);
}

// Ticks until done() holds or the level ends, at most limit ticks; whether done() held.
template <typename Done>
bool TickUntil(Done done, int limit) {
  for (int i = 0; i < limit && Outcome == TOutcome::Playing; ++i) {
    if (done()) return true;
    Tick();
  }
  return done();
}

bool Idle(int32_t unit) { return Units[static_cast<size_t>(unit)].State == stIdle; }

// The free cell nearest to (x, y) with a free diagonal corner, where a site can stand and be built.
TCell FreeCellNear(int32_t x, int32_t y) {
  for (int32_t r = 2; r < Level.Width; ++r)
    for (int32_t dy = -r; dy <= r; ++dy)
      for (int32_t dx = -r; dx <= r; ++dx) {
        const int32_t cx = x + dx, cy = y + dy;
        if (!Level.Inside(cx, cy) || CellOccupied(cx, cy, 0, false)) continue;
        bool cornersFree = true;
        for (int32_t ox : {-1, 1})
          for (int32_t oy : {-1, 1}) cornersFree = cornersFree && Level.Inside(cx + ox, cy + oy) && !CellOccupied(cx + ox, cy + oy, 0, false);
        if (cornersFree) return {cx, cy};
      }
  return {0, 0};
}

class DefenseLevelPlaythrough : public RulesTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    TicksPlayed = 0;
    const TLevelLoad load = LoadLevel(GetParam(), 0, DataDir());
    ASSERT_TRUE(load.ok) << load.message;
    ASSERT_GT(EnemiesToCome, 0);
    for (int32_t i = 1; i <= UnitCount; ++i)
      if (Units[i].Class == ucRobot) robots.push_back(i);
  }

  // The Artificial Intelligence switched on, and a Qualification Center built beside the
  // Command Center and switched on; every order waits for the Command Center to be heard and idle.
  void BuildTheCentre() {
    const int32_t ai = Level.Intelligence, cc = Level.CommandCenter;
    Activate(ai);
    ASSERT_TRUE(TickUntil([&] { return Units[ai].State == stOn; }, 10 * kStepsPerSecond));
    ASSERT_TRUE(TickUntil([&] { return CommandCenterReady(); }, 10 * kStepsPerSecond));
    const TCell spot = FreeCellNear(Nearest(Units[cc].X), Nearest(Units[cc].Y));
    const int32_t centre = PlaceSite(spot.X, spot.Y, 1);
    ASSERT_NE(centre, 0);
    ASSERT_TRUE(TickUntil([&] { return Units[centre].Class == ucQualificationCenter; }, 60 * kStepsPerSecond));
    ASSERT_TRUE(TickUntil([&] { return Units[centre].RadioReached == 1; }, 10 * kStepsPerSecond));
    Activate(centre);
    ASSERT_TRUE(TickUntil([&] { return Units[centre].State == stOn; }, 10 * kStepsPerSecond));
  }

  bool CommandCenterReady() const {
    const int32_t cc = Level.CommandCenter;
    return Idle(cc) && Units[cc].RadioReached == 1;
  }

  void SwitchOn(int32_t robot) {
    SCOPED_TRACE("robot " + std::to_string(robot));
    ASSERT_TRUE(TickUntil([&] { return CommandCenterReady(); }, 60 * kStepsPerSecond));
    ASSERT_TRUE(OrderEnable(robot));
    ASSERT_TRUE(TickUntil([&] { return Units[robot].RadioReached == 1 && Idle(Level.CommandCenter); }, 60 * kStepsPerSecond));
  }

  // One order, given once: the robot sets off for the centre.
  void Retrain(int32_t robot) {
    SCOPED_TRACE("robot " + std::to_string(robot));
    ASSERT_TRUE(TickUntil([&] { return CommandCenterReady(); }, 60 * kStepsPerSecond));
    ASSERT_TRUE(OrderRequalify(robot));
    const TUnit& r = Units[static_cast<size_t>(robot)];
    ASSERT_TRUE(TickUntil([&] { return Idle(Level.CommandCenter); }, 60 * kStepsPerSecond));
    EXPECT_TRUE((r.State == stMoving && r.NextState == stQualifying) || r.State == stQualifying || r.Qualification == 1)
        << "on its way to the Qualification Center";
  }

  void EveryRobotBecomesADefender() {
    for (const int32_t robot : robots) {
      SCOPED_TRACE("robot " + std::to_string(robot));
      EXPECT_TRUE(TickUntil([&] { return Units[robot].Qualification == 1; }, 60 * kStepsPerSecond));
    }
  }

  // The plain way to play: each robot switched on and then retrained, so the second order finds
  // the Command Center already at the robot's corner.
  void PlayAsAPlayerWould() {
    BuildTheCentre();
    if (HasFatalFailure()) return;
    for (const int32_t robot : robots) {
      SwitchOn(robot);
      if (HasFatalFailure()) return;
      Retrain(robot);
      if (HasFatalFailure()) return;
    }
    EveryRobotBecomesADefender();
  }

  std::vector<int32_t> robots;
};

TEST_P(DefenseLevelPlaythrough, DefendersMadeFromEveryRobotWinIt) {
  PlayAsAPlayerWould();
  if (HasFatalFailure()) return;
  const int secondsToRetrain = TicksPlayed / kStepsPerSecond;
  const int64_t searchesBefore = SearchCount;
  const int ticksBefore = TicksPlayed;
  ASSERT_TRUE(TickUntil([] { return Outcome != TOutcome::Playing; }, 1000 * kStepsPerSecond));
  // Defenders whose patrol finds every point taken wait before searching again.
  const double searchesPerStep = static_cast<double>(SearchCount - searchesBefore) / (TicksPlayed - ticksBefore);
  EXPECT_LT(searchesPerStep, 0.2);
  EXPECT_EQ(Outcome, TOutcome::Won);
  EXPECT_EQ(host.won, 1);
  EXPECT_EQ(Kills, Level.Enemies);
  int algaeLeft = 0;
  for (int32_t a = 1; a <= AlgaeCount; ++a) algaeLeft += Units[Algae[a]].HitPoints > 0;
  int defendersLeft = 0;
  for (const int32_t robot : robots) defendersLeft += Units[robot].HitPoints > 0;
  RecordProperty("seconds_to_retrain", secondsToRetrain);
  RecordProperty("seconds_played", TicksPlayed / kStepsPerSecond);
  RecordProperty("algae_left", algaeLeft);
  RecordProperty("defenders_left", defendersLeft);
  std::printf("level %d: retrained in %d s, won after %d s, %d of %d algae and %d of %zu Defenders left, %.4f searches a step\n",
              GetParam(), secondsToRetrain, TicksPlayed / kStepsPerSecond, algaeLeft, AlgaeCount, defendersLeft,
              robots.size(), searchesPerStep);
}

// Every robot switched on first, then all retrained one order after another: robots on their
// way meet at the centre's corners, and one whose corner is taken takes another.
TEST_P(DefenseLevelPlaythrough, RobotsRetrainedInARowAllBecomeDefenders) {
  BuildTheCentre();
  if (HasFatalFailure()) return;
  for (const int32_t robot : robots) {
    SwitchOn(robot);
    if (HasFatalFailure()) return;
  }
  for (const int32_t robot : robots) {
    Retrain(robot);
    if (HasFatalFailure()) return;
  }
  EveryRobotBecomesADefender();
}

TEST_P(DefenseLevelPlaythrough, LeftAloneItIsLost) {
  ASSERT_TRUE(TickUntil([] { return Outcome != TOutcome::Playing; }, (Level.Time + 1000) * kStepsPerSecond));
  EXPECT_EQ(Outcome, TOutcome::Lost);
  EXPECT_EQ(host.lost, 1);
  std::printf("level %d: lost after %d s\n", GetParam(), TicksPlayed / kStepsPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Levels, DefenseLevelPlaythrough, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace defense::testing
