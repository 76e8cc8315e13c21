// The radio network: contact built up over 100 steps, ranges of the transmitting class, signal
// bars rounded half to even, the sounds of machines joining and leaving, and the light it casts.
#include "rules_fixture.h"

namespace defense::testing {
namespace {

// Builds a radio network around one Intelligence at (2, 5) on an open 60 by 12 map. In each step a
// transmitter adds 1 to the Discovery of an enabled machine within its range; at 100 the machine
// can join RadioList and, depending on its class, transmit in turn. SetUp leaves the Intelligence
// on, so contact builds from the first step a test makes. Tests set Discovery to 100 by hand to
// skip that wait.
class DefenseRadio : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    ASSERT_TRUE(LoadText(OpenRows(60, 12)).ok);
    ai = Put(ucIntelligence, 2, 5);
    SwitchOn(ai);
  }
  int32_t ai = 0;
};

TEST_F(DefenseRadio, ARobotNineCellsAwayJoinsInStep101WithTwoBars) {
  const int32_t robot = Put(ucRobot, 11, 5);
  Steps(100);
  EXPECT_EQ(Units[robot].Discovery, 100);
  EXPECT_EQ(RadioCount, 1);
  EXPECT_FALSE(Units[robot].RadioReached);
  GameStep();
  EXPECT_EQ(RadioCount, 2);
  EXPECT_TRUE(Units[robot].RadioReached);
  // Rounding half to even turns 2.5 into 2.
  EXPECT_EQ(Units[robot].Signal, 2);  // (1 - 9/24) * 4 = 2.5
  EXPECT_EQ(RadioList[1].Parent, ai);
  EXPECT_EQ(RadioList[1].Depth, 1);
  EXPECT_EQ(Units[ai].ChildCount, 1);
  EXPECT_EQ(Units[ai].Signal, 4);
  EXPECT_EQ(host.count(GameSound::AddDevice), 2);  // the AI itself in step 1, then the robot
  EXPECT_EQ(LightRadius(robot), 10);
}

// The distance is 26 - 2 = 24, the Intelligence's full range; contact needs less than that.
TEST_F(DefenseRadio, AUnitExactlyAtRangeStaysOut) {
  const int32_t robot = Put(ucRobot, 26, 5);
  Steps(300);
  EXPECT_EQ(Units[robot].Discovery, 0);
  EXPECT_EQ(RadioCount, 1);
  EXPECT_EQ(LightRadius(robot), 0);
}

TEST_F(DefenseRadio, SwitchedOffMachinesAreNotFound) {
  const int32_t robot = Put(ucRobot, 5, 5, 0);
  Steps(150);
  EXPECT_EQ(Units[robot].Discovery, 0);
  EXPECT_EQ(RadioCount, 1);
}

TEST_F(DefenseRadio, ARelayReachesWithItsOwnRangeAndRoundsHalfToEven) {
  const int32_t cc = Put(ucCommandCenter, 20, 5);  // 18 from the AI
  const int32_t robot = Put(ucRobot, 30, 5);       // 28 from the AI, 10 from the Command Center
  Steps(100);
  EXPECT_EQ(RadioCount, 1);
  GameStep();
  EXPECT_EQ(RadioCount, 2);
  EXPECT_EQ(Units[cc].Signal, 1);  // (1 - 18/24) * 4 = 1
  // The Command Center transmits in the very step it joins, so the robot's count starts in step
  // 101 and it joins in step 201.
  EXPECT_EQ(Units[robot].Discovery, 1);
  Steps(99);
  EXPECT_EQ(RadioCount, 2);
  GameStep();
  ASSERT_EQ(RadioCount, 3);
  EXPECT_EQ(RadioList[2].Unit, robot);
  EXPECT_EQ(RadioList[2].Parent, cc);
  EXPECT_EQ(RadioList[2].Depth, 2);
  // 1.5 rounds up to 2, where 2.5 above rounded down to 2: together they pin half to even.
  EXPECT_EQ(Units[robot].Signal, 2);  // (1 - 10/16) * 4 = 1.5
  EXPECT_EQ(Units[cc].Children[0], robot);
}

TEST_F(DefenseRadio, TwoTransmittersBuildContactTwiceAsFast) {
  const int32_t cc = Put(ucCommandCenter, 6, 5);
  // With full contact it joins in the first step, so both transmitters count from the start: 50
  // steps of 2 make 100.
  Units[cc].Discovery = 100;
  const int32_t robot = Put(ucRobot, 10, 5);  // in range of both
  Steps(50);
  EXPECT_EQ(Units[robot].Discovery, 100);
  EXPECT_EQ(RadioCount, 2);
  GameStep();
  EXPECT_EQ(RadioCount, 3);
  // The Command Center is nearer, 4 cells against 8, but distance does not choose the parent.
  EXPECT_EQ(RadioList[2].Parent, ai);  // the first transmitter to reach it takes it
}

