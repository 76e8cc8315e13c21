// The shipped levels, as the data generator wrote them: each loads with its objects, the mouse
// can point only at cells of the grid, the tutorial's steps can all be done, and the later
// levels grow harder.
#include <cstdlib>

#include "rules_fixture.h"

namespace defense::testing {
namespace {

// Loads the shipped levels 1 to 4 and checks them through the game's own rules. The rules work on
// globals such as Level, Units and Outcome, so a test sees only the level loaded last, and facts
// to be compared across levels are copied out by Load. The layout tests only look at a freshly
// loaded level. The tutorial and win-or-lose tests also give orders or set units, then step the
// game with RunUntil until the awaited state appears.
constexpr int kLevels = 4;

// Without the environment variable the path is relative, so the tests must then run from the
// folder that holds data.
std::filesystem::path DataDir() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return std::filesystem::path(root ? root : "data") / "defense";
}

// Units are numbered from 1 to UnitCount inclusive; the comparison adds 1 for a match and 0
// otherwise.
int CountClass(uint8_t unitClass) {
  int n = 0;
  for (int32_t i = 1; i <= UnitCount; ++i) n += Units[i].Class == unitClass;
  return n;
}

struct LevelFacts {
  int width, height, time, enemies, algae, robots;
};

class DefenseShippedLevels : public RulesTest {
 protected:
  // A failed load is reported with EXPECT because the ASSERT macros return without a value and
  // cannot be used here. The test therefore goes on after a failure, with whatever the globals
  // then hold.
  LevelFacts Load(int n) {
    const TLevelLoad load = LoadLevel(n, 0, DataDir());
    EXPECT_TRUE(load.ok) << "level " << n << ": " << load.message;
    return {Level.Width, Level.Height, Level.Time, Level.Enemies, AlgaeCount, CountClass(ucRobot)};
  }
};

TEST_F(DefenseShippedLevels, EveryLevelLoadsWithItsObjectsInsideABorderOfWall) {
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Load(n);
    EXPECT_EQ(CountClass(ucIntelligence), 1);
    EXPECT_EQ(CountClass(ucCommandCenter), 1);
    EXPECT_GE(CountClass(ucRobot), 1);
    EXPECT_GE(AlgaeCount, 1);
    EXPECT_FALSE(Level.PatrolPoints.empty());
    const TUnit& ai = Units[Level.Intelligence];
    const TUnit& cc = Units[Level.CommandCenter];
    // The Command Center has to lie within the Artificial Intelligence's range from the start; the
    // tutorial waits for it to join the network before giving it any order.
    EXPECT_LT(MDistance(ai.X, ai.Y, cc.X, cc.Y), ClassSet[ucIntelligence].Range);
    for (int32_t x = 0; x < Level.Width; ++x)
      EXPECT_TRUE(Level.GroundAt(x, 0).Solid && Level.GroundAt(x, Level.Height - 1).Solid);
    for (int32_t y = 0; y < Level.Height; ++y)
      EXPECT_TRUE(Level.GroundAt(0, y).Solid && Level.GroundAt(Level.Width - 1, y).Solid);
    // Level 1 is left out because it is the tutorial, which has Demo set and no enemies.
    if (n > 1) {
      EXPECT_FALSE(Level.Demo);
      EXPECT_GT(Level.Enemies, 0);
      EXPECT_FALSE(Level.SpawnPoints.empty());
    }
  }
}

TEST_F(DefenseShippedLevels, EveryCellTheMouseCanPointAtLiesInsideTheGrid) {
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Load(n);
    // The camera's two extremes after scrolling's clamps, and the screen's corners.
    for (int32_t cx : {-32, 1088 - 64 * Level.Width})
      for (int32_t cy : {-32, 832 - 64 * Level.Height}) {
        // For a level 20 cells wide the two camera x values are -32 and 1088 - 1280 = -192. Two x
        // values, two y values and four mouse corners make 16 probes a level.
        CameraX = cx, CameraY = cy;
        for (auto [mx, my] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}}) {
          const TCell c = CellAtScreen(mx, my);
          EXPECT_TRUE(Level.Inside(c.X, c.Y)) << "camera " << cx << "," << cy << " mouse " << mx << "," << my;
        }
      }
  }
}

