// Movement along routes: heading, speed, turning, track marks and re-routing round units.
#include "rules_fixture.h"

namespace defense::testing {
namespace {

// Gives each test an open field of 30 by 12 cells with one robot at (2, 5). Tests change that
// robot's fields directly, then send it off with SendTo and run steps. Writing X or Y by hand must
// be followed by UnitChanged, because the occupancy index would otherwise still have the robot in
// its old cell. A test that loads another level loses this robot and has to put a new one.
class DefenseMovement : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    ASSERT_TRUE(LoadText(OpenRows(30, 12)).ok);
    robot = Put(ucRobot, 2, 5);
  }
  int32_t robot = 0;
};

TEST_F(DefenseMovement, FacingItsPointAUnitGoesStraightWithAMarkEvery8Steps) {
  Units[robot].Heading = 180;  // facing +x
  SendTo(robot, 10, 5, stIdle);
  ASSERT_EQ(Units[robot].State, stMoving);
  // The route includes the starting cell: columns 2 to 10 are 9 points.
  ASSERT_EQ(Units[robot].Route.Length, 9);
  Steps(7);
  EXPECT_EQ(TrackCount, 0);
  GameStep();
  EXPECT_EQ(TrackCount, 1);
  // 40 steps in all by now, and 40 / 8 = 5 marks. At 0.016 a step throughout they would cover 0.64
  // cells, so asking for more than 0.4 leaves room for gaining speed.
  Steps(32);
  EXPECT_EQ(Units[robot].Heading, 180);
  EXPECT_EQ(TrackCount, 5);
  EXPECT_GT(Units[robot].X, 2.4f);
  EXPECT_FLOAT_EQ(Units[robot].Y, 5.0f);
  EXPECT_LE(Units[robot].Speed, 0.016f);
}

TEST_F(DefenseMovement, TurningLeavesAMarkEvery4Steps) {
  Units[robot].Heading = 0;  // facing -x, the point lies at +x
  SendTo(robot, 10, 5, stIdle);
  Steps(40);
  EXPECT_EQ(TrackCount, 10);
  // A unit turns 2 degrees a step, so 40 steps make 80. The point lies exactly behind it, where
  // both ways round are equally long, hence the absolute value.
  EXPECT_EQ(std::abs(Units[robot].Heading), 80);
}

TEST_F(DefenseMovement, AUnitReachesItsDestinationAndEntersItsNextState) {
  SendTo(robot, 9, 8, stIdle);
  int steps = 0;
  while (Units[robot].State == stMoving && steps < 5000) GameStep(), ++steps;
  EXPECT_LT(steps, 5000);
  EXPECT_EQ(Units[robot].State, stIdle);
  EXPECT_LT(MDistance(Units[robot].X, Units[robot].Y, 9, 8), 0.1f);
}

TEST_F(DefenseMovement, AHeadingThatDriftedManyTurnsStillFacesItsPoint) {
  // All three are 180 plus whole turns: 3780, -7020 and 900. Comparing headings without taking out
  // the turns would make the unit spin although it already faces its point.
  for (int32_t drifted : {180 + 3600, 180 - 7200, 180 + 720}) {
    Units[robot].X = 2, Units[robot].Y = 5;
    UnitChanged(robot);
    Units[robot].Heading = drifted;
    // Cleared in each round, so that 5 marks means 40 steps at the straight rate of one in 8;
    // turning would leave 10.
    TrackCount = 0;
    SendTo(robot, 10, 5, stIdle);
    Steps(40);
    EXPECT_EQ(Units[robot].Heading, drifted) << "a unit facing its point does not turn";
    EXPECT_EQ(TrackCount, 5);
  }
  Units[robot].Heading = 7 * 360 + 90;  // facing up, the point lies at +x: turn the short way
  SendTo(robot, 20, 5, stIdle);
  // From 2610 to 2700 is 90 degrees, or 45 steps of 2. The bounds allow 4 degrees either side, and
  // turning the long way would end far outside them.
  Steps(45);
  EXPECT_GE(Units[robot].Heading, 7 * 360 + 176);
  EXPECT_LE(Units[robot].Heading, 7 * 360 + 184);
}

