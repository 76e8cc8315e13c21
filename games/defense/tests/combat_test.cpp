// Enemies, Defenders, bullets and explosions, and the two ends of a level.
#include "rules_fixture.h"

namespace defense::testing {
namespace {

// Each test starts on an open field of 30 by 14 cells with no countdown. Tests that need walls,
// spawning enemies or a patrol point load their own level over it. A failed load here is fatal, so
// the test body does not run on a half-made level.
class DefenseCombat : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    ASSERT_TRUE(LoadText(OpenRows(30, 14), "[Main]\ntime=0\n").ok);
  }
  // The patrol timer is set far beyond the few hundred steps a test runs, so the Defender stays
  // where it was put and distances hold. With the timer left alone it would set off at once, as
  // the patrol test at the end shows.
  int32_t Defender(float x, float y) {
    const int32_t d = Put(ucRobot, x, y);
    Units[d].Qualification = 1;
    Units[d].PatrolTimer = 100000;
    return d;
  }
  int32_t Enemy(float x, float y) {
    const int32_t e = Put(ucEnemy, x, y);
    Units[e].Firmware = 1;
    return e;
  }
};

// Shots leave in steps 16, 32, 48 and so on, and each flies 24 steps. EnemiesLeft is set by hand
// so that this one kill brings it to 0 and wins the level.
TEST_F(DefenseCombat, AnEnemyTakes16HitsFromADefenderFiringEvery16Steps) {
  const int32_t defender = Defender(5, 5);
  Units[defender].TurretAngle = 180;  // facing +x
  const int32_t enemy = Enemy(8, 5);
  EnemiesLeft = 1;
  // The target has to be chosen before the steps begin, because GameStep alone does not acquire
  // one.
  SecondTick(true);
  ASSERT_EQ(Units[defender].EnemyTarget, enemy);
  Steps(16);
  EXPECT_EQ(host.count(GameSound::Weapon), 1);
  ASSERT_EQ(BulletCount, 1);
  EXPECT_EQ(Bullets[0].TimeLeft, 24);  // 3 cells = 192 pixels at 8 a step
  Steps(64);
  EXPECT_EQ(host.count(GameSound::Weapon), 5);
  // The 15th bullet leaves in step 240 and lands in step 264, so at step 279 the enemy has 16 - 15
  // = 1 hit point left.
  Steps(279 - 80);
  EXPECT_EQ(Units[enemy].HitPoints, 1);
  EXPECT_EQ(host.won, 0);
  GameStep();  // the 16th bullet, fired in step 256, lands in step 280
  EXPECT_EQ(Units[enemy].Destroyed, 1);
  EXPECT_EQ(Kills, 1);
  EXPECT_EQ(EnemiesLeft, 0);
  EXPECT_EQ(host.won, 1);
  EXPECT_EQ(host.count(GameSound::Explosion), 1);
  EXPECT_EQ(Outcome, TOutcome::Won);
  // More steps after the win must not report it to the host a second time.
  Steps(10);
  EXPECT_EQ(host.won, 1);
}

TEST_F(DefenseCombat, TheLastKillWinsWithBulletsStillInFlight) {
  const int32_t enemy = Enemy(8, 5);
  EnemiesLeft = 1;
  Units[enemy].HitPoints = 1;
  // The values are X, Y, angle, steps left and target unit. The first bullet lands in the coming
  // step, while the second would still have far to go when the level ends.
  Bullets[0] = {0, 0, 0, 1, enemy};
  Bullets[1] = {0, 0, 0, 50, enemy};
  BulletCount = 2;
  GameStep();
  EXPECT_EQ(host.won, 1);
  EXPECT_EQ(ExplosionCount, 0);  // the won level cleared them
}

// The second enemy stands sqrt(25 + 16), about 6.4 cells away, so the nearer one at sqrt(16 + 9) =
// 5 is the expected choice. Choosing waits for the second timer, but dropping a target out of
// reach happens in the very next step.
TEST_F(DefenseCombat, DefendersAcquireTargetsOnlyOnTheSecondTimer) {
  const int32_t defender = Defender(5, 5);
  const int32_t near = Enemy(9, 8);  // 5 cells
  Enemy(10, 9);
  Steps(100);
  EXPECT_EQ(Units[defender].EnemyTarget, 0);
  EXPECT_EQ(Units[defender].TurretAngle, 100);  // sweeping one degree a step
  SecondTick(true);
  EXPECT_EQ(Units[defender].EnemyTarget, near);
  Units[near].X = 20;  // out of reach: dropped
  GameStep();
  EXPECT_EQ(Units[defender].EnemyTarget, 0);
  SecondTick(false);  // not playing: no targets chosen
  EXPECT_EQ(Units[defender].EnemyTarget, 0);
}

