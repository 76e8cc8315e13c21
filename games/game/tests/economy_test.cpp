// Growth, the population limit, the production queue, its costs and the enabling of the
// panel's commands.
#include "rules_fixture.h"
#include "uEconomy.h"
#include "uEnd.h"
#include "uPanel.h"
#include "uWorld.h"

using namespace game;

namespace {

using Lines = std::vector<std::string>;

// The second argument is the current limit. Passing 40, which is not among the expected values,
// shows that for 0 to 4 burrows the result comes from the burrow count alone.
TEST_F(GameRules, PopulationLimitByBurrows) {
  const uint16_t expected[] = {50, 70, 85, 95, 100};
  for (uint8_t b = 0; b <= 4; ++b) EXPECT_EQ(PopCapFor(b, 40), expected[b]) << int(b);
  EXPECT_EQ(PopCapFor(5, 100), 100);
  EXPECT_EQ(PopCapFor(9, 77), 77); // beyond the table the limit stays
}

// The wait is 301 - 50 * burrows and the cost 7 - burrows, so 3 burrows give 151 ticks and leave
// 500 - 4 = 496 food. The row with 255, the largest count the type holds, checks that neither
// value goes below its floor of 1 tick and 0 food.
TEST_F(GameRules, GrowthIntervalAndFoodCostByBurrows) {
  struct Case {
    uint8_t burrows;
    int ticks;      // until the first person is born
    uint16_t cost;
  };
  // Each burrow shortens the wait by 50 ticks and takes a food off the cost: from six on a
  // person is born every tick, from seven on for nothing, and a birth never adds food.
  const Case cases[] = {{0, 301, 7}, {1, 251, 6}, {2, 201, 5}, {3, 151, 4}, {4, 101, 3}, {5, 51, 2},
                        {6, 1, 1},   {7, 1, 0},   {8, 1, 0},   {12, 1, 0},  {255, 1, 0}};
  for (const Case& c : cases) {
    SetupWorld();
    TSide& p = Player();
    p.Burrows = c.burrows;
    p.Wood = 1000; // no defeat without workers
    p.Food = 500;
    int ticks = 0;
    // The bound of 1000 ticks ends the loop when nobody is born, so a broken rule fails the checks
    // below instead of hanging the test.
    while (p.Population == 20 && ticks < 1000) {
      TickPlayer();
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks) << int(c.burrows);
    EXPECT_EQ(p.Food, 500 - c.cost) << int(c.burrows);
    EXPECT_EQ(p.GrowthTimer, 0) << int(c.burrows);
  }
}

// The side starts with 20 people and eight burrows give a birth every tick, so 79 ticks bring it
// to 99, one short of the limit. Food stays at 10 because these births cost nothing.
TEST_F(GameRules, ManyBurrowsGrowEveryTickUpToTheLimit) {
  TSide& p = Player();
  p.Wood = 1000;
  p.Burrows = 8;
  p.PopCap = 100; // reached with the fourth burrow; more keep it
  p.Food = 10;
  tickPlayer(79);
  EXPECT_EQ(p.Population, 99);
  // Only the first of these 50 ticks can add a person; the others find the limit reached.
  tickPlayer(50);
  EXPECT_EQ(p.PopCap, 100);
  EXPECT_EQ(p.Population, 100);
  EXPECT_EQ(p.Food, 10);
}

// Four burrows make a birth due after 101 ticks at a cost of 3 food. Each half runs exactly that
// long with one condition missing: first room under the limit, then food.
TEST_F(GameRules, GrowthStopsAtTheLimitAndWithoutFood) {
  TSide& p = Player();
  p.Wood = 1000;
  p.Burrows = 4;
  p.Population = 100;
  p.Food = 50;
  tickPlayer(101);
  EXPECT_EQ(p.Population, 100);
  EXPECT_EQ(p.Food, 50);
  p.Population = 60;
  p.Food = 2; // less than the 3 it costs
  tickPlayer(101);
  EXPECT_EQ(p.Population, 60);
  // The timer ends at 0 although nobody was born, so the next birth is a full wait away.
  EXPECT_EQ(p.GrowthTimer, 0);
}

// Eight workers at 3 wood each take the starting 30 down to 6, and the refused ninth is paid for
// too, leaving 3. The side then has no worker and too little wood for the worker command, which
// needs more than 3. The eight workers in the queue do not prevent the defeat.
TEST_F(GameRules, NineWorkersFillTheQueueAndTheNinthEndsInDefeat) {
  for (int i = 0; i < 8; ++i) QueueItem(kWorkerItem);
  Lines lines = newLines();
  ASSERT_EQ(lines.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i], "pl: Рабочий помещён в очередь в ячейку " + std::to_string(i + 1));
  EXPECT_EQ(Player().Wood, 6);
  QueueItem(kWorkerItem);
  EXPECT_EQ(newLines(), Lines{"pl: Нет свободных ячеек для рабочего!"});
  EXPECT_EQ(Player().Wood, 3);
  // Queueing does not judge the match; the defeat is found by the next tick.
  EXPECT_FALSE(World.MatchOver);
  TickPlayer();
  EXPECT_EQ(World.Ending, uint8_t(MatchEnd::kPlayerOutOfWorkers));
  const Lines defeat = {kRule, "-П-О-Р-А-Ж-Е-Н-И-Е-!-", kRule};
  EXPECT_EQ(newLines(), defeat);
  TickPlayer(); // the test runs again, the result is written once
  EXPECT_EQ(newLines(), Lines{});
}

