/*
 * Runs the economy of both sides, told apart by the owner index. An order goes from Enqueue into
 * the first free queue slot; Produce works on slot 1 alone, moves the rest up and turns the
 * finished item into a unit or a building count. The callers of Enqueue take the payment, not
 * Enqueue itself. New workers start idle, and the tick functions hand idle ones to
 * AssignIdleWorker, which counts them as gatherers, before updating them.
 */
#include "uEconomy.h"

#include "uEnd.h"
#include "uPanel.h"
#include "uWorld.h"

#include <kit/translation.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// Indexed by item code, so the rows must stay in that order; row 0 answers for codes out of range.
// N_ only marks the texts, and _() translates them where they are logged.
const TItemInfo kItems[5] = {
    {1, 0, 0, "---", "", "", ""},
    {100, 3, 0, "<W>", N_("Рабочий готов"), N_("Рабочий помещён в очередь в ячейку "), N_("Нет свободных ячеек для рабочего!")},
    {200, 10, 0, "<S>", N_("Солдат готов"), N_("Воин помещён в очередь в ячейку "), N_("Нет свободных ячеек для воина!")},
    {1000, 150, 5, "<H>", N_("Нора готова"), N_("Нора помещёна в очередь в ячейку "), N_("Нет свободных ячеек для норы!")},
    {2000, 250, 10, "<K>", N_("Казарма готова"), N_("Казарма помещёна в очередь в ячейку "), N_("Нет свободных ячеек для казармы")},
};

std::string Line(int owner, const char* text) { return std::string(Prefix(owner)) + text; }

void TrainWorker(int owner) {
  TSide& side = SideOf(owner);
  for (int k = 1; k <= kSlots; ++k) {
    TWorker& w = World.Workers[owner][k];
    if (w.Alive) continue;
    w.Alive = 1;
    w.Job = kIdle;
    w.HP = 10;
    const TBase& base = World.Bases[owner];
    w.Sprite.X = base.EntryX;
    w.Sprite.Y = base.EntryY;
    w.Sprite.Z = base.EntryZ;
    ++side.Workers;
    return;
  }
  // Counted only when placed: the counters decide victory and defeat.
  Log(Line(owner, _("Рабочему нет места: заняты все 100 мест")));
}

void TrainSoldier(int owner) {
  TSide& side = SideOf(owner);
  for (int k = 1; k <= kSlots; ++k) {
    TSoldier& s = World.Soldiers[owner][k];
    if (s.Exists) continue;
    s.Exists = 1;
    // Off the map and without a position until an order sends it out.
    s.Order = kInBarracks;
    s.OnMap = 0;
    ++side.Soldiers;
    return;
  }
  Log(Line(owner, _("Солдату нет места: заняты все 100 мест")));
}

void EnableCommands() {
  const TSide& p = Player();
  const int used = p.Workers + p.Soldiers;
  const auto building = [&](int people, int wood) {
    // A building uses people up, so those left must still cover everyone: with 12 of 20 in use a
    // burrow (5) fits and a barracks (10) does not.
    return used + people <= p.Population && p.Buildings < 4 && p.Wood >= wood;
  };
  Buttons[kBtnWorker].Enabled = used < p.Population && p.Wood > 3;
  Buttons[kBtnBarracks].Enabled = building(10, 250);
  Buttons[kBtnBurrow].Enabled = building(5, 150);
  Buttons[kBtnTemple].Enabled = building(15, 300);
  Buttons[kBtnForge].Enabled = building(10, 200);
  Buttons[kBtnSoldier].Enabled = used < p.Population && p.Wood > 10 && p.Barracks > 0;
  for (int b : {kBtnSendWorkers, kBtnSendSoldiers, kBtnSendBase, kBtnRecallWorkers, kBtnRecallSoldiers, kBtnRecallBase})
    Buttons[b].Enabled = p.Soldiers > 0;
}

} // namespace

const TItemInfo& ItemInfo(int code) { return kItems[code >= 1 && code <= 4 ? code : 0]; }

uint16_t PopCapFor(uint8_t burrows, uint16_t current) {
  static const uint16_t kCaps[] = {50, 70, 85, 95, 100};
  return burrows <= 4 ? kCaps[burrows] : current;
}

int GrowthInterval(uint8_t burrows) { return 300 - 50 * burrows; }

// Computed as int first: from 8 burrows on the difference is negative, and cast unclamped it would
// wrap to a huge cost.
uint16_t GrowthFoodCost(uint8_t burrows) { return static_cast<uint16_t>(std::max(0, 7 - burrows)); }

void Grow(TSide& side, int interval, uint16_t foodCost) {
  ++side.GrowthTimer;
  // The comparison is strict, so an interval of 300 means every 301st tick. The timer restarts
  // even when the limit or the food prevents a birth.
  if (side.GrowthTimer > interval) {
    if (side.Population < side.PopCap && side.Food >= foodCost) {
      ++side.Population;
      side.Food -= foodCost;
    }
    side.GrowthTimer = 0;
  }
}