// Each feeding enemy takes one of the alga's 1024 hit points a step. An enemy that is idle and
// already has a target feeds from where it stands, so no walking time enters the count.
TEST_F(DefenseCombat, AnAlgaIsEatenIn1024StepsByOneEnemyAnd512ByTwo) {
  Put(ucAlga, 10, 10);
  Put(ucAlga, 12, 10);
  Put(ucAlga, 14, 10);
  const int32_t first = Enemy(3, 3);
  Units[first].AlgaTarget = 1;
  // The unit number is kept because Algae[1] names another alga once this one is eaten. AlgaTarget
  // is a place in Algae, counted from 1, and not a unit number.
  const int32_t alga = Algae[1];
  Steps(1023);
  EXPECT_EQ(Units[alga].HitPoints, 1);
  GameStep();
  EXPECT_EQ(Units[alga].HitPoints, 0);
  EXPECT_EQ(AlgaeCount, 2);
  EXPECT_EQ(host.lost, 0);

  const int32_t second = Enemy(3, 4);
  // The first enemy is aimed at place 1 again and made idle, so that both feed from the first
  // step: 1024 / 2 = 512.
  Units[first].AlgaTarget = 1;
  Units[first].State = stIdle;
  Units[second].AlgaTarget = 1;
  const int32_t next = Algae[1];
  Steps(512);
  EXPECT_EQ(Units[next].HitPoints, 0);
  EXPECT_EQ(AlgaeCount, 1);
}

// Removing an alga moves the last one into its place, here from 3 to 1. An enemy aiming at 3 must
// be changed to 1, or it would point past the two algae that remain; the eater is left without a
// target.
TEST_F(DefenseCombat, EnemiesAimingAtTheLastAlgaFollowItIntoTheFreedPlace) {
  Put(ucAlga, 10, 10);
  Put(ucAlga, 12, 10);
  const int32_t last = Put(ucAlga, 14, 10);
  const int32_t eater = Enemy(3, 3), other = Enemy(3, 5), sameTarget = Enemy(3, 7);
  Units[eater].AlgaTarget = 1;
  Units[other].AlgaTarget = 3;
  Units[sameTarget].AlgaTarget = 1;
  Units[Algae[1]].HitPoints = 1;
  Units[sameTarget].State = stMoving;  // on its way: it does not feed this step
  Units[sameTarget].Route.Length = 0;
  GameStep();
  EXPECT_EQ(AlgaeCount, 2);
  EXPECT_EQ(Algae[1], last);
  EXPECT_EQ(Units[other].AlgaTarget, 1);
  EXPECT_EQ(Units[eater].AlgaTarget, 0);
}

TEST_F(DefenseCombat, TheLastAlgaEatenLosesEvenWithEnemiesToCome) {
  Put(ucAlga, 10, 10);
  Units[Algae[1]].HitPoints = 2;
  const int32_t enemy = Enemy(3, 3);
  Units[enemy].AlgaTarget = 1;
  // Enemies still to come must not hold back the defeat. The countdown of 100 keeps them away,
  // since only SecondTick lowers it and this test never calls it.
  EnemiesToCome = EnemiesLeft = 5;
  Countdown = 100;
  Steps(2);
  EXPECT_EQ(host.lost, 1);
  EXPECT_EQ(Outcome, TOutcome::Lost);
  Steps(5);
  EXPECT_EQ(host.lost, 1);
}

TEST_F(DefenseCombat, AnEnemyWithoutATargetChoosesAnAlgaAndWalksThere) {
  Put(ucAlga, 10, 10);
  const int32_t enemy = Enemy(3, 3);
  GameStep();
  EXPECT_EQ(Units[enemy].AlgaTarget, 1);
  EXPECT_EQ(Units[enemy].State, stMoving);
  EXPECT_EQ(Units[enemy].DestX, 10);
  // The loop ends at the first bite, when the alga drops below its full 1024. The limit of 20000
  // steps turns an enemy that never arrives into a failure instead of a hang.
  int steps = 0;
  while (Units[Algae[1]].HitPoints == 1024 && steps < 20000) GameStep(), ++steps;
  EXPECT_LT(steps, 20000);
  EXPECT_LT(MDistance(Units[enemy].X, Units[enemy].Y, 10, 10), 0.1f);
}