TEST_F(DefenseShippedLevels, LaterLevelsAreLargerAndHarder) {
  // Level 2 starts the chain of comparisons. Level 1 is compared by area alone, since the tutorial
  // has no enemies to measure against.
  LevelFacts previous = Load(2);
  const LevelFacts first = Load(1);
  EXPECT_GT(previous.width * previous.height, first.width * first.height);
  for (int n = 3; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const LevelFacts f = Load(n);
    EXPECT_GT(f.width * f.height, previous.width * previous.height);
    EXPECT_GT(f.algae, previous.algae);
    EXPECT_GT(f.robots, previous.robots);
    EXPECT_LT(f.time, previous.time);
    EXPECT_GT(f.enemies, previous.enemies);
    previous = f;
  }
  for (int n = 2; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Load(n);
    // Enemies may start only in the last three columns or the three rows at the top or bottom; in
    // a level 30 cells wide that means X of 27 or more. The left edge alone does not qualify.
    for (const TCell& s : Level.SpawnPoints)
      EXPECT_TRUE(s.X >= Level.Width - 3 || s.Y <= 2 || s.Y >= Level.Height - 3) << "spawn point " << s.X << "," << s.Y;
    for (const TCell& p : Level.PatrolPoints) {
      // Starts above any distance on the map, so a level without algae fails the check below
      // instead of passing it.
      float nearest = 1e9f;
      for (int32_t a = 1; a <= AlgaeCount; ++a)
        nearest = std::min(nearest, MDistance(static_cast<float>(p.X), static_cast<float>(p.Y), Units[Algae[a]].X, Units[Algae[a]].Y));
      EXPECT_LT(nearest, 4.0f) << "patrol point " << p.X << "," << p.Y;
    }
  }
}

// Steps until done() holds, at most limit steps; false when it never did.
template <typename Done>
bool RunUntil(Done done, int limit = 30000) {
  // The condition is tested before each step, so one that already holds costs no game time. The
  // counter restarts with every call: SecondTick runs after the first step and then every 100,
  // which makes 300 of them in the default 30000 steps.
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    GameStep();
    if (i % 100 == 0) SecondTick(true);
  }
  // Catches a condition that became true only in the very last step.
  return done();
}

TEST_F(DefenseShippedLevels, TheTutorialsStepsCanAllBeDone) {
  Load(1);
  ASSERT_TRUE(Level.Demo);
  EXPECT_EQ(Level.Enemies, 0);
  EXPECT_EQ(CountClass(ucRobot), 1);
  for (int32_t i = 1; i <= UnitCount; ++i) {
    SCOPED_TRACE("unit " + std::to_string(i));
    EXPECT_GE(Units[i].X, 1);
    EXPECT_LE(Units[i].X, 15);
    EXPECT_LE(Units[i].Y, 9) << "above the panels of the first screen";
  }
  for (const TCell& p : Level.PatrolPoints) EXPECT_TRUE(p.X <= 15 && p.Y <= 9);
  // The cell must start free, because the move in step 2 is recognised as finished by this same
  // cell becoming occupied.
  EXPECT_FALSE(CellOccupied(9, 9, 0, false));
  const int32_t ai = Level.TutorialFirst, robot = Level.TutorialRobot, cc = Level.CommandCenter;

  Activate(ai);  // step 0
  ASSERT_TRUE(RunUntil([&] { return Units[ai].State == stOn; }));
  ASSERT_TRUE(RunUntil([&] { return Units[cc].RadioReached == 1; })) << "the Command Center joins the network";
  Select(cc);  // step 1
  ASSERT_TRUE(OrderMove(9, 9));  // step 2
  ASSERT_TRUE(RunUntil([&] { return CellOccupied(9, 9, 0, false); }));
  ASSERT_TRUE(OrderEnable(robot));  // step 3
  ASSERT_TRUE(RunUntil([&] { return Units[robot].Enabled == 1; }));
  Placing = true, PlacingKind = 1;  // step 4
  // PlaceSite returns the new unit's number, or 0 when it places nothing. The site is the last
  // unit and keeps its number when its class changes to the finished centre, so site and UnitCount
  // name the same unit from here on.
  const int32_t site = PlaceSite(7, 7, 1);  // step 5
  ASSERT_NE(site, 0);
  EXPECT_EQ(site, UnitCount);
  EXPECT_EQ(Units[UnitCount].Class, ucBuildingSite);
  ASSERT_TRUE(RunUntil([&] { return Units[UnitCount].Class == ucQualificationCenter; }));  // step 6
  ASSERT_TRUE(RunUntil([&] { return Units[site].RadioReached == 1; })) << "the new centre can be inspected";
  Activate(site);  // step 7
  ASSERT_TRUE(RunUntil([&] { return Units[UnitCount].State == stOn; }));
  ASSERT_TRUE(RunUntil([&] { return Units[robot].RadioReached == 1; }));
  ASSERT_TRUE(OrderRequalify(robot));  // step 8
  // Setting off is awaited separately from the new qualification, so a failure shows whether the
  // robot never left or never finished.
  ASSERT_TRUE(RunUntil([&] { return Units[robot].State == stMoving; }));
  ASSERT_TRUE(RunUntil([&] { return Units[robot].Qualification == 1; })) << "and the Defender is made";
}

