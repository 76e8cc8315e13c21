// The map: sending idle workers out, a gathering trip, exhausted deposits, combat and the
// bases falling.
#include "rules_fixture.h"
#include "uEnd.h"
#include "uAI.h"
#include "uEconomy.h"
#include "uWorld.h"

#include <set>

using namespace game;

namespace {

using Lines = std::vector<std::string>;

TEST_F(GameRules, SetupPlacesDepositsAroundTheirSpotsAndTheBases) {
  // Deposits are numbered from 1, so spots[0] is a filler and spots[i] belongs to deposit i.
  const float spots[7][2] = {{0, 0}, {450, 250}, {400, 600}, {384, 384}, {150, 350}, {650, 350}, {100, 600}};
  for (int i = 1; i <= 6; ++i) {
    const TDeposit& d = World.Deposits[i];
    EXPECT_TRUE(d.Alive);
    EXPECT_EQ(d.Kind, i <= 3 ? kFood : kWood);
    // Each deposit lies within 50 of its spot, upper edge excluded: deposit 1 has X in [400, 500)
    // and Y in [200, 300).
    EXPECT_GE(d.Sprite.X, spots[i][0] - 50);
    EXPECT_LT(d.Sprite.X, spots[i][0] + 50);
    EXPECT_GE(d.Sprite.Y, spots[i][1] - 50);
    EXPECT_LT(d.Sprite.Y, spots[i][1] + 50);
    if (i <= 3) EXPECT_TRUE(d.Amount >= 800 && d.Amount < 1300);
    else EXPECT_TRUE(d.Amount >= 500 && d.Amount < 800);
  }
  EXPECT_EQ(World.Bases[kComputer].EntryY, 162);
  EXPECT_EQ(World.Bases[kPlayer].EntryX, 668);
  EXPECT_EQ(World.Bases[kPlayer].HP, 500);
  EXPECT_EQ(World.Workers[kComputer][100].Sprite.X, 200);
  EXPECT_EQ(World.Soldiers[kComputer][7].Owner, kComputer);
}

TEST_F(GameRules, IdleWorkersFollowTheGatheringRatio) {
  struct Case {
    double ratio;
    uint16_t food, wood;
    uint8_t job;
  };
  // AssignIdleWorker picks wood only when the food gatherers exceed trunc(wood gatherers * ratio).
  // At ratio 0.5 with 3 on wood the limit is trunc(1.5) = 1, so 1 on food still gives food and 2
  // give wood.
  const Case cases[] = {
      {2.0, 4, 2, kJobFood}, {2.0, 5, 2, kJobWood}, {1.0, 0, 0, kJobFood}, {1.0, 3, 3, kJobFood},
      {1.0, 4, 3, kJobWood}, {0.5, 1, 3, kJobFood}, {0.5, 2, 3, kJobWood}, {2.0, 1, 0, kJobWood},
  };
  for (const Case& c : cases) {
    TSide& p = Player();
    p.GatherRatio = c.ratio;
    p.FoodGatherers = c.food;
    p.WoodGatherers = c.wood;
    TWorker& w = placeWorker(kPlayer, 1, 668, 730);
    AssignIdleWorker(kPlayer, 1);
    EXPECT_EQ(w.Job, c.job) << c.ratio << " " << c.food << " " << c.wood;
    // The chosen job's counter has to rise with the assignment, since the next idle worker is
    // weighed against it.
    EXPECT_EQ(c.job == kJobFood ? p.FoodGatherers : p.WoodGatherers, (c.job == kJobFood ? c.food : c.wood) + 1);
    // The nearest deposit of its kind.
    const uint16_t nearest = FindNearest(kPlayer, 668, 730, c.job == kJobFood ? kFindFood : kFindWood);
    EXPECT_EQ(w.Target, nearest);
    EXPECT_EQ(World.Deposits[nearest].Kind, c.job == kJobFood ? kFood : kWood);
  }
}

TEST_F(GameRules, WithoutDepositsOfAKindWorkersTakeTheOtherOrGoHome) {
  // With deposits 1 to 3 gone the worker gets wood, whichever job the ratio puts first.
  for (int i = 1; i <= 3; ++i) World.Deposits[i].Alive = 0;
  TWorker& w = placeWorker(kPlayer, 1, 668, 730);
  AssignIdleWorker(kPlayer, 1);
  EXPECT_EQ(w.Job, kJobWood);
  for (int i = 4; i <= 6; ++i) World.Deposits[i].Alive = 0;
  w.Job = kIdle;
  AssignIdleWorker(kPlayer, 1);
  EXPECT_EQ(w.Job, kReturnHome);
  // Target 0 means none, as deposits count from 1.
  EXPECT_EQ(w.Target, 0);
}

// UpdateWorker is called directly instead of a whole player tick, so hunger and growth leave the
// food alone and only the delivered load changes it.
TEST_F(GameRules, AGatheringTripTakesOneUnitAndBringsThreeHome) {
  TSide& p = Player();
  TWorker& w = placeWorker(kPlayer, 1, 668, 730);
  AssignIdleWorker(kPlayer, 1);
  ASSERT_EQ(w.Job, kJobFood);
  TDeposit& d = World.Deposits[w.Target];
  const uint16_t amount = d.Amount;
  int ticks = 0;
  // The limit stops the loop if the worker never loads; the checks below then fail.
  while (w.Job != kReturnHome && ticks < 5000) {
    UpdateWorker(kPlayer, 1);
    ++ticks;
  }
  EXPECT_EQ(d.Amount, amount - 1);
  EXPECT_TRUE(w.Carrying);
  EXPECT_EQ(w.LoadKind, kJobFood);
  EXPECT_TRUE(InsideBox(w.Sprite, d.Sprite));
  const uint16_t food = p.Food;
  // ticks runs on from the first loop, so 10000 bounds the whole trip and not just the way back.
  while (w.Job == kReturnHome && ticks < 10000) {
    UpdateWorker(kPlayer, 1);
    ++ticks;
  }
  EXPECT_EQ(p.Food, food + 3);
  EXPECT_FALSE(w.Carrying);
  EXPECT_EQ(w.Job, kJobFood); // and off again
  EXPECT_EQ(d.Amount, amount - 1);
}

TEST_F(GameRules, AnExhaustedDepositSendsItsWorkersIntoTheCaveForGood) {
  TSide& p = Player();
  p.Wood = 50;
  // Two workers of the same field, which has one unit left; the counters were just reset.
  TDeposit& d = World.Deposits[3];
  d.Amount = 1;
  for (int k : {1, 2}) {
    // Both already stand on the field, so one update each is enough to load.
    TWorker& w = placeWorker(kPlayer, k, d.Sprite.X, d.Sprite.Y);
    w.Job = kJobFood;
    w.Target = 3;
  }
  UpdateWorker(kPlayer, 1);
  EXPECT_FALSE(d.Alive);
  EXPECT_EQ(d.Amount, 0);
  UpdateWorker(kPlayer, 2); // still takes a load there, and the amount does not wrap
  EXPECT_EQ(d.Amount, 0);
  EXPECT_TRUE(World.Workers[kPlayer][2].Carrying);
  // The field lies exactly at this point and would be the nearest if dead deposits were not passed
  // over.
  EXPECT_EQ(FindNearest(kPlayer, d.Sprite.X, d.Sprite.Y, kFindFood) == 3, false);
  for (int t = 0; t < 3000; ++t) {
    UpdateWorker(kPlayer, 1);
    UpdateWorker(kPlayer, 2);
  }
  EXPECT_FALSE(World.Workers[kPlayer][1].Alive);
  EXPECT_FALSE(World.Workers[kPlayer][2].Alive);
  // Two loads of 3 food come in, and the two departing workers together add 4 wood.
  EXPECT_EQ(p.Food, 100 + 6);
  EXPECT_EQ(p.Wood, 50 + 4);
  EXPECT_EQ(p.Workers, 0);
  EXPECT_EQ(p.Population, 20);
  EXPECT_EQ(p.FoodGatherers, 0); // not below zero
}

TEST_F(GameRules, AStarvedWorkerDiesAndLeavesTheCounters) {
  TSide& p = Player();
  p.WoodGatherers = 1;
  TWorker& w = placeWorker(kPlayer, 4, 300, 300);
  w.Job = kReturnHome;
  // On the way home the job names no kind, so LoadKind ties this worker to the wood counter.
  w.LoadKind = kJobWood;
  // Feed only lowers HP; the death and its bookkeeping belong to the worker's next update.
  w.HP = 0;
  UpdateWorker(kPlayer, 4);
  EXPECT_FALSE(w.Alive);
  EXPECT_EQ(p.Workers, 0);
  EXPECT_EQ(p.Population, 19);
  EXPECT_EQ(p.WoodGatherers, 0);
}

TEST_F(GameRules, MovementStepsEachAxisByOne) {
  TSprite s;
  s.X = 10;
  s.Y = 10;
  // The axes move independently: X rises towards 20 while Y falls towards 5, which makes a
  // diagonal step.
  MoveTowards(s, 20, 5);
  EXPECT_EQ(s.X, 11);
  EXPECT_EQ(s.Y, 9);
  MoveTowards(s, 11, 9);
  EXPECT_EQ(s.X, 11);
  EXPECT_EQ(s.Y, 9);
}

TEST_F(GameRules, ASoldierStrikesAtMostEvery51TicksForOneToThree) {
  TWorker& victim = placeWorker(kComputer, 2, 300, 300);
  // Enough for the whole run: 2000 ticks hold 39 strikes of at most 3, so no more than 117 HP are
  // lost.
  victim.HP = 1000;
  victim.Job = kIdle;
  TSoldier& s = placeSoldier(kPlayer, 1, 300, 300, kAttackWorkers, 2);
  s.Cooldown = 0;
  std::vector<int> strikes;
  std::set<int> damages;
  int hp = victim.HP;
  for (int t = 1; t <= 2000; ++t) {
    UpdateSoldier(kPlayer, 1);
    if (victim.HP != hp) {
      strikes.push_back(t);
      damages.insert(hp - victim.HP);
      hp = victim.HP;
    }
  }
  ASSERT_GE(strikes.size(), 2u);
  EXPECT_EQ(strikes[0], 51);
  for (size_t i = 1; i < strikes.size(); ++i) EXPECT_EQ(strikes[i] - strikes[i - 1], 51);
  // The damage varies from blow to blow, and all three values must turn up among the 39 strikes.
  EXPECT_EQ(damages, (std::set<int>{1, 2, 3}));
  const Lines lines = newLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "pl : Солдат атакует рабочего 2");
  // rfind at position 0 tests for a prefix; the damage that follows varies.
  EXPECT_EQ(lines[1].rfind("pl : Солдат атакует рабочего 2 и наносит ", 0), 0u);
  EXPECT_NE(lines[1].find(" повреждений."), std::string::npos);
}