// Wood and population are set far above any price so that two orders of each item can be paid. The
// expected texts must match the log letter for letter, including the barracks refusal, which has
// no exclamation mark.
TEST_F(GameRules, QueueCommandsPayAndLogByItem) {
  struct Case {
    int code;
    uint16_t wood, people;
    const char* queued;
    const char* full;
  };
  const Case cases[] = {
      {kWorkerItem, 3, 0, "pl: Рабочий помещён в очередь в ячейку ", "pl: Нет свободных ячеек для рабочего!"},
      {kSoldierItem, 10, 0, "pl: Воин помещён в очередь в ячейку ", "pl: Нет свободных ячеек для воина!"},
      {kBurrowItem, 150, 5, "pl: Нора помещёна в очередь в ячейку ", "pl: Нет свободных ячеек для норы!"},
      {kBarracksItem, 250, 10, "pl: Казарма помещёна в очередь в ячейку ", "pl: Нет свободных ячеек для казармы"},
  };
  for (const Case& c : cases) {
    SetupWorld();
    newLines();
    TSide& p = Player();
    p.Wood = 5000;
    p.Population = 200;
    // With cell 1 taken, the new item has to land in cell 2, as the log line reports.
    p.Queue[1] = kSoldierItem;
    QueueItem(c.code);
    EXPECT_EQ(p.Wood, 5000 - c.wood);
    EXPECT_EQ(p.Population, 200 - c.people);
    EXPECT_EQ(p.Queue[2], c.code);
    EXPECT_EQ(newLines(), Lines{c.queued + std::string("2")});
    for (int s = 1; s <= 8; ++s) p.Queue[s] = kWorkerItem;
    QueueItem(c.code); // paid all the same
    EXPECT_EQ(p.Wood, 5000 - 2 * c.wood);
    EXPECT_EQ(newLines(), Lines{c.full});
  }
}

// One call of Produce is one tick of work. Nothing is logged until the last tick, which finishes
// the item, resets the progress and moves every cell down by one: the soldier in cell 8 goes to 7,
// and 8 becomes empty.
TEST_F(GameRules, ProductionTakesTheItemsDurationAndShiftsTheQueue) {
  struct Case {
    int code;
    int duration;
    const char* ready;
  };
  const Case cases[] = {{kWorkerItem, 100, "pl: Рабочий готов"},
                        {kSoldierItem, 200, "pl: Солдат готов"},
                        {kBurrowItem, 1000, "pl: Нора готова"},
                        {kBarracksItem, 2000, "pl: Казарма готова"}};
  for (const Case& c : cases) {
    SetupWorld();
    newLines();
    TSide& p = Player();
    p.Queue[1] = static_cast<uint8_t>(c.code);
    p.Queue[2] = kWorkerItem;
    p.Queue[8] = kSoldierItem;
    for (int t = 1; t < c.duration; ++t) Produce(kPlayer);
    EXPECT_EQ(p.Progress, c.duration - 1);
    EXPECT_EQ(newLines(), Lines{});
    Produce(kPlayer);
    EXPECT_EQ(newLines(), Lines{c.ready});
    EXPECT_EQ(p.Progress, 0);
    EXPECT_EQ(p.Queue[1], kWorkerItem);
    EXPECT_EQ(p.Queue[7], kSoldierItem);
    EXPECT_EQ(p.Queue[8], kNone);
  }
  // What each item leaves behind.
  EXPECT_EQ(Player().Barracks, 1);
  // SetupWorld ran for each case, so both counts come from the last one alone: a barracks also
  // counts as a building.
  EXPECT_EQ(Player().Buildings, 1);
}

// A slot is free when Alive is 0, whatever its other fields hold. Slot 1 is taken, so the worker
// goes to slot 2, where Job, HP and position are set anew and Target keeps its 5.
TEST_F(GameRules, AFinishedWorkerComesOutOfTheBaseIntoTheFirstFreeSlot) {
  World.Workers[kPlayer][1].Alive = 1;
  World.Workers[kPlayer][2].HP = -3;     // an old dead worker's slot is reused
  World.Workers[kPlayer][2].Target = 5;  // and keeps what is not reset
  Player().Queue[1] = kWorkerItem;
  for (int t = 0; t < 100; ++t) Produce(kPlayer);
  const TWorker& w = World.Workers[kPlayer][2];
  EXPECT_TRUE(w.Alive);
  EXPECT_EQ(w.Job, kIdle);
  EXPECT_EQ(w.HP, 10);
  EXPECT_EQ(w.Target, 5);
  EXPECT_EQ(w.Sprite.X, 668);
  EXPECT_EQ(w.Sprite.Y, 730);
  // Slot 1 was marked alive by hand without being counted, so the 1 is the finished worker.
  EXPECT_EQ(Player().Workers, 1);
}

