/*
 * Turns the player's orders into movement and then into work. An order stores its target in the
 * Command Center's WorkTarget and sends it to a free corner beside that unit, along with the state
 * DoWork is to carry out there. Retraining passes through two units: the Command Center's work
 * sends the robot to a Qualification Center, and the robot's own work there sets its new
 * qualification.
 */
#include "u_orders.h"

#include <kit/translation.h>

#include <limits>

#include "u_game.h"
#include "u_math.h"

namespace defense {

const TBuildKind BuildTable[kBuildKinds + 1] = {{}, {ucQualificationCenter, 1, 1024}};
const TQualification Qualifications[kQualifications + 1] = {{"", 0}, {N_("Защитник"), 2}};

bool Placing = false;
int32_t PlacingKind = 0;

namespace {

TUnit& unitAt(int32_t i) { return Units[static_cast<size_t>(i)]; }
bool validUnit(int32_t i) { return i >= 1 && i <= UnitCount; }
TCell cellOf(const TUnit& u) { return {Nearest(u.X), Nearest(u.Y)}; }

int32_t commander() {
  const int32_t c = Level.CommandCenter;
  return validUnit(c) && unitAt(c).HitPoints > 0 ? c : 0;
}

// Sends the Command Center to the free corner of target nearest to it, to work there.
bool OrderAt(int32_t target, int32_t nextState) {
  const int32_t c = commander();
  if (!c || !validUnit(target) || !Level.Inside(Nearest(unitAt(target).X), Nearest(unitAt(target).Y))) return false;
  TUnit& cc = unitAt(c);
  // The Command Center is passed as the ordered unit so that its own cell does not count as taken:
  // if it already stands on a corner, it gets that corner again.
  const TCell corner = FreeCorner(cellOf(unitAt(target)), cc.X, cc.Y, c);
  cc.WorkTarget = target;
  return SendTo(c, corner.X, corner.Y, nextState);
}

// The nearest switched-on Qualification Center to unit t, closer than twice the map's width.
int32_t NearestQualificationCenter(const TUnit& t) {
  int32_t best = 0;
  int32_t bestDistance = std::numeric_limits<int32_t>::max();
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& q = unitAt(i);
    if (q.Class != ucQualificationCenter || q.Enabled != 1) continue;
    // Distances are rounded before comparing, and equal ones keep the lower unit number. On a map
    // 40 cells wide a center at 79 is accepted and one at 80 is not.
    const int32_t d = Nearest(MDistance(q.X, q.Y, t.X, t.Y));
    if (d < bestDistance && d < 2 * Level.Width) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void SendToRetraining(int32_t worker) {
  const TUnit& cc = unitAt(worker);
  const int32_t target = cc.WorkTarget;
  TUnit& t = unitAt(target);
  const int32_t q = NearestQualificationCenter(t);
  if (!q) return;
  t.NextState = stQualifying;
  // The Command Center's choice counts from 0 and the table from 1, so a choice of 0 becomes 1,
  // the first real entry of Qualifications.
  t.PendingQualification = cc.PendingQualification + 1;
  t.WorkTarget = q;
  const TCell corner = FreeCorner(cellOf(unitAt(q)), t.X, t.Y, target);
  t.DestX = corner.X;
  t.DestY = corner.Y;
  StartRoute(target);
}

}  // namespace

// With 5 enemies to come, a site still fits at kMaxUnits - 6 units, since the sum is then exactly
// kMaxUnits; one unit more refuses it.
bool RoomForASite() { return UnitCount + 1 + (EnemiesToCome > 0 ? EnemiesToCome : 0) <= kMaxUnits; }

// Only a strictly shorter distance replaces the best, so ties go to the earlier candidate: for
// cell (5, 5) and a unit at (5, 3), corners (4, 4) and (6, 4) are equally near and (4, 4) wins.
TCell FreeCorner(TCell cell, float px, float py, int32_t orderedUnit) {
  const TCell candidates[4] = {
      {cell.X - 1, cell.Y - 1}, {cell.X + 1, cell.Y - 1}, {cell.X - 1, cell.Y + 1}, {cell.X + 1, cell.Y + 1}};
  TCell best = cell;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const TCell& c : candidates) {
    if (CellOccupied(c.X, c.Y, orderedUnit, false)) continue;
    const float d = MDistance(static_cast<float>(c.X), static_cast<float>(c.Y), px, py);
    if (d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

bool OrderMove(int32_t x, int32_t y) {
  const int32_t c = commander();
  if (!c || !Level.Inside(x, y)) return false;
  return SendTo(c, x, y, stIdle);
}

bool OrderBuild(int32_t site) { return OrderAt(site, stBuilding); }
bool OrderEnable(int32_t robot) { return OrderAt(robot, stEnabling); }
bool OrderRequalify(int32_t robot) { return OrderAt(robot, stRequalifying); }

int32_t PlaceSite(int32_t x, int32_t y, int32_t kind) {
  if (!Level.Inside(x, y) || kind < 1 || kind > kBuildKinds) return 0;
  if (CellOccupied(x, y, 0, false)) return 0;
  if (!RoomForASite()) return 0;
  TUnit site;
  site.X = static_cast<float>(x);
  site.Y = static_cast<float>(y);
  site.Class = ucBuildingSite;
  // For a site, WorkTarget holds the kind being built, not a unit number; DoWork reads it back.
  site.WorkTarget = kind;
  site.HitPoints = ClassSet[BuildTable[kind].Class].HitPoints;
  site.Firmware = 1;  // every machine's firmware is 1.0, a site's too
  site.RadioReached = 1;  // the player's own site is known
  const int32_t n = AddUnit(site);
  if (!n) return 0;
  Host().PlaySound(GameSound::BasePlaced, ucBuildingSite);
  OrderBuild(n);
  return n;
}

void DoWork(int32_t worker) {
  TUnit& u = unitAt(worker);
  TUnit& t = unitAt(u.WorkTarget);
  switch (u.State) {
    case stBuilding: {
      const int32_t kind = t.WorkTarget >= 1 && t.WorkTarget <= kBuildKinds ? t.WorkTarget : 1;
      if (++t.BuildProgress >= BuildTable[kind].Steps) {
        t.Class = static_cast<uint8_t>(BuildTable[kind].Class);
        t.Enabled = 1;
        // The occupancy index keeps a solid flag derived from Class, so a change of class must be
        // reported to it.
        UnitChanged(u.WorkTarget);
        u.State = stIdle;
        Host().PlaySound(GameSound::BildingDone, u.Class);
      }
      break;
    }
    case stEnabling:
      t.Enabled = 1;
      u.State = stIdle;
      break;
    case stRequalifying:
      SendToRetraining(worker);
      u.State = stIdle;
      break;
    // Here the worker is the robot itself, and its WorkTarget is the center.
    case stQualifying:
      u.Qualification = u.PendingQualification;
      u.PatrolTimer = 0;
      u.State = stIdle;
      Host().PlaySound(GameSound::QSet, u.Class);
      break;
    default:
      break;
  }
}

}  // namespace defense