TEST_F(GameRules, AKilledTargetIsReplacedByTheNearestOrTheSoldierReturns) {
  TWorker& victim = placeWorker(kComputer, 2, 300, 300);
  victim.HP = 1;
  TSoldier& s = placeSoldier(kPlayer, 1, 300, 300, kAttackWorkers, 2);
  // A cooldown this high makes the blow due in this very update, and with 1 HP any damage is
  // fatal.
  s.Cooldown = 101;
  UpdateSoldier(kPlayer, 1);
  // The victim is only marked dead by its own update, so it is found again.
  EXPECT_EQ(s.Target, 2);
  // This update clears Alive, after which FindNearest has no worker left to offer.
  UpdateWorker(kComputer, 2);
  s.Cooldown = 101;
  // Back on the victim's spot, so that it is in reach wherever the updates moved either of them.
  s.Sprite.X = victim.Sprite.X;
  s.Sprite.Y = victim.Sprite.Y;
  UpdateSoldier(kPlayer, 1);
  EXPECT_EQ(s.Target, 0);
  EXPECT_EQ(s.Order, kReturn);
  for (int t = 0; t < 1000 && s.OnMap; ++t) UpdateSoldier(kPlayer, 1);
  EXPECT_FALSE(s.OnMap);
  EXPECT_EQ(s.Order, kInBarracks);
}