TEST_F(DefenseMovement, AMoverGoesRoundAUnitThatStepsIntoItsWay) {
  Units[robot].Heading = 180;
  SendTo(robot, 8, 5, stIdle);
  // Put down after the route was made, so the route still leads through (5, 5) and the robot has
  // to find a new one on the way.
  const int32_t blocker = Put(ucRobot, 5, 5, 0);
  int steps = 0;
  bool leftRow = false;
  while (Units[robot].State == stMoving && steps < 5000) {
    GameStep(), ++steps;
    // The row is left once Y rounds to something other than 5, which means about half a cell of
    // sideways movement.
    leftRow |= Nearest(Units[robot].Y) != 5;
  }
  EXPECT_TRUE(leftRow);
  EXPECT_LT(MDistance(Units[robot].X, Units[robot].Y, 8, 5), 0.1f);
  EXPECT_EQ(Units[blocker].X, 5.0f);
}

TEST_F(DefenseMovement, AUnitStartingBesideItsPointWithAnyHeadingGetsThereInsteadOfCircling) {
  // Stopped half a cell off a cell's centre, facing away from the way on.
  for (int heading = 0; heading < 360; heading += 20)
    for (float ox : {-0.49f, 0.0f, 0.49f})
      for (float oy : {-0.49f, 0.0f, 0.49f})
        for (TCell goal : {TCell{8, 8}, {10, 5}, {8, 2}, {5, 2}, {2, 2}, {2, 5}, {2, 8}, {5, 9}}) {
          // At most 0.49 off centre, so the position still rounds to cell (5, 5) and the route
          // starts there. The goals lie in all eight directions, which with the headings covers
          // starts that need a full turn beside the first point.
          Units[robot].X = 5 + ox, Units[robot].Y = 5 + oy;
          UnitChanged(robot);
          Units[robot].Heading = heading;
          SendTo(robot, goal.X, goal.Y, stIdle);
          int steps = 0;
          while (Units[robot].State == stMoving && steps < 4000) GameStep(), ++steps;
          ASSERT_LT(steps, 4000) << "heading " << heading << " offset " << ox << "," << oy << " goal " << goal.X << ","
                                 << goal.Y;
          ASSERT_LT(MDistance(Units[robot].X, Units[robot].Y, static_cast<float>(goal.X), static_cast<float>(goal.Y)), 0.1f);
        }
}

// The search for a route goes by the units in the cells, so Solid ground does not make it turn
// aside.
TEST_F(DefenseMovement, WallsOfTheLevelDoNotBlockMovement) {
  ASSERT_TRUE(LoadText({"#########", "#...#...#", "#...#...#", "#...#...#", "#########"}).ok);
  robot = Put(ucRobot, 2, 2);
  SendTo(robot, 6, 2, stIdle);
  ASSERT_EQ(Units[robot].Route.Length, 5);
  EXPECT_EQ(Units[robot].Route.Points[2], (TPathPoint{4, 2}));  // straight through the wall
}

TEST_F(DefenseMovement, AMoverOnItsGoalWhoseLastPointGetsTakenStopsThere) {
  Units[robot].X = 5.6f;  // already rounds to its goal cell (6, 5)
  UnitChanged(robot);
  // The route is written by hand to get the rare case where the robot is already in its goal cell
  // while its last point, index 1 of 2, is still ahead of it.
  Units[robot].State = stMoving;
  Units[robot].Route.Points.assign(256, TPathPoint{0, 0});
  Units[robot].Route.Points[0] = {5, 5};
  Units[robot].Route.Points[1] = {6, 5};
  Units[robot].Route.Length = 2;
  Units[robot].RouteIndex = 1;
  Units[robot].DestX = 6, Units[robot].DestY = 5;
  Put(ucRobot, 6, 5, 0);
  GameStep();
  EXPECT_EQ(Units[robot].State, stIdle);
  // It stops where it stands and is not moved onto the cell's centre, which the other robot holds.
  EXPECT_FLOAT_EQ(Units[robot].X, 5.6f);
}

// The goal is free when the route is made and taken afterwards. The robot must give up and become
// idle short of the cell, neither pushing in nor trying for ever.
TEST_F(DefenseMovement, AMoverWhoseGoalGetsTakenStops) {
  SendTo(robot, 6, 5, stIdle);
  Put(ucRobot, 6, 5, 0);
  Steps(2000);
  EXPECT_EQ(Units[robot].State, stIdle);
  EXPECT_GT(MDistance(Units[robot].X, Units[robot].Y, 6, 5), 0.5f);
}

