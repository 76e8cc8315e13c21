/*
 * Builds the map and moves everything on it: workers carry loads between deposits and their base,
 * soldiers walk out, strike and come home. SetupWorld resets World and needs AnimTable filled
 * beforehand, since sprites get their animations from it. After that UpdateWorker and
 * UpdateSoldier each advance one slot by one tick, driven by the Job or Order stored there.
 * SendSoldiers and RecallSoldiers only change the player's soldiers' orders and starting state;
 * the walking and fighting follow in later ticks. Movement, hit tests and target search are shared
 * helpers.
 */
#include "uWorld.h"

#include "uAI.h"
#include "uEnd.h"
#include "uGame.h"

#include <kit/translation.h>

#include <string>

namespace game {

namespace {

struct Place {
  float A, B;
};
// Entry 0 is a filler, because deposits are numbered from 1. SetupWorld makes 1 to 3 food and 4 to
// 6 wood, and shifts each from the place given here.
constexpr Place kDepositPlaces[7] = {{0, 0}, {450, 250}, {400, 600}, {384, 384}, {150, 350}, {650, 350}, {100, 600}};

void SetupBase(int owner, float x, float y) {
  TBase& b = World.Bases[owner];
  b = TBase{};
  b.Sprite.X = x;
  b.Sprite.Y = y;
  b.Sprite.AddAnim(AnimTable[BaseAnim(owner)]);
  b.Sprite.SetAnim("base");
  b.EntryX = x;
  // The entry lies 62 below the centre, just inside the 128-pixel box whose half is 64, so a unit
  // that reaches the entry also passes InsideBox.
  b.EntryY = y + 62;
  b.EntryZ = 0;
  b.HP = 500;
  b.Owner = static_cast<uint8_t>(owner);
  b.Alive = 1;
}

// Left squared, as the callers only compare distances and need no root.
float DistanceSq(float x, float y, const TSprite& s) {
  const float dx = s.X - x, dy = s.Y - y;
  return dx * dx + dy * dy;
}

// loadKind is a Job value, not a DepositKind: 1 is wood and 2 is food. Other values change neither
// counter.
void LoseGatherer(TSide& side, uint8_t loadKind) {
  if (loadKind == kJobWood) Decrement(side.WoodGatherers);
  if (loadKind == kJobFood) Decrement(side.FoodGatherers);
}

void StrikeLog(int owner, const std::string& what, int target, int damage) {
  const std::string prefix = owner == kPlayer ? "pl : " : "ai : ";
  Log(prefix + _("Солдат атакует ") + what + std::to_string(target) + _(" и наносит ") + std::to_string(damage) +
      _(" повреждений."));
}

// Steps towards the chosen enemy unit and hits it once in reach. Target must be a slot number
// here, which is why a search that returns 0 turns the order into kReturn.
void Strike(int owner, TSoldier& s) {
  const int enemy = EnemyOf(owner);
  const bool workers = s.Order == kAttackWorkers;
  TSprite& target = workers ? World.Workers[enemy][s.Target].Sprite : World.Soldiers[enemy][s.Target].Sprite;
  MoveTowards(s.Sprite, target.X, target.Y);
  // Cooldown goes back to 0 on a hit and grows by one a tick, so hits come at least 51 ticks
  // apart.
  if (!InsideBox(s.Sprite, target) || s.Cooldown <= 50) return;
  // With the Attack of 3 from SendOut a hit takes 1 to 3, so a soldier with 10 HP falls after four
  // to ten hits. The draw is made only when a hit lands.
  const int damage = 1 + Random(s.Attack);
  int32_t* hp;
  if (workers) {
    Log(std::string(owner == kPlayer ? "pl : " : "ai : ") + _("Солдат атакует рабочего ") + std::to_string(s.Target));
    StrikeLog(owner, _("рабочего "), s.Target, damage);
    hp = &World.Workers[enemy][s.Target].HP;
  } else {
    StrikeLog(owner, _("солдата "), s.Target, damage);
    hp = &World.Soldiers[enemy][s.Target].HP;
  }
  *hp -= damage;
  s.Cooldown = 0;
  if (*hp <= 0) {
    s.Target = FindNearest(owner, s.Sprite.X, s.Sprite.Y, workers ? kFindWorkers : kFindSoldiers);
    if (s.Target == 0) s.Order = kReturn;
  }
}

void StrikeBase(int owner, TSoldier& s) {
  TBase& base = World.Bases[EnemyOf(owner)];
  MoveTowards(s.Sprite, base.EntryX, base.EntryY);
  if (!InsideBox(s.Sprite, base.Sprite) || s.Cooldown <= 50) return;
  const int damage = 1 + Random(s.Attack);
  StrikeLog(owner, _("базу "), s.Target, damage);
  // Only the player's hits call this, and they do so before the base loses its HP.
  if (owner == kPlayer) Defend();
  base.HP -= damage;
  s.Cooldown = 0;
  if (base.HP <= 0) EndMatch(owner == kPlayer ? MatchEnd::kComputerBaseFell : MatchEnd::kPlayerBaseFell);
}

} // namespace

void SetupWorld() {
  // Also clears the raid and end-of-match fields, so a new match starts from the defaults in
  // TWorld.
  World = TWorld{};
  for (int i = 1; i <= 6; ++i) {
    TDeposit& d = World.Deposits[i];
    const bool food = i <= 3;
    d.Kind = food ? kFood : kWood;
    d.Sprite.AddAnim(AnimTable[food ? kAnimFood : kAnimWood]);
    d.Sprite.SetAnim(food ? "food" : "wood");
    // Food deposits start with 800 to 1299 and wood with 500 to 799.
    d.Amount = static_cast<uint16_t>(food ? 800 + Random(500) : 500 + Random(300));
    d.Alive = 1;
  }
  // Positions are drawn in a second loop, after all the amounts. Merging the loops would change
  // the order of the random calls and so the map a given seed produces.
  for (int i = 1; i <= 6; ++i) {
    TDeposit& d = World.Deposits[i];
    // Shifts by -50 to +49, so a place at 450 ends up between 400 and 499.
    d.Sprite.X = kDepositPlaces[i].A - 50 + Random(100);
    d.Sprite.Y = kDepositPlaces[i].B - 50 + Random(100);
  }
  SetupBase(kComputer, 100, 100);
  SetupBase(kPlayer, 668, 668);
  for (int owner : {kPlayer, kComputer})
    for (int k = 0; k <= kSlots; ++k) {
      for (TSprite* s : {&World.Workers[owner][k].Sprite, &World.Soldiers[owner][k].Sprite}) {
        s->X = 200;
        s->Y = 200;
      }
      World.Workers[owner][k].Sprite.AddAnim(AnimTable[WorkerAnim(owner)]);
      World.Workers[owner][k].Sprite.SetAnim("run");
      World.Soldiers[owner][k].Sprite.AddAnim(AnimTable[SoldierAnim(owner)]);
      World.Soldiers[owner][k].Sprite.SetAnim("run");
      World.Workers[owner][k].Owner = static_cast<uint8_t>(owner);
      World.Soldiers[owner][k].Owner = static_cast<uint8_t>(owner);
    }
}

// Returns the number of the closest match, or 0 when there is none, which is free because slots
// and deposits start at 1. Deposits are searched for either side alike, units only among the
// enemies of owner. The strict comparison keeps the lowest number on a tie.
uint16_t FindNearest(int owner, float x, float y, int kind) {
  uint16_t best = 0;
  double bestDistance = 1e12;
  const auto consider = [&](uint16_t number, const TSprite& s) {
    const double d = DistanceSq(x, y, s);
    if (d < bestDistance) {
      bestDistance = d;
      best = number;
    }
  };
  const int enemy = EnemyOf(owner);
  for (uint16_t i = 1; i <= (kind == kFindWood || kind == kFindFood ? 6 : kSlots); ++i) {
    switch (kind) {
      case kFindWood:
      case kFindFood: {
        const TDeposit& d = World.Deposits[i];
        if (d.Alive && d.Kind == (kind == kFindWood ? kWood : kFood)) consider(i, d.Sprite);
        break;
      }
      case kFindSoldiers:
        if (World.Soldiers[enemy][i].OnMap) consider(i, World.Soldiers[enemy][i].Sprite);
        break;
      case kFindWorkers:
        if (World.Workers[enemy][i].Alive) consider(i, World.Workers[enemy][i].Sprite);
        break;
      default: return 0;
    }
  }
  return best;
}

// Tests only the centre of a against the box of b; a centre exactly on the edge is outside.
bool InsideBox(const TSprite& a, const TSprite& b) {
  return b.X - b.W / 2.0f < a.X && a.X < b.X + b.W / 2.0f && b.Y - b.H / 2.0f < a.Y && a.Y < b.Y + b.H / 2.0f;
}

// Moves one pixel on each axis, so a diagonal walk is quicker than a straight one: from (10, 10)
// to (13, 11) takes three ticks. The second test sees the moved value, so a gap under one pixel is
// stepped over and back.
void MoveTowards(TSprite& s, float gx, float gy) {
  if (s.X < gx) s.X += 1;
  if (gx < s.X) s.X -= 1;
  if (s.Y < gy) s.Y += 1;
  if (gy < s.Y) s.Y -= 1;
}

void UpdateWorker(int owner, int slot) {
  TWorker& w = World.Workers[owner][slot];
  if (!w.Alive) return;
  TSide& side = SideOf(owner);
  if (w.Job == kJobWood || w.Job == kJobFood) {
    TDeposit& d = World.Deposits[w.Target];
    // Each comparison aims at a fresh point near the centre, so the walkers spread out.
    if (w.Sprite.X < d.Sprite.X + Random(50) - 25) w.Sprite.X += 1;
    // The draw is independent of the one before, so this can undo the step just made. All four
    // draws happen on every walking tick, whichever steps are taken.
    if (d.Sprite.X + Random(50) - 25 < w.Sprite.X) w.Sprite.X -= 1;
    if (w.Sprite.Y < d.Sprite.Y + Random(50) - 25) w.Sprite.Y += 1;
    if (d.Sprite.Y + Random(50) - 25 < w.Sprite.Y) w.Sprite.Y -= 1;
    if (InsideBox(w.Sprite, d.Sprite)) {
      // A trip takes one unit from the deposit but brings three home.
      Decrement(d.Amount);
      if (d.Amount == 0) d.Alive = 0;
      w.Carrying = 1;
      // Saved before Job is overwritten, because it decides which stock is paid at home and which
      // job is resumed afterwards.
      w.LoadKind = w.Job;
      w.Job = kReturnHome;
    }
  } else if (w.Job == kReturnHome) {
    const TBase& base = World.Bases[owner];
    MoveTowards(w.Sprite, base.EntryX, base.EntryY);
    if (InsideBox(w.Sprite, base.Sprite)) {
      if (w.Carrying) (w.LoadKind == kJobFood ? side.Food : side.Wood) += 3;
      w.Carrying = 0;
      if (w.Target == 0 || !World.Deposits[w.Target].Alive) {
        // Back into the cave for good.
        w.Job = kIdle;
        w.Alive = 0;
        // Two wood come back for the retired worker. Population stays as it was, unlike after a
        // death below, so the person is free to be trained again.
        side.Wood += 2;
        Decrement(side.Workers);
        LoseGatherer(side, w.LoadKind);
      } else {
        w.Job = w.LoadKind;
      }
    }
  }
  // The Alive test keeps a worker who has just retired from being taken off the counters a second
  // time.
  if (w.Alive && w.HP <= 0) {
    w.Alive = 0;
    Decrement(side.Workers);
    Decrement(side.Population);
    LoseGatherer(side, w.LoadKind);
  }
  w.Sprite.Animate();
}

void UpdateSoldier(int owner, int slot) {
  TSoldier& s = World.Soldiers[owner][slot];
  // Counts in the barracks too, so a soldier who has waited long enough can strike on arrival. The
  // cap keeps the 16-bit counter from wrapping.
  if (++s.Cooldown > 100) s.Cooldown = 101;
  if (!s.OnMap) return;
  switch (s.Order) {
    case kReturn: {
      const TBase& base = World.Bases[owner];
      MoveTowards(s.Sprite, base.EntryX, base.EntryY);
      if (InsideBox(s.Sprite, base.Sprite)) {
        s.OnMap = 0;
        // Exists stays set, so SendSoldiers can pick this soldier again.
        s.Order = kInBarracks;
      }
      break;
    }
    case kAttackSoldiers:
    case kAttackWorkers: Strike(owner, s); break;
    case kAttackBase: StrikeBase(owner, s); break;
  }
  if (s.HP <= 0) {
    // With OnMap cleared the next tick returns early, so the death is counted once.
    s.OnMap = 0;
    s.Exists = 0;
    TSide& side = SideOf(owner);
    Decrement(side.Soldiers);
    Decrement(side.Population);
  }
  s.Sprite.Animate();
}

// Sets full HP each time, so a soldier who came home wounded leaves healed.
void SendOut(TSoldier& s, float x, float y, int order) {
  s.HP = 10;
  s.Attack = 3;
  s.OnMap = 1;
  s.Sprite.X = x;
  s.Sprite.Y = y;
  s.Order = static_cast<uint8_t>(order);
}

void SendSoldiers(int order) {
  const TBase& base = World.Bases[kPlayer];
  for (int k = 1; k <= kSlots; ++k) {
    TSoldier& s = World.Soldiers[kPlayer][k];
    if (!s.Exists || s.Order != kInBarracks) continue;
    Log(order == kAttackWorkers ? _("pl: Солдат послан атаковать рабочих!")
        : order == kAttackBase  ? _("pl: Солдат послан атаковать базу!")
                                : _("pl: Солдат послан атаковать солдат!"));
    SendOut(s, base.EntryX, base.EntryY, order);
    s.Sprite.Z = base.EntryZ;
    if (order == kAttackWorkers || order == kAttackSoldiers) {
      // The search starts from the base's entry, where SendOut has just put the soldier, so all
      // the soldiers sent by one call get the same target.
      s.Target = FindNearest(kPlayer, s.Sprite.X, s.Sprite.Y, order == kAttackWorkers ? kFindWorkers : kFindSoldiers);
      if (s.Target == 0) s.Order = kReturn;
    }
  }
}

// Only soldiers still carrying exactly this order turn back; UpdateSoldier then walks them home
// from where they stand.
void RecallSoldiers(int order) {
  for (int k = 1; k <= kSlots; ++k) {
    TSoldier& s = World.Soldiers[kPlayer][k];
    if (s.OnMap && s.Order == order) s.Order = kReturn;
  }
}

} // namespace game