TEST_F(GameRules, SoldiersSentAgainstWorkersWhenThereAreNoneReturnAtOnce) {
  World.Soldiers[kPlayer][1].Exists = 1;
  World.Soldiers[kPlayer][3].Exists = 1;
  World.Soldiers[kPlayer][3].Order = kAttackBase; // out already: not sent again
  // Exists was set by hand, so the side's counter is brought in line with the two soldiers.
  Player().Soldiers = 2;
  SendSoldiers(kAttackWorkers);
  const TSoldier& s = World.Soldiers[kPlayer][1];
  // The soldier still appears at the entry with 10 HP; only its order becomes a return when no
  // target is found.
  EXPECT_TRUE(s.OnMap);
  EXPECT_EQ(s.Order, kReturn);
  EXPECT_EQ(s.HP, 10);
  EXPECT_EQ(s.Sprite.X, 668);
  EXPECT_EQ(s.Sprite.Y, 730);
  // One line means one soldier sent: slot 3 was passed over.
  EXPECT_EQ(newLines(), Lines{"pl: Солдат послан атаковать рабочих!"});
  placeWorker(kComputer, 5, 100, 200);
  World.Soldiers[kPlayer][1].Order = kInBarracks;
  SendSoldiers(kAttackWorkers);
  EXPECT_EQ(World.Soldiers[kPlayer][1].Order, kAttackWorkers);
  EXPECT_EQ(World.Soldiers[kPlayer][1].Target, 5);
  // Only soldiers with the named order are recalled, so the one attacking the base goes on.
  RecallSoldiers(kAttackWorkers);
  EXPECT_EQ(World.Soldiers[kPlayer][1].Order, kReturn);
  EXPECT_EQ(World.Soldiers[kPlayer][3].Order, kAttackBase);
}

