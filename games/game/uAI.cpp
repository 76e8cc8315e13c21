/*
 * Plays the computer's side. Each tick TickComputer spends wood on the queue, starts a raid when
 * it has the soldiers, then runs growth, hunger, production and its units through the functions
 * the player's side uses too. Raid and Defend take only soldiers still in the barracks, put them
 * on the map with Deploy and choose their target afterwards.
 */
#include "uAI.h"

#include "uEconomy.h"
#include "uVar.h"
#include "uWorld.h"

#include <kit/translation.h>

#include <exgine/vector.h>

namespace game {

namespace {

// A soldier leaves the computer's barracks a little off its base's entry.
void Deploy(TSoldier& s, int order) {
  const TBase& base = World.Bases[kComputer];
  const exgine::Vec3 entry = eVec->Make(base.EntryX, base.EntryY, base.EntryZ);
  // Two statements fix the order of the draws; as arguments of one call they could be evaluated in
  // either order, and a seeded run could differ.
  const float dx = static_cast<float>(Random(32));
  const float dy = static_cast<float>(Random(32));
  const exgine::Vec3 at = eVec->Add(entry, eVec->Make(dx, dy, 0));
  SendOut(s, at.x, at.y, order);
  s.Sprite.Z = at.z;
}

} // namespace

void TickComputer() {
  TSide& c = Computer();
  const int used = c.Workers + c.Soldiers;
  // The timer runs only during a raid: 751 ticks after the start the flag falls, and the check
  // below may raid again in the same tick.
  if (World.RaidActive == 1 && ++World.RaidTimer > 750) World.RaidActive = 0;
  c.GatherRatio = c.Food < 100 ? 2.0 : 1.0;
  if (c.Workers < 20 && c.Wood > 3 && c.Population > 19) {
    c.Wood -= 3;
    Enqueue(kComputer, kWorkerItem);
  }
  if (c.Workers >= 20 && used + 10 < c.Population && c.Wood > 250 && c.Barracks == 0) {
    c.Wood -= 250;
    c.Population -= 10;
    Enqueue(kComputer, kBarracksItem);
  }
  if (c.Barracks > 0 && used + 1 < c.Population && c.Wood >= 10) {
    // Paid only when a slot was free.
    if (Enqueue(kComputer, kSoldierItem) != 0) c.Wood -= 10;
  }
  if (c.Soldiers > 5 && World.RaidActive == 0) {
    Raid();
    World.RaidActive = 1;
    World.RaidTimer = 0;
  }
  Grow(c, 120, 7);
  if (++c.HungerTimer > 600) {
    Feed(kComputer, "AI : ");
    c.HungerTimer = 0;
  }
  Produce(kComputer);
  for (int k = 1; k <= kSlots; ++k) {
    const TWorker& w = World.Workers[kComputer][k];
    // Produce has already run, so a worker trained this tick is sent out at once.
    if (w.Alive && w.Job == kIdle) AssignIdleWorker(kComputer, k);
    UpdateWorker(kComputer, k);
    UpdateSoldier(kComputer, k);
  }
}

void Raid() {
  for (int k = 1; k <= kSlots; ++k) {
    TSoldier& s = World.Soldiers[kComputer][k];
    if (!s.Exists || s.Order != kInBarracks) continue;
    Log(_("ai: Солдат послан атаковать рабочих!"));
    Deploy(s, kAttackWorkers);
    s.Target = FindNearest(kComputer, s.Sprite.X, s.Sprite.Y, kFindWorkers);
    // It is already on the map, so without a target it has to walk home.
    if (s.Target == 0) s.Order = kReturn;
  }
}

void Defend() {
  for (int k = 1; k <= kSlots; ++k) {
    TSoldier& s = World.Soldiers[kComputer][k];
    if (!s.Exists || s.Order != kInBarracks) continue;
    Log(_("ai: Солдат послан атаковать солдат!"));
    Deploy(s, kAttackSoldiers);
    // Aimed from the player's soldier of the same slot, as the rules have it.
    const TSprite& p = World.Soldiers[kPlayer][k].Sprite;
    if (FindNearest(kComputer, p.X, p.Y, kFindWorkers) != 0)
      s.Target = FindNearest(kComputer, p.X, p.Y, kFindSoldiers);
    else
      s.Order = kReturn;
  }
}

} // namespace game
