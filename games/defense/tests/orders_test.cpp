// The Command Center's orders and the work done at their targets.
#include "rules_fixture.h"

namespace defense::testing {
namespace {

// A walled room of 16 by 10 cells with the Command Center at (2, 2) as its one unit. The orders
// act on that unit without naming it, and further units are added by each test with Put or
// PlaceSite.
class DefenseOrders : public RulesTest {
 protected:
  // The base SetUp has to run before the level is loaded. A failed ASSERT here keeps the test's
  // body from running on a level that is not there.
  void SetUp() override {
    RulesTest::SetUp();
    ASSERT_TRUE(LoadText({"################",
                          "#..............#",
                          "#.C............#",
                          "#..............#",
                          "#..............#",
                          "#..............#",
                          "#..............#",
                          "#..............#",
                          "#..............#",
                          "################"}).ok);
    cc = Level.CommandCenter;
    // Units added later therefore start at index 2, which the site test relies on.
    ASSERT_EQ(cc, 1);
  }
  // Steps until the Command Center is idle again.
  int RunUntilIdle(int32_t unit, int limit = 20000) {
    // Works for any unit, and the tests also wait for robots with it. At least one step is made
    // even if the unit is idle at the start. A unit that does not come to rest ends the loop at
    // the limit, and the returned count then equals it.
    int steps = 0;
    do GameStep(), ++steps;
    while (Units[unit].State != stIdle && steps < limit);
    return steps;
  }
  int32_t cc = 0;
};

// The caller at (px, py) looks for a cell to work from, diagonal to target; the taken cells are
// filled before the search.
struct CornerCase {
  const char* name;
  TCell target;
  float px, py;
  std::vector<TCell> taken;
  TCell expected;
};

class DefenseFreeCorner : public RulesTest, public ::testing::WithParamInterface<CornerCase> {};

// The ordered unit really stands at (px, py) and its index is passed along, so that its own cell
// can be told apart from one taken by another unit.
TEST_P(DefenseFreeCorner, ChoosesTheNearestFreeDiagonal) {
  const CornerCase& c = GetParam();
  ASSERT_TRUE(LoadText(OpenRows(12, 10)).ok);
  const int32_t ordered = Put(ucCommandCenter, c.px, c.py);
  // The blockers are robots that are switched off: a disabled unit occupies its cell like an
  // enabled one.
  for (TCell t : c.taken) Put(ucRobot, static_cast<float>(t.X), static_cast<float>(t.Y), 0);
  EXPECT_EQ(FreeCorner(c.target, c.px, c.py, ordered), c.expected);
}

// Ties show the order of the candidates. From (5, 1) the corners (4, 4) and (6, 4) are equally far
// and the left one wins; from (9, 5) it is (6, 4) before (6, 6), the upper one. With no corner
// free the target's own cell comes back as the sign of failure. In the last case (5, 6) is free
// and nearer to the caller, yet the answer is the far corner (4, 4).
INSTANTIATE_TEST_SUITE_P(
    Corners, DefenseFreeCorner,
    ::testing::Values(CornerCase{"NearestToTheCaller", {5, 5}, 9, 9, {}, {6, 6}},
                      CornerCase{"TieGoesToTheFirstCandidate", {5, 5}, 5, 1, {}, {4, 4}},
                      CornerCase{"TieOnTheRight", {5, 5}, 9, 5, {}, {6, 4}},
                      CornerCase{"TakenCornersAreSkipped", {5, 5}, 5, 1, {{4, 4}}, {6, 4}},
                      CornerCase{"NoneFreeGivesTheCellItself", {5, 5}, 1, 1, {{4, 4}, {6, 4}, {4, 6}, {6, 6}}, {5, 5}},
                      CornerCase{"CornersOffTheGridCountAsTaken", {0, 0}, 0, 0, {}, {1, 1}},
                      CornerCase{"TheCallerDoesNotBlockItself", {5, 5}, 4, 4, {}, {4, 4}},
                      CornerCase{"SideNeighboursAreNeverUsed", {5, 5}, 5, 9, {{4, 6}, {6, 6}}, {4, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefenseOrders, AMoveOrderToAnOccupiedCellLeavesTheCommandCenterIdle) {
  Put(ucAlga, 8, 6);
  EXPECT_FALSE(OrderMove(8, 6));
  EXPECT_EQ(Units[cc].State, stIdle);
  EXPECT_TRUE(OrderMove(9, 6));
  EXPECT_EQ(Units[cc].State, stMoving);
  RunUntilIdle(cc);
  // Positions are fractional while a unit moves, so arrival is checked by distance and not by
  // equality.
  EXPECT_LT(MDistance(Units[cc].X, Units[cc].Y, 9, 6), 0.1f);
}

TEST_F(DefenseOrders, OrdersAndPlacementsOutsideTheGridAreIgnored) {
  // A valid order is running first, so the rejected ones have a state and a destination they could
  // wrongly overwrite.
  ASSERT_TRUE(OrderMove(9, 6));
  const TUnit before = Units[cc];
  // The columns run from 0 to 15 and the rows from 0 to 9, so 16 here and row 10 below are the
  // first values outside.
  EXPECT_FALSE(OrderMove(16, 3));
  EXPECT_FALSE(OrderMove(-1, 3));
  EXPECT_EQ(PlaceSite(3, 10, 1), 0);
  EXPECT_EQ(Units[cc].State, before.State);
  EXPECT_EQ(Units[cc].DestX, before.DestX);
  EXPECT_EQ(UnitCount, 1);
}

// PlaceSite both creates the site and sends the Command Center to it, with no separate order. The
// site keeps its index throughout: when the work is complete its class changes in place.
TEST_F(DefenseOrders, ASiteIsBuiltInto_AQualificationCenterAfter1024StepsOfWork) {
  EXPECT_EQ(PlaceSite(2, 2, 1), 0) << "the Command Center stands there";
  const int32_t site = PlaceSite(7, 5, 1);
  ASSERT_EQ(site, 2);
  EXPECT_EQ(Units[site].Class, ucBuildingSite);
  EXPECT_EQ(Units[site].HitPoints, 196);
  EXPECT_EQ(Units[site].WorkTarget, 1);
  EXPECT_EQ(Units[site].Firmware, 1);
  EXPECT_EQ(Units[site].Enabled, 0);
  EXPECT_EQ(host.count(GameSound::BasePlaced), 1);
  EXPECT_EQ(Units[cc].State, stMoving);
  // NextState holds the work to begin on arrival; the unit goes from walking straight into it
  // without being idle in between.
  EXPECT_EQ(Units[cc].NextState, stBuilding);
  // Of the corners around (7, 5), (6, 4) is the nearest to the Command Center at (2, 2).
  EXPECT_EQ((TCell{Units[cc].DestX, Units[cc].DestY}), (TCell{6, 4}));
  while (Units[cc].State == stMoving) GameStep();
  EXPECT_EQ(Units[cc].State, stBuilding);
  EXPECT_EQ(host.count(GameSound::Bilding), 1);
  RunUntilIdle(cc);
  EXPECT_EQ(Units[site].BuildProgress, 1024);
  EXPECT_EQ(Units[site].Class, ucQualificationCenter);
  EXPECT_EQ(Units[site].Enabled, 1);
  // The finished building is enabled but starts in the off state, unlike a unit that waits as
  // idle.
  EXPECT_EQ(Units[site].State, stOff);
  EXPECT_EQ(host.count(GameSound::BildingDone), 1);
}

TEST_F(DefenseOrders, TheCommandCenterSwitchesARobotOn) {
  const int32_t robot = Put(ucRobot, 10, 7, 0);
  ASSERT_TRUE(OrderEnable(robot));
  EXPECT_EQ(Units[cc].WorkTarget, robot);
  RunUntilIdle(cc);
  EXPECT_EQ(Units[robot].Enabled, 1);
  // The Command Center works from the corner (9, 6), the one nearest to its start, and stays there
  // afterwards.
  EXPECT_EQ((TCell{Nearest(Units[cc].X), Nearest(Units[cc].Y)}), (TCell{9, 6}));
}

TEST_F(DefenseOrders, WithoutAQualificationCenterARobotToRetrainStaysWhereItIs) {
  const int32_t robot = Put(ucRobot, 10, 7);
  // The order is accepted although there is nowhere to retrain; the Command Center still goes to
  // the robot and finishes, and the robot is simply not sent anywhere.
  ASSERT_TRUE(OrderRequalify(robot));
  RunUntilIdle(cc);
  EXPECT_EQ(Units[robot].State, stIdle);
  EXPECT_EQ(Units[robot].X, 10.0f);
  EXPECT_EQ(Units[robot].Qualification, 0);
}

// Two units act in turn: the Command Center reaches the robot and becomes idle, then the robot
// walks to the center on its own. From (10, 7) the center at (12, 4) is about 3.6 cells away and
// the one at (14, 1) about 7.2. The one at (11, 8) is closest but not enabled, so it does not
// count.
TEST_F(DefenseOrders, ARetrainedRobotBecomesADefenderAtTheNearestQualificationCenter) {
  const int32_t robot = Put(ucRobot, 10, 7);
  const int32_t farQc = Put(ucQualificationCenter, 14, 1);
  const int32_t qc = Put(ucQualificationCenter, 12, 4);
  Put(ucQualificationCenter, 11, 8, 0);  // not built: not enabled
  // The choice of 0 on the Command Center becomes qualification 1 on the robot, the Defender.
  Units[cc].PendingQualification = 0;
  ASSERT_TRUE(OrderRequalify(robot));
  RunUntilIdle(cc);
  EXPECT_EQ(Units[robot].State, stMoving);
  EXPECT_EQ(Units[robot].NextState, stQualifying);
  EXPECT_EQ(Units[robot].WorkTarget, qc);
  EXPECT_EQ(Units[robot].PendingQualification, 1);
  EXPECT_EQ((TCell{Units[robot].DestX, Units[robot].DestY}), (TCell{11, 5}));
  RunUntilIdle(robot);
  EXPECT_EQ(Units[robot].Qualification, 1);
  EXPECT_EQ(host.count(GameSound::QSet), 1);
  (void)farQc;
}

// The algae fill the four diagonals of (10, 5) and leave its sides free. Since work is done from a
// corner, the order is refused at once, and the ten steps confirm that nothing starts later.
TEST_F(DefenseOrders, AnOrderAtATargetWithNoFreeCornerEndsIdle) {
  const int32_t robot = Put(ucRobot, 10, 5, 0);
  for (TCell c : {TCell{9, 4}, {11, 4}, {9, 6}, {11, 6}}) Put(ucAlga, static_cast<float>(c.X), static_cast<float>(c.Y));
  EXPECT_FALSE(OrderEnable(robot));
  EXPECT_EQ(Units[cc].State, stIdle);
  Steps(10);
  EXPECT_EQ(Units[robot].Enabled, 0);
}

// An order whose unit already stands where the work is done: the route is one cell, and the
// work happens there all the same once the unit has turned to its target.
struct OneCellCase {
  const char* name;
  uint8_t targetClass;
  uint8_t enabled;
  bool (*order)(int32_t);
  // Expected directly after the order, before any step is made.
  int32_t workState;
  bool (*done)(int32_t target);
};

class DefenseOneCellOrders : public DefenseOrders, public ::testing::WithParamInterface<OneCellCase> {};

TEST_P(DefenseOneCellOrders, TheWorkIsDoneWhereTheUnitStands) {
  const OneCellCase& c = GetParam();
  Put(ucQualificationCenter, 10, 7);  // for the retraining
  const int32_t target = Put(c.targetClass, 3, 3, c.enabled);
  // Put makes a bare site, so the WorkTarget that PlaceSite would have set is filled in by hand.
  if (c.targetClass == ucBuildingSite) Units[target].WorkTarget = 1;
  ASSERT_EQ(FreeCorner({3, 3}, 2, 2, cc), (TCell{2, 2})) << "the Command Center stands on the corner";
  ASSERT_TRUE(c.order(target));
  // The route counts the cell the unit stands on, so a length of 1 means there is nothing to walk.
  EXPECT_EQ(Units[cc].Route.Length, 1);
  EXPECT_EQ(Units[cc].State, c.workState) << "no walk: the work state at once";
  RunUntilIdle(cc);
  EXPECT_TRUE(c.done(target));
}

// Retraining counts as done when the robot has left for the center: the Command Center's part ends
// there, and the robot's own work comes later.
INSTANTIATE_TEST_SUITE_P(
    Orders, DefenseOneCellOrders,
    ::testing::Values(
        OneCellCase{"Enable", ucRobot, 0, &OrderEnable, stEnabling, [](int32_t t) { return Units[t].Enabled == 1; }},
        OneCellCase{"Retrain", ucRobot, 1, &OrderRequalify, stRequalifying,
                    [](int32_t t) { return Units[t].State == stMoving && Units[t].NextState == stQualifying; }},
        OneCellCase{"Build", ucBuildingSite, 0, &OrderBuild, stBuilding,
                    [](int32_t t) { return Units[t].Class == ucQualificationCenter; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Placing the site at (3, 3) finds the Command Center already on its corner (2, 2), so the
// building state and its sound start within PlaceSite itself.
TEST_F(DefenseOrders, ASiteDiagonallyBesideTheCommandCenterIsBuiltWhereItStands) {
  const int32_t site = PlaceSite(3, 3, 1);
  ASSERT_NE(site, 0);
  EXPECT_EQ(Units[cc].State, stBuilding);
  EXPECT_EQ(host.count(GameSound::Bilding), 1);
  RunUntilIdle(cc);
  EXPECT_EQ(Units[site].Class, ucQualificationCenter);
  EXPECT_EQ((TCell{Nearest(Units[cc].X), Nearest(Units[cc].Y)}), (TCell{2, 2}));
}

TEST_F(DefenseOrders, EnablingThenRetrainingTheSameRobotMakesADefender) {
  const int32_t qc = Put(ucQualificationCenter, 12, 6);
  const int32_t robot = Put(ucRobot, 7, 6, 0);
  ASSERT_TRUE(OrderEnable(robot));
  RunUntilIdle(cc);
  ASSERT_EQ(Units[robot].Enabled, 1);
  // The Command Center stays on the robot's corner: the next order needs no walk.
  ASSERT_TRUE(OrderRequalify(robot));
  RunUntilIdle(cc);
  EXPECT_EQ(Units[robot].WorkTarget, qc);
  RunUntilIdle(robot);
  EXPECT_EQ(Units[robot].Qualification, 1);
}

TEST_F(DefenseOrders, ARobotWhoseCornerIsTakenOnTheWayChoosesAnotherCorner) {
  const int32_t qc = Put(ucQualificationCenter, 12, 4);
  const int32_t robot = Put(ucRobot, 4, 6);
  // (3, 7) is a diagonal of the robot's cell (4, 6), so the Command Center can work at once
  // without walking.
  Units[cc].X = 3, Units[cc].Y = 7;  // beside the robot
  ASSERT_TRUE(OrderRequalify(robot));
  RunUntilIdle(cc);
  ASSERT_EQ(Units[robot].State, stMoving);
  const TCell first{Units[robot].DestX, Units[robot].DestY};
  EXPECT_EQ(first, (TCell{11, 5}));
  // Another machine takes that corner before the robot gets there.
  Put(ucRobot, static_cast<float>(first.X), static_cast<float>(first.Y));
  RunUntilIdle(robot);
  // The robot must give up the taken corner but keep its center: the new destination is another
  // corner of the same building.
  EXPECT_FALSE((TCell{Units[robot].DestX, Units[robot].DestY}) == first);
  EXPECT_EQ(Units[robot].Qualification, 1);
  EXPECT_EQ(Units[robot].WorkTarget, qc);
}

// All four corners of (12, 4) are filled after the robot has set out, so the route it began with
// can no longer end in work.
TEST_F(DefenseOrders, WhenEveryCornerIsTakenOnTheWayTheOrderEnds) {
  Put(ucQualificationCenter, 12, 4);
  const int32_t robot = Put(ucRobot, 4, 6);
  Units[cc].X = 3, Units[cc].Y = 7;
  ASSERT_TRUE(OrderRequalify(robot));
  RunUntilIdle(cc);
  ASSERT_EQ(Units[robot].State, stMoving);
  for (TCell c : {TCell{11, 3}, {13, 3}, {11, 5}, {13, 5}}) Put(ucAlga, static_cast<float>(c.X), static_cast<float>(c.Y));
  const int steps = RunUntilIdle(robot);
  // Fewer steps than the limit prove that the robot came to rest by itself and did not keep
  // searching until the helper gave up.
  EXPECT_LT(steps, 20000);
  EXPECT_EQ(Units[robot].Qualification, 0);
  EXPECT_EQ(Units[robot].State, stIdle);
}

TEST_F(DefenseOrders, NoSiteIsPlacedWhenTheEnemiesToComeWouldNotFitTheUnitTable) {
  // With one unit present this leaves exactly one free place. The first site takes it, and the
  // second would push an enemy out of the table, so it is refused and UnitCount stays at 2.
  EnemiesToCome = kMaxUnits - UnitCount - 1;
  EXPECT_NE(PlaceSite(7, 5, 1), 0) << "exactly room for the site and every enemy";
  EXPECT_EQ(PlaceSite(9, 5, 1), 0);
  EXPECT_EQ(UnitCount, 2);
}

// A Defender's patrol: standing on the point counts as a route found; a search that fails
// (every point taken) waits as long before the next one, instead of searching every step.
struct PatrolCase {
  const char* name;
  bool standsOnThePoint;
  bool pointTaken;
  int32_t state;  // after the patrol
};

class DefensePatrol : public RulesTest, public ::testing::WithParamInterface<PatrolCase> {};

// The level has one patrol point, at (10, 1), and the robot becomes a Defender through its
// qualification of 1. The first step must make exactly one search in each case, whatever its
// outcome.
TEST_P(DefensePatrol, TheNextPatrolWaitsItsTime) {
  const PatrolCase& c = GetParam();
  ASSERT_TRUE(LoadText({"############", "#.........P#", "#..........#", "############"}).ok);
  const int32_t d = c.standsOnThePoint ? Put(ucRobot, 10, 1) : Put(ucRobot, 1, 2);
  if (c.pointTaken) Put(ucAlga, 10, 1);
  Units[d].Qualification = 1;
  // SearchCount is a running total, so only the difference from here on is meaningful.
  const int64_t before = SearchCount;
  GameStep();
  EXPECT_EQ(SearchCount - before, 1);
  EXPECT_EQ(Units[d].State, c.state);
  // The wait varies between 512 and 1535, a span of 1024 values, so the limits are checked and not
  // one number.
  EXPECT_GE(Units[d].PatrolTimer, 512);
  EXPECT_LE(Units[d].PatrolTimer, 1535);
  if (c.state == stIdle) {
    // 500 steps stay below the shortest wait of 512, so no new search may happen whichever wait
    // was chosen.
    Steps(500);
    EXPECT_EQ(SearchCount - before, 1) << "no search while the timer runs";
  }
}

INSTANTIATE_TEST_SUITE_P(Patrols, DefensePatrol,
                         ::testing::Values(PatrolCase{"ToAFreePoint", false, false, stMoving},
                                           PatrolCase{"StandingOnThePoint", true, false, stIdle},
                                           PatrolCase{"EveryPointTaken", false, true, stIdle}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace defense::testing