void Feed(int owner, std::string_view hungerPrefix) {
  TSide& side = SideOf(owner);
  for (int k = 1; k <= kSlots; ++k) {
    TWorker& w = World.Workers[owner][k];
    if (!w.Alive) continue;
    // Food goes to the low slots first: with 3 food and 5 workers the last two go hungry. From 10
    // HP the third missed meal is fatal (6, 2, -2), and the worker's next update removes it.
    if (side.Food > 0) {
      --side.Food;
    } else {
      w.HP -= 4;
      Log(std::string(hungerPrefix) + _("У рабочего ") + std::to_string(k) + _(" осталось ") + std::to_string(w.HP) + " HP");
    }
  }
}

void TickPlayer() {
  TSide& p = Player();
  p.PopCap = PopCapFor(p.Burrows, p.PopCap);
  // Defeat is checked first, so it stands when both sides run out in the same tick.
  if (p.Workers == 0 && p.Wood <= 3) EndMatch(MatchEnd::kPlayerOutOfWorkers);
  if (Computer().Workers == 0 && Computer().Wood < 3) EndMatch(MatchEnd::kComputerOutOfWorkers);
  Grow(p, GrowthInterval(p.Burrows), GrowthFoodCost(p.Burrows));
  if (++p.HungerTimer > 1500) {
    Feed(kPlayer, "");
    p.HungerTimer = 0;
  }
  EnableCommands();
  Produce(kPlayer);
  for (int k = 1; k <= kSlots; ++k) {
    const TWorker& w = World.Workers[kPlayer][k];
    if (w.Alive && w.Job == kIdle) AssignIdleWorker(kPlayer, k);
    UpdateWorker(kPlayer, k);
    UpdateSoldier(kPlayer, k);
  }
}

int Enqueue(int owner, int code) {
  TSide& side = SideOf(owner);
  const TItemInfo& info = ItemInfo(code);
  for (int slot = 1; slot <= kQueueSlots; ++slot) {
    if (side.Queue[slot] != kNone) continue;
    side.Queue[slot] = static_cast<uint8_t>(code);
    Log(Line(owner, _(info.Queued)) + std::to_string(slot));
    return slot;
  }
  Log(Line(owner, _(info.Full)));
  return 0;
}

void QueueItem(int code) {
  if (code < 1 || code > 4) return;
  TSide& p = Player();
  const TItemInfo& info = ItemInfo(code);
  // Paid before the slot is looked for, also when the queue is full.
  p.Wood -= info.WoodCost;
  p.Population -= info.PeopleCost;
  Enqueue(kPlayer, code);
}

void SetGatherRatio(double ratio) {
  TSide& p = Player();
  p.GatherRatio = ratio;
  // All workers become idle, so the counters restart at 0 and fill again as AssignIdleWorker sends
  // them out.
  p.FoodGatherers = 0;
  p.WoodGatherers = 0;
  for (int k = 1; k <= kSlots; ++k) World.Workers[kPlayer][k].Job = kIdle;
}

void Produce(int owner) {
  TSide& side = SideOf(owner);
  const int code = side.Queue[1];
  if (code == kNone) return;
  ++side.Progress;
  if (side.Progress < ItemInfo(code).Duration) return;
  // The copy runs forward onto earlier slots, so the overlap is allowed; slot 1 takes the next
  // item and the last slot is freed. code was read before the shift and still names the finished
  // item.
  std::copy(side.Queue.begin() + 2, side.Queue.end(), side.Queue.begin() + 1);
  side.Queue[kQueueSlots] = kNone;
  Log(Line(owner, _(ItemInfo(code).Ready)));
  side.Progress = 0;
  switch (code) {
    case kWorkerItem: TrainWorker(owner); break;
    case kSoldierItem: TrainSoldier(owner); break;
    case kBurrowItem:
      ++side.Buildings;
      ++side.Burrows;
      break;
    case kBarracksItem:
      ++side.Barracks;
      ++side.Buildings;
      break;
  }
}

void AssignIdleWorker(int owner, int slot) {
  TSide& side = SideOf(owner);
  TWorker& w = World.Workers[owner][slot];
  const int64_t allowed = static_cast<int64_t>(std::trunc(side.WoodGatherers * side.GatherRatio));
  const bool woodFirst = static_cast<int64_t>(side.FoodGatherers) > allowed;
  const uint8_t first = woodFirst ? kJobWood : kJobFood;
  const uint8_t second = woodFirst ? kJobFood : kJobWood;
  for (uint8_t job : {first, second}) {
    const uint16_t target = FindNearest(owner, w.Sprite.X, w.Sprite.Y, job == kJobWood ? kFindWood : kFindFood);
    // 0 means no deposit of this kind was found; only then is the second job tried.
    if (target == 0) continue;
    w.Job = job;
    w.Target = target;
    ++(job == kJobWood ? side.WoodGatherers : side.FoodGatherers);
    return;
  }
  w.Job = kReturnHome;
  w.Target = 0;
}

} // namespace game