// At this difficulty enemies=10 in the level becomes 30. The last of them comes by step 1 + 29 *
// 85 = 2466 at the latest, so 3000 steps are enough to see them all.
TEST_F(DefenseCombat, OnDifficulty2EnemiesComeEvery43To85Steps) {
  ASSERT_TRUE(LoadText({"########", "#S.....#", "#......#", "########"}, "[Main]\ntime=0\nenemies=10\n", 2).ok);
  ASSERT_EQ(EnemiesToCome, 30);
  std::vector<int> arrivals;
  for (int step = 1; step <= 3000; ++step) {
    const int32_t before = UnitCount;
    GameStep();
    if (UnitCount > before) arrivals.push_back(step);
  }
  ASSERT_EQ(arrivals.size(), 30u);
  EXPECT_EQ(arrivals[0], 1);
  for (size_t i = 1; i < arrivals.size(); ++i) {
    EXPECT_GE(arrivals[i] - arrivals[i - 1], 43);
    EXPECT_LE(arrivals[i] - arrivals[i - 1], 85);
  }
  const TUnit& enemy = Units[1];
  EXPECT_EQ(enemy.Class, ucEnemy);
  EXPECT_EQ(enemy.HitPoints, 16);
  EXPECT_EQ(enemy.Firmware, 1);
  EXPECT_EQ(EnemiesToCome, 0);
}

TEST_F(DefenseCombat, NoEnemyComesBeforeTheCountdownEnds) {
  ASSERT_TRUE(LoadText({"########", "#S.....#", "#......#", "########"}, "[Main]\ntime=4\nenemies=2\n").ok);
  Steps(500);
  EXPECT_EQ(UnitCount, 0);
  // The countdown goes 4, 3, 2, 1, 0 in four ticks. The two further ticks show that it stays at 0
  // and does not beep again, and it runs even when SecondTick is told that nobody is playing.
  for (int i = 0; i < 6; ++i) SecondTick(false);
  EXPECT_EQ(Countdown, 0);
  EXPECT_EQ(host.count(GameSound::Beep), 3);  // at 2, 1 and 0
  GameStep();
  EXPECT_EQ(UnitCount, 1);
}

// An enemy that gets no place in the table must leave EnemiesLeft as well as EnemiesToCome.
// Otherwise the count would stay at 1 after the last real enemy died and the level could not be
// won.
TEST_F(DefenseCombat, AnEnemyThatFindsTheTableFullIsNotCounted) {
  ASSERT_TRUE(LoadText({"########", "#S.....#", "#......#", "########"}, "[Main]\ntime=0\nenemies=2\n").ok);
  GameStep();
  ASSERT_EQ(UnitCount, 1);
  // Put returns 0 when the table has no room, which ends the loop.
  while (Put(ucRobot, 3, 2, 0)) {
  }
  // The next enemy is made due in the coming step, while the table is still full.
  SpawnCounter = 1;
  GameStep();
  EXPECT_EQ(EnemiesToCome, 0);
  EXPECT_EQ(EnemiesLeft, 1);
  Units[1].HitPoints = 1;
  Bullets[0] = {0, 0, 0, 1, 1};
  BulletCount = 1;
  GameStep();
  EXPECT_EQ(host.won, 1);
}

// Zero and negative flight times both count as arrived. A check for exactly 0 would let the second
// bullet fly on; here both hit, and 16 - 2 = 14.
TEST_F(DefenseCombat, ABulletWithNoFlightTimeLandsAtOnce) {
  const int32_t enemy = Enemy(8, 5);
  Bullets[0] = {512, 320, 0, 0, enemy};
  Bullets[1] = {512, 320, 0, -3, enemy};
  BulletCount = 2;
  GameStep();
  EXPECT_EQ(BulletCount, 0);
  EXPECT_EQ(Units[enemy].HitPoints, 14);
}

TEST_F(DefenseCombat, BulletsFlyEightPixelsAStepAndExplosionsFade) {
  const int32_t enemy = Enemy(8, 5);
  Bullets[0] = {100, 100, 180, 10, enemy};
  BulletCount = 1;
  GameStep();
  EXPECT_NEAR(Bullets[0].X, 108, 1e-3);
  EXPECT_NEAR(Bullets[0].Y, 100, 1e-3);
  // The last value is the steps left: with 3 the explosion outlives two steps and goes in the
  // third.
  Explosions[0] = {5, 5, 3};
  ExplosionCount = 1;
  Steps(2);
  EXPECT_EQ(ExplosionCount, 1);
  GameStep();
  EXPECT_EQ(ExplosionCount, 0);
}

// The timer is not set here, so it has run out by the first step. The Defender picks the P in
// column 8 and gets a new timer of 512 to 1535 steps.
TEST_F(DefenseCombat, ADefenderPatrolsToAPatrolPointWhenItsTimerRunsOut) {
  ASSERT_TRUE(LoadText({"##########", "#.......P#", "#........#", "##########"}).ok);
  const int32_t d = Put(ucRobot, 1, 2);
  Units[d].Qualification = 1;
  GameStep();
  EXPECT_EQ(Units[d].State, stMoving);
  EXPECT_EQ(Units[d].DestX, 8);
  EXPECT_GE(Units[d].PatrolTimer, 512);
  EXPECT_LE(Units[d].PatrolTimer, 1535);
}

}  // namespace
}  // namespace defense::testing