TEST_F(GameRules, TheComputersBaseFallsAfterEnoughBlowsAndTheMatchIsWon) {
  TBase& base = World.Bases[kComputer];
  TSoldier& s = placeSoldier(kPlayer, 1, base.EntryX, base.EntryY, kAttackBase, 9);
  int blows = 0;
  for (int t = 0; t < 200000 && !World.MatchOver; ++t) {
    const int32_t hp = base.HP;
    UpdateSoldier(kPlayer, 1);
    if (base.HP != hp) ++blows;
  }
  EXPECT_EQ(World.Ending, uint8_t(MatchEnd::kComputerBaseFell));
  EXPECT_LE(base.HP, 0);
  // At 3 damage at most, 166 blows take 498 HP, so a base of 500 cannot fall before the 167th.
  EXPECT_GE(blows, 167);
  const Lines lines = newLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("pl : Солдат атакует базу 9 и наносит ", 0), 0u);
  const Lines end(lines.end() - 3, lines.end());
  EXPECT_EQ(end, (Lines{kRule, "-П-О-Б-Е-Д-А-!-!-!-!-", kRule}));
  // A blow on the player's base in the same tick writes no second result.
  TSoldier& enemy = placeSoldier(kComputer, 1, 668, 730, kAttackBase);
  enemy.Cooldown = 101;
  World.Bases[kPlayer].HP = 1;
  UpdateSoldier(kComputer, 1);
  EXPECT_LE(World.Bases[kPlayer].HP, 0);
  const Lines after = newLines();
  // newLines starts after the victory text, so a single line is the blow alone, with no defeat
  // written.
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].rfind("ai : Солдат атакует базу 0 и наносит ", 0), 0u);
  (void)s;
}

TEST_F(GameRules, ABlowOnTheComputersBaseCallsItsSoldiersOut) {
  for (int k : {2, 4}) World.Soldiers[kComputer][k].Exists = 1;
  // Defend picks a target only if a player's worker can be found; without this one both soldiers
  // would be turned back.
  placeWorker(kPlayer, 1, 600, 600);
  TBase& base = World.Bases[kComputer];
  TSoldier& s = placeSoldier(kPlayer, 2, base.EntryX, base.EntryY, kAttackBase);
  s.Cooldown = 101;
  UpdateSoldier(kPlayer, 2);
  const Lines lines = newLines();
  // One line for the blow and one for each of the two soldiers called out.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("pl : Солдат атакует базу", 0), 0u);
  EXPECT_EQ(lines[1], "ai: Солдат послан атаковать солдат!");
  for (int k : {2, 4}) {
    const TSoldier& d = World.Soldiers[kComputer][k];
    EXPECT_TRUE(d.OnMap);
    EXPECT_EQ(d.Order, kAttackSoldiers);
    // Slot 2 holds the only soldier the player has out, so both searches end there whatever point
    // they start from.
    EXPECT_EQ(d.Target, 2);
    // Deploy adds Random(32), 0 to 31, to each coordinate of the entry at (100, 162).
    EXPECT_GE(d.Sprite.X, 100);
    EXPECT_LT(d.Sprite.X, 132);
    EXPECT_GE(d.Sprite.Y, 162);
    EXPECT_LT(d.Sprite.Y, 194);
  }
  // The next blow finds nobody left in the barracks.
  s.Cooldown = 101;
  UpdateSoldier(kPlayer, 2);
  EXPECT_EQ(newLines().size(), 1u);
}

} // namespace