TEST_F(DefenseRadio, AMachineThatLeavesKeepsItsContactAndRejoinsAtOnce) {
  const int32_t cc = Put(ucCommandCenter, 6, 5);
  const int32_t robot = Put(ucRobot, 8, 5);
  Steps(101);
  ASSERT_EQ(RadioCount, 3);
  host.sounds.clear();
  Units[robot].X = 40;  // beyond every range
  UnitChanged(robot);
  GameStep();
  EXPECT_EQ(RadioCount, 2);
  GameStep();
  EXPECT_EQ(host.count(GameSound::DeleteDevice), 1);
  // Contact does not fade out of range, which is why one step is enough to rejoin.
  EXPECT_EQ(Units[robot].Discovery, 100);
  Units[robot].X = 8;
  UnitChanged(robot);
  GameStep();
  EXPECT_EQ(RadioCount, 3);
  EXPECT_EQ(host.count(GameSound::AddDevice), 1);
  (void)cc;
}

// The network grows from the Intelligence, so with it off even a robot 3 cells away gathers
// nothing.
TEST_F(DefenseRadio, WithTheIntelligenceOffNothingIsReachedAndOnlyItsOwnLightShows) {
  Units[ai].State = stOff;
  const int32_t robot = Put(ucRobot, 5, 5);
  Steps(200);
  EXPECT_EQ(RadioCount, 0);
  EXPECT_FALSE(Units[robot].RadioReached);
  EXPECT_FALSE(Units[ai].RadioReached);
  EXPECT_EQ(LightRadius(ai), 2);
  EXPECT_EQ(LightRadius(robot), 0);
}

TEST_F(DefenseRadio, SwitchingOnTakes171StepsAndTheLightGrowsWithIt) {
  Units[ai].State = stOff;
  Activate(ai);
  EXPECT_EQ(host.count(GameSound::IIArming), 1);
  EXPECT_EQ(LightRadius(ai), 2);
  // Counter rises once in 9 steps, so 81 steps bring it to 9.
  Steps(9 * 9);
  EXPECT_EQ(Units[ai].Counter, 9);
  EXPECT_EQ(LightRadius(ai), 13);  // nearest(22 * 9 / 18) + 2
  Steps(170 - 81);
  EXPECT_EQ(Units[ai].State, stSwitchingOn);
  // Step 171 is 19 times 9 and completes the switch; after 170 it is still under way.
  GameStep();
  EXPECT_EQ(Units[ai].State, stOn);
  EXPECT_EQ(LightRadius(ai), 24);
  Deactivate(ai);
  Steps(171);
  EXPECT_EQ(Units[ai].State, stOff);
  EXPECT_EQ(host.count(GameSound::IIHiding), 1);
}

// The 40 robots start with full contact and join in one step. The limit of 32 applies to the
// parent's child list only: RadioCount holds all 40 and the Intelligence.
TEST_F(DefenseRadio, ATreeTakesAtMost32ChildrenButListsEveryMachine) {
  for (int i = 0; i < 40; ++i) Units[Put(ucRobot, 3 + static_cast<float>(i % 10), 3 + static_cast<float>(i / 10))].Discovery = 100;
  GameStep();
  EXPECT_EQ(RadioCount, 41);
  EXPECT_EQ(Units[ai].ChildCount, 32);
}

TEST_F(DefenseRadio, TheRemovalSoundPlaysOnceWhenTheCountFalls) {
  const int32_t cc = Put(ucCommandCenter, 6, 5);
  const int32_t robot = Put(ucRobot, 8, 5);
  Units[cc].Discovery = Units[robot].Discovery = 100;
  // Lets the joining sounds play out before the list is cleared.
  Steps(3);
  ASSERT_EQ(RadioCount, 3);
  host.sounds.clear();
  Units[robot].Enabled = 0;
  // More steps than the removal needs, to show that the sound does not repeat.
  Steps(5);
  EXPECT_EQ(RadioCount, 2);
  EXPECT_EQ(host.count(GameSound::DeleteDevice), 1);
  EXPECT_EQ(host.count(GameSound::AddDevice), 0);
}

}  // namespace
}  // namespace defense::testing