// The 300 ticks cover 100 for the worker and 200 for the soldier. The worker still leaves the
// queue when it finds no slot, otherwise the soldier behind it would never be finished.
TEST_F(GameRules, AUnitWithNoFreeSlotIsDroppedAndNotCounted) {
  for (int k = 1; k <= kSlots; ++k) {
    World.Workers[kPlayer][k].Alive = 1;
    World.Soldiers[kPlayer][k].Exists = 1;
  }
  Player().Workers = 100;
  Player().Soldiers = 100;
  Player().Queue[1] = kWorkerItem;
  Player().Queue[2] = kSoldierItem;
  for (int t = 0; t < 300; ++t) Produce(kPlayer);
  EXPECT_EQ(Player().Workers, 100);
  EXPECT_EQ(Player().Soldiers, 100);
  const Lines expected = {"pl: Рабочий готов", "pl: Рабочему нет места: заняты все 100 мест", "pl: Солдат готов",
                          "pl: Солдату нет места: заняты все 100 мест"};
  EXPECT_EQ(newLines(), expected);
}

// Free people are the population less workers and soldiers: the burrow row has 20 - 15 = 5, just
// what a burrow takes. The worker and soldier commands need more wood than their price, so 3 and
// 10 are not enough, while a burrow is enabled at exactly 150. Four buildings disable further
// building, and the soldier orders depend on having soldiers, not on wood.
TEST_F(GameRules, CommandsAreEnabledByPeopleWoodAndBuildings) {
  struct Case {
    const char* what;
    uint16_t wood, population, workers, soldiers;
    uint8_t buildings, barracks;
    std::vector<int> enabled; // of buttons 0..4 and 8..14
  };
  const std::vector<int> soldierOrders = {9, 10, 11, 12, 13, 14};
  const Case cases[] = {
      {"start", 30, 20, 0, 0, 0, 0, {kBtnWorker}},
      {"three wood", 3, 20, 1, 0, 0, 0, {}},
      {"no people free", 500, 20, 20, 0, 0, 0, {}},
      {"burrow", 150, 20, 15, 0, 0, 0, {kBtnWorker, kBtnBurrow}},
      {"forge and barracks", 250, 30, 20, 0, 0, 0, {kBtnBarracks, kBtnBurrow, kBtnForge, kBtnWorker}},
      {"temple", 300, 40, 25, 0, 0, 0, {kBtnBarracks, kBtnBurrow, kBtnTemple, kBtnForge, kBtnWorker}},
      {"four buildings", 1000, 60, 10, 0, 4, 0, {kBtnWorker}},
      {"soldier", 11, 20, 1, 0, 1, 1, {kBtnWorker, kBtnSoldier}},
      {"ten wood, no soldier", 10, 20, 1, 0, 1, 1, {kBtnWorker}},
      {"soldiers", 2, 20, 1, 2, 1, 1, soldierOrders},
  };
  for (const Case& c : cases) {
    SetupWorld();
    TSide& p = Player();
    p.Wood = c.wood;
    p.Population = c.population;
    p.Workers = c.workers;
    p.Soldiers = c.soldiers;
    p.Buildings = c.buildings;
    p.Barracks = c.barracks;
    TickPlayer();
    for (int b : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14}) {
      const bool want = std::find(c.enabled.begin(), c.enabled.end(), b) != c.enabled.end();
      EXPECT_EQ(bool(Buttons[b].Enabled), want) << c.what << ", button " << b;
    }
    // These three buttons stay enabled in every case, so they are checked apart from the table.
    for (int b : {5, 6, 7}) EXPECT_TRUE(Buttons[b].Enabled) << c.what;
  }
}

// Workers are fed in slot order. The single food goes to worker 3, and worker 9 goes without and
// drops from 10 to 6 HP.
TEST_F(GameRules, HungerFeedsEveryWorkerOrTakesFourHp) {
  placeWorker(kPlayer, 3, 668, 700);
  placeWorker(kPlayer, 9, 668, 700);
  TSide& p = Player();
  p.Food = 1;
  // Growth starts its wait afresh, so no birth takes the food in the same tick.
  p.GrowthTimer = 0;
  // At this value the meal falls due on the very next tick.
  p.HungerTimer = 1500;
  World.Workers[kPlayer][3].Job = kReturnHome; // stays at home, nothing else happens
  World.Workers[kPlayer][9].Job = kReturnHome;
  World.Workers[kPlayer][3].Target = 1;
  World.Workers[kPlayer][9].Target = 1;
  TickPlayer();
  EXPECT_EQ(p.Food, 0);
  EXPECT_EQ(World.Workers[kPlayer][3].HP, 10);
  EXPECT_EQ(World.Workers[kPlayer][9].HP, 6);
  EXPECT_EQ(newLines(), Lines{"У рабочего 9 осталось 6 HP"});
  EXPECT_EQ(p.HungerTimer, 0);
}

} // namespace