TEST_F(DefenseMovement, EnemiesPassThroughAlgaeAndLeaveNoMarks) {
  const int32_t enemy = Put(ucEnemy, 2, 8);
  Put(ucAlga, 4, 8);
  Units[enemy].Heading = 180;
  SendTo(enemy, 6, 8, stIdle);
  ASSERT_EQ(Units[enemy].Route.Length, 5);
  EXPECT_EQ(Units[enemy].Route.Points[2], (TPathPoint{4, 8}));
  Steps(300);
  // Checked before the robot is sent, since the robot would leave marks of its own.
  EXPECT_EQ(TrackCount, 0);
  SendTo(robot, 6, 5, stIdle);
  EXPECT_EQ(Units[robot].Route.Length, 5);
}

TEST_F(DefenseMovement, TrackMarksFadeAndTheLastTakesTheSpentPlace) {
  // The first and last marks are both spent. The last one may be moved into the first one's place,
  // so a moved mark has to be looked at too; only the middle one survives, with 5 - 1 = 4 left.
  Tracks[0] = {0, 0, 0, 1};
  Tracks[1] = {1, 0, 0, 5};
  Tracks[2] = {2, 0, 0, 1};
  TrackCount = 3;
  GameStep();
  ASSERT_EQ(TrackCount, 1);
  EXPECT_EQ(Tracks[0].X, 1);
  EXPECT_EQ(Tracks[0].TimeLeft, 4);
  AddTrack(0, 0, 0, robot);
  EXPECT_EQ(Tracks[1].TimeLeft, 1024);
  // A new mark lasts 1024 steps: after 1023 it has 1 left and is still there. The older mark ran
  // out after 4.
  Steps(1023);
  EXPECT_EQ(TrackCount, 1);
  GameStep();
  EXPECT_EQ(TrackCount, 0);
}

TEST_F(DefenseMovement, AtMost4000MarksAreKept) {
  for (int i = 0; i < 4100; ++i) AddTrack(i, 0, 0, robot);
  EXPECT_EQ(TrackCount, kMaxTracks);
  // Calls beyond the limit are dropped and the oldest marks stay: the last place holds the mark
  // with that same number, not one of the later ones.
  EXPECT_EQ(Tracks[kMaxTracks - 1].X, kMaxTracks - 1);
}

TEST_F(DefenseMovement, SelectingAFarUnitCentresTheCamera) {
  CameraX = -32, CameraY = -32;
  const int32_t far = Put(ucCommandCenter, 25, 10);
  Select(robot);
  // The robot is drawn at 2 * 64 - 32 = 96, already on the screen, so the camera stays. The far
  // unit would be at 1568, past the right edge, and gets centred: 512 - 25 * 64.
  EXPECT_EQ(CameraX, -32);
  Select(far);
  EXPECT_EQ(SelectedUnit, far);
  EXPECT_EQ(CameraX, 512 - 1600);
  EXPECT_EQ(CameraY, 384 - 640);
  EXPECT_EQ(host.count(GameSound::Select), 2);
  Placing = true;
  Select(Put(ucAlga, 3, 3));
  EXPECT_FALSE(Placing);
  EXPECT_EQ(host.count(GameSound::Select), 2);  // algae make no sound
}

TEST_F(DefenseMovement, TheCameraScrollsAtTheEdgesAndStaysOnTheMap) {
  CameraX = -32, CameraY = -32;
  // 200 calls are enough to run into the limit, which for 30 columns is 1088 - 1920 = -832.
  for (int i = 0; i < 200; ++i) ScrollCamera(1023, 767);
  EXPECT_EQ(CameraX, 1088 - 64 * 30);
  EXPECT_EQ(CameraY, 832 - 64 * 12);
  for (int i = 0; i < 200; ++i) ScrollCamera(0, 0);
  EXPECT_EQ(CameraX, -32);
  EXPECT_EQ(CameraY, 832 - 64 * 12);  // 12 rows are less than the screen: the last clamp wins
  ASSERT_TRUE(LoadText(OpenRows(10, 8)).ok);  // smaller than the screen: the last clamp wins
  // The mouse is in the middle, so nothing scrolls, yet the limits are still applied: 1088 - 640 =
  // 448.
  ScrollCamera(500, 300);
  EXPECT_EQ(CameraX, 1088 - 640);
}

TEST_F(DefenseMovement, EscapeAsksForThePause) {
  TStepInput input;
  input.EscapeHeld = true;
  GameStep(input);
  EXPECT_EQ(host.pauses, 1);
  EXPECT_EQ(host.fogRedraws, 1);
}

}  // namespace
}  // namespace defense::testing
