// The computer player's rules, tick by tick.
#include "rules_fixture.h"
#include "uAI.h"
#include "uEconomy.h"
#include "uWorld.h"

using namespace game;

namespace {

using Lines = std::vector<std::string>;

// Covers the opening economy: a worker costs 3 wood, so eight orders take the 30 down to 6, one
// per tick. The eighth fills the last slot.
TEST_F(GameRules, ComputerQueuesAWorkerEachOfItsFirstEightTicksThenWaits) {
  TSide& c = Computer();
  for (int t = 1; t <= 8; ++t) {
    TickComputer();
    EXPECT_EQ(c.Wood, 30 - 3 * t);
    EXPECT_EQ(newLines(), Lines{"ai: Рабочий помещён в очередь в ячейку " + std::to_string(t)});
  }
  // The ninth order meets a full queue yet still costs 3 wood, 6 - 3 = 3. With 3 left, ticks 10 to
  // 99 order nothing and log nothing.
  TickComputer();
  EXPECT_EQ(c.Wood, 3);
  EXPECT_EQ(newLines(), Lines{"ai: Нет свободных ячеек для рабочего!"});
  for (int t = 10; t < 100; ++t) TickComputer();
  EXPECT_EQ(newLines(), Lines{});
  EXPECT_EQ(c.Wood, 3);
  // Ordered on tick 1 and ready on tick 100, so tick 1 already counts as one of the 100 production
  // steps.
  TickComputer(); // tick 100: the first worker is ready, and walks out at once
  EXPECT_EQ(newLines(), Lines{"ai: Рабочий готов"});
  EXPECT_EQ(c.Workers, 1);
  EXPECT_NE(World.Workers[kComputer][1].Job, kIdle);
}

// With 99 food the ratio is 2.0 and the 4 food gatherers tie with 2 * 2.0 = 4, which sends the
// worker to food. At 100 food the ratio falls to 1.0, the limit to 2, and the next worker goes to
// wood.
TEST_F(GameRules, ComputerMeasuresNewWorkersAgainstTwiceTheWoodGatherersWhenHungry) {
  TSide& c = Computer();
  c.Food = 99;
  c.Wood = 0;
  c.FoodGatherers = 4;
  c.WoodGatherers = 2;
  placeWorker(kComputer, 1, 100, 162);
  TickComputer();
  EXPECT_EQ(c.GatherRatio, 2.0);
  EXPECT_EQ(World.Workers[kComputer][1].Job, kJobFood);
  c.Food = 100;
  placeWorker(kComputer, 2, 100, 162);
  TickComputer();
  EXPECT_EQ(c.GatherRatio, 1.0);
  EXPECT_EQ(World.Workers[kComputer][2].Job, kJobWood);
}

TEST_F(GameRules, ComputerBuildsBarracksOnlyWhileItHasNoneAndSoldiersWithFreeSlots) {
  TSide& c = Computer();
  c.Workers = 20;
  c.Population = 60;
  c.Wood = 600;
  TickComputer();
  EXPECT_EQ(c.Wood, 350);
  EXPECT_EQ(c.Population, 50);
  EXPECT_EQ(c.Queue[1], kBarracksItem);
  TickComputer(); // still none finished: pays again while the rule holds
  EXPECT_EQ(c.Queue[2], kBarracksItem);
  EXPECT_EQ(c.Wood, 100);
  newLines();
  SetupWorld();
  c.Workers = 20;
  c.Population = 40;
  c.Wood = 600;
  c.Barracks = 1;
  // Seven entries leave slot 8 as the single free one, so the first soldier order fits and the
  // second finds the queue full.
  for (int s = 1; s <= 7; ++s) c.Queue[s] = kWorkerItem;
  TickComputer();
  EXPECT_EQ(c.Queue[8], kSoldierItem);
  EXPECT_EQ(c.Wood, 590);
  TickComputer(); // queue full: a line and nothing spent
  EXPECT_EQ(c.Wood, 590);
  const Lines expected = {"ai: Воин помещён в очередь в ячейку 8", "ai: Нет свободных ячеек для воина!"};
  EXPECT_EQ(newLines(), expected);
  EXPECT_EQ(c.Burrows, 0);
  EXPECT_EQ(c.PopCap, 40);
}

TEST_F(GameRules, ComputerRaidsWithMoreThanFiveSoldiersThenPauses) {
  TSide& c = Computer();
  // No wood means no orders, so the log holds just the raid's lines.
  c.Wood = 0;
  for (int k = 1; k <= 6; ++k) World.Soldiers[kComputer][k].Exists = 1;
  c.Soldiers = 6;
  // The player's single worker sits in slot 3, which is why each raider's Target must be 3.
  placeWorker(kPlayer, 3, 600, 600);
  TickComputer();
  EXPECT_EQ(World.RaidActive, 1);
  const Lines lines = newLines();
  ASSERT_EQ(lines.size(), 6u);
  for (const std::string& l : lines) EXPECT_EQ(l, "ai: Солдат послан атаковать рабочих!");
  for (int k = 1; k <= 6; ++k) {
    const TSoldier& s = World.Soldiers[kComputer][k];
    EXPECT_TRUE(s.OnMap);
    EXPECT_EQ(s.Order, kAttackWorkers);
    EXPECT_EQ(s.Target, 3);
  }
  // The pause: 751 ticks later another raid may start.
  World.Soldiers[kComputer][7].Exists = 1;
  for (int t = 0; t < 750; ++t) TickComputer();
  EXPECT_EQ(World.RaidActive, 1);
  // RaidActive reads 1 both before and after the restart, so soldier 7 stepping onto the map is
  // what shows that a new raid began.
  EXPECT_FALSE(World.Soldiers[kComputer][7].OnMap);
  TickComputer();
  EXPECT_EQ(World.RaidActive, 1); // it ran out, and a new raid sent soldier 7 at once
  EXPECT_TRUE(World.Soldiers[kComputer][7].OnMap);
}

TEST_F(GameRules, ComputerGrowsEvery121TicksAndStarvesEvery601) {
  TSide& c = Computer();
  c.Wood = 0;
  for (int t = 0; t < 121; ++t) TickComputer();
  EXPECT_EQ(c.Population, 21);
  EXPECT_EQ(c.Food, 93);
  placeWorker(kComputer, 4, 100, 120);
  World.Workers[kComputer][4].Job = kReturnHome;
  World.Workers[kComputer][4].Target = 1;
  c.Food = 0;
  // Presetting the timer to 600 makes the next tick the 601st without running the others.
  c.HungerTimer = 600;
  TickComputer();
  EXPECT_EQ(World.Workers[kComputer][4].HP, 6);
  // First read of the log in this test, so it also shows that the 121 growth ticks wrote nothing.
  EXPECT_EQ(newLines(), Lines{"AI : У рабочего 4 осталось 6 HP"});
}

} // namespace