// Step 5 with the site placed diagonally beside the Command Center: it stands on the site's
// corner already, and builds it there (step 6 waited for ever when that was taken as no work).
TEST_F(DefenseShippedLevels, TheTutorialsSiteBesideTheCommandCenterIsBuilt) {
  Load(1);
  const int32_t ai = Level.TutorialFirst, cc = Level.CommandCenter;
  Activate(ai);
  ASSERT_TRUE(RunUntil([&] { return Units[ai].State == stOn && Units[cc].RadioReached == 1; }));
  // Unit positions are fractional while sites are placed on whole cells, hence the rounding.
  const TCell at{Nearest(Units[cc].X), Nearest(Units[cc].Y)};
  TCell beside{};
  for (const TCell c : {TCell{at.X + 1, at.Y + 1}, {at.X - 1, at.Y + 1}, {at.X + 1, at.Y - 1}, {at.X - 1, at.Y - 1}})
    if (!CellOccupied(c.X, c.Y, 0, false)) beside = c;
  // Column 0 is border wall in every level, so an X of 0 can only mean that none of the four
  // diagonal cells was free.
  ASSERT_NE(beside.X, 0);
  const int32_t site = PlaceSite(beside.X, beside.Y, 1);
  ASSERT_NE(site, 0);
  EXPECT_EQ(Units[cc].State, stBuilding) << "no walk: the building starts where it stands";
  ASSERT_TRUE(RunUntil([&] { return Units[site].Class == ucQualificationCenter; }));
}

TEST_F(DefenseShippedLevels, LevelTwoIsWonByDefendersAndLostWithoutThem) {
  // Without Defenders the enemies eat every alga.
  Load(2);
  Countdown = 0;
  // The limit is raised from 30000 to 400000 steps, about 4000 second ticks, because a whole level
  // has to play out.
  ASSERT_TRUE(RunUntil([&] { return Outcome != TOutcome::Playing; }, 400000));
  EXPECT_EQ(Outcome, TOutcome::Lost);
  // The host must be told of the defeat exactly once, not again on later steps.
  EXPECT_EQ(host.lost, 1);

  // With every robot a Defender beside the algae, they hold them.
  Load(2);
  Countdown = 0;
  // Writes the robots' fields directly, skipping the orders and the centre, so this half tests
  // only whether Defenders can hold the level. It relies on the reload having put Outcome back to
  // Playing; otherwise the wait below would end at once.
  for (int32_t i = 1; i <= UnitCount; ++i)
    if (Units[i].Class == ucRobot) Units[i].Enabled = 1, Units[i].Qualification = 1;
  ASSERT_TRUE(RunUntil([&] { return Outcome != TOutcome::Playing; }, 400000));
  EXPECT_EQ(Outcome, TOutcome::Won);
  // A win has to come from killing the level's full number of enemies.
  EXPECT_EQ(Kills, Level.Enemies);
}

}  // namespace
}  // namespace defense::testing
