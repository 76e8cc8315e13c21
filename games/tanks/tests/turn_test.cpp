/*
 * Drives the turn clock and the order rules without a window. Each test places tanks by hand or
 * starts a level, gives orders, and advances the rules tick by tick. What the rules report outward
 * is read back from the recorder, the rest from the shared game state. Tests that depend on chance
 * seed the generator first, so the draws can be predicted.
 */
#include "rules_fixture.h"

namespace tanks::test {
namespace {

class TankTurns : public TankRules {
 protected:
  void SetUp() override {
    TankRules::SetUp();
    GameState = 2;
    LevelNo = 1;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) TickRules(1);
  }
};

TEST_F(TankTurns, ButtonsComeBack33TicksAfterTheOrder) {
  Tank(1, 2, 16);
  Tank(9, 15, 1);
  Ticks(5);
  GiveOrder(Order::TurnL);
  ASSERT_EQ(rec.enables, std::vector<bool>{false});
  EXPECT_EQ(LastOrderTick, 5);
  // The order came at tick 5, so the buttons return when the count equals 5 + 33 = 38. These 32
  // ticks reach only 37.
  Ticks(32);
  EXPECT_EQ(rec.enables.size(), 1u);
  Ticks(1);
  EXPECT_EQ(rec.enables, (std::vector<bool>{false, true}));
  Ticks(100);
  EXPECT_EQ(rec.enables.size(), 2u);
}

TEST_F(TankTurns, ARoundWonInMidTurnIsShownAtTheTurnEnd) {
  Tank(1, 2, 16);
  Robot* enemy = Tank(9, 15, 1);
  GiveOrder(Order::TurnL);
  Ticks(10);
  enemy->HP = 0;
  Ticks(1);  // dies in this tick's move; counted on the next
  EXPECT_FALSE(RoundWon);
  Ticks(1);
  EXPECT_TRUE(RoundWon);
  EXPECT_EQ(GameState, 2);
  // The order was given at tick 0 and 12 ticks have run. Twenty more make 32, and the next one is
  // the turn end at 33.
  Ticks(20);
  EXPECT_EQ(rec.levelScreens, 0);
  Ticks(1);
  EXPECT_EQ(rec.levelScreens, 1);
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(LevelNo, 2);
  EXPECT_TRUE(Sprites().Actors().empty());
}

TEST_F(TankTurns, ARoundEndedAfterTheTurnWaitsForTheNextOrder) {
  Robot* mine = Tank(1, 2, 16);
  Tank(9, 15, 1);
  GiveOrder(Order::TurnL);
  // Goes past the turn end at tick 33. The clock is compared for equality, so the loss found later
  // has no turn end to be shown at until another order restarts it.
  Ticks(40);
  mine->HP = 0;
  Ticks(200);
  EXPECT_TRUE(RoundLost);
  EXPECT_EQ(GameState, 2);
  GiveOrder(Order::Up);
  Ticks(33);
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(LevelNo, 1);  // the same level again
}

TEST_F(TankTurns, BothFlagsGoOnToTheNextLevel) {
  Robot* mine = Tank(1, 2, 16);
  Robot* enemy = Tank(9, 15, 1);
  GiveOrder(Order::TurnL);
  mine->HP = 0;
  Ticks(2);
  EXPECT_TRUE(RoundLost);
  enemy->HP = 0;
  Ticks(2);
  EXPECT_TRUE(RoundWon);
  // 2 + 2 + 29 ticks reach the turn end at 33 with both flags set. The win raises LevelNo to 2,
  // and the loss then shows the screen again without changing it.
  Ticks(29);
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(LevelNo, 2);
}

TEST_F(TankTurns, OnlyThePlayersTanksDrawTheObeyChance) {
  // Computer tanks that aim at nobody and are safe: the computer wanders and draws one number.
  std::vector<Robot*> mine;
  // Player tanks stand in the odd columns 1 to 15 and the computer's in columns 2 and 4, so no
  // computer tank has one in line.
  for (int c = 1; c <= 8; ++c) mine.push_back(Tank(1, 2 * c - 1, 12));
  Tank(9, 2, 1);
  Tank(10, 4, 1);
  Randomize(777);
  std::vector<bool> expectObey;
  for (size_t i = 0; i < mine.size(); ++i) expectObey.push_back(Random() < ObeyChance);
  const int wanderDraw = Random(6);
  const double next = Random();

  Randomize(777);
  GiveOrder(Order::TurnR);
  for (size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i]->Heading == 64, expectObey[i]) << "tank " << i;
  // Equal only if the order used exactly nine numbers: eight obey draws, then one for the
  // wandering. One draw more or less would shift the sequence.
  EXPECT_EQ(Random(), next);
  (void)wanderDraw;
}

TEST_F(TankTurns, AnOrderNoTankHearsStillGivesTheComputerItsTurn) {
  Robot* enemy = Tank(9, 8, 1);
  Tank(1, 8, 16);
  // Find a seed whose first draw is not obeyed.
  uint32_t seed = 1;
  for (;; ++seed) {
    Randomize(seed);
    if (Random() >= ObeyChance) break;
  }
  Randomize(seed);
  GiveOrder(Order::Up);
  EXPECT_EQ(LiveTank(2)->TargetRow, 16);
  EXPECT_EQ(rec.enables, std::vector<bool>{false});
  // The computer tank faces the player tank down the column and fires.
  EXPECT_EQ(Sprites().Count(ActorKind::Shell), 1);
  (void)enemy;
}

TEST_F(TankTurns, ObeyingTanksFireShellsOfTheirKind) {
  Robot* heavy = Tank(2, 3, 16);
  // Heading 64 looks along the empty row 1, so the computer does not fire and the one shell
  // counted is the heavy tank's.
  Tank(9, 10, 1, 64);
  for (uint32_t seed = 1;; ++seed) {
    Randomize(seed);
    if (Random() < ObeyChance) {
      Randomize(seed);
      break;
    }
  }
  GiveOrder(Order::Fire);
  ASSERT_EQ(Sprites().Count(ActorKind::Shell), 1);
  for (const auto& a : Sprites().Actors())
    if (a->What() == ActorKind::Shell) {
      EXPECT_EQ(static_cast<Bullet*>(a.get())->Kind, 2);
      EXPECT_EQ(static_cast<Bullet*>(a.get())->ShooterId, heavy->Id);
    }
}

TEST_F(TankTurns, RoundMessagesAreFlagsUntilTheNextLevelStart) {
  StartLevel(1);
  EXPECT_EQ(LiveCount, 10);
  for (int i = 1; i <= LiveCount; ++i)
    if (LiveTank(i)->Kind > 7) LiveTank(i)->HP = 0;
  Ticks(2);
  EXPECT_TRUE(RoundWon);
  EXPECT_EQ(SideCount[1], 0);
  StartLevel(2);
  EXPECT_FALSE(RoundWon);
}

}  // namespace
}  // namespace tanks::test
