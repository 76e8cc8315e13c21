/*
 * Moves the fight forward step by step over the shared Units array and two fixed pools of bullets
 * and explosions. SecondTick gives a Defender its target, DefenderStep turns the turret and adds
 * bullets, and StepBullets counts each flight down until Hit takes a hit point. Live pool entries
 * stay packed at the front, so removal copies the last one into the gap and order is not kept.
 * Unit and alga indices start at 1, and 0 in a target field means none. Win and Lose set Outcome,
 * and the loop that ended the level stops at once.
 */
#include "u_combat.h"

#include <kit/random.h>

#include "u_game.h"
#include "u_map.h"
#include "u_math.h"

namespace defense {

std::array<TBullet, kMaxBullets> Bullets;
int32_t BulletCount = 0;
std::array<TExplosion, kMaxExplosions> Explosions;
int32_t ExplosionCount = 0;
int32_t Kills = 0;
int32_t SpawnCounter = 0;
TOutcome Outcome = TOutcome::Playing;

namespace {

constexpr float kBulletSpeed = 8;  // world pixels per step

TUnit& unitAt(int32_t i) { return Units[static_cast<size_t>(i)]; }
bool validUnit(int32_t i) { return i >= 1 && i <= UnitCount; }

void Win() {
  Outcome = TOutcome::Won;
  Host().LevelWon();
}

void Lose() {
  Outcome = TOutcome::Lost;
  Host().LevelLost();
}

// One enemy that will never come no longer counts, so the level stays winnable.
void DropEnemy() {
  if (EnemiesLeft > 0 && --EnemiesLeft == 0) Win();
}

void AddEnemy() {
  // The empty list is ruled out first because the random number below it serves directly as an
  // index.
  if (Level.SpawnPoints.empty()) return DropEnemy();
  const TCell at = Level.SpawnPoints[static_cast<size_t>(kit::random::integer(static_cast<int>(Level.SpawnPoints.size())))];
  TUnit enemy;
  enemy.X = static_cast<float>(at.X);
  enemy.Y = static_cast<float>(at.Y);
  enemy.Class = ucEnemy;
  enemy.HitPoints = kEnemyHitPoints;
  enemy.Firmware = 1;
  if (!AddUnit(enemy)) DropEnemy();
}

void AddExplosion(int32_t x, int32_t y) {
  if (ExplosionCount >= kMaxExplosions) return;
  Explosions[static_cast<size_t>(ExplosionCount++)] = {x, y, kExplosionLife};
}

void AddBullet(float x, float y, int32_t angle, int32_t timeLeft, int32_t target) {
  // With the pool full the shot is lost: damage is done in Hit, which needs a bullet to land.
  if (BulletCount >= kMaxBullets) return;
  Bullets[static_cast<size_t>(BulletCount++)] = {x, y, angle, timeLeft, target};
}

// A bullet reaching its target; true when that won the level.
bool Hit(const TBullet& bullet) {
  if (!validUnit(bullet.Target)) return false;
  TUnit& target = unitAt(bullet.Target);
  --target.HitPoints;
  UnitChanged(bullet.Target);
  // Destroyed keeps an enemy from being counted twice when several bullets are in flight: the one
  // that brings HitPoints to 0 scores, and a later one stops here.
  if (target.HitPoints >= 1 || target.Destroyed) return false;
  AddExplosion(Nearest(bullet.X), Nearest(bullet.Y));
  Host().PlaySound(GameSound::Explosion, target.Class);
  target.Destroyed = 1;
  --EnemiesLeft;
  ++Kills;
  if (EnemiesLeft != 0) return false;
  Win();
  return true;
}

void ChooseAlga(int32_t i) {
  TUnit& enemy = unitAt(i);
  enemy.AlgaTarget = 1 + kit::random::integer(AlgaeCount);
  const TUnit& alga = unitAt(Algae[static_cast<size_t>(enemy.AlgaTarget)]);
  SendTo(i, Nearest(alga.X), Nearest(alga.Y), stIdle);
}

// The alga at list index k has been eaten: enemies aiming at it choose again, those aiming at
// the last entry follow it into k.
void RemoveAlga(int32_t eater, int32_t k) {
  // The order matters. With 5 algae and k = 2, enemies aiming at 2 are cleared first, then those
  // aiming at 5 get 2, then entry 5 is copied into 2 and the count becomes 4. Swapping the loops
  // would also clear the enemies just moved to 2. The eater is skipped, so Feed resets its target
  // itself.
  for (int32_t i = 1; i <= UnitCount; ++i)
    if (i != eater && unitAt(i).Class == ucEnemy && unitAt(i).AlgaTarget == k) unitAt(i).AlgaTarget = 0;
  for (int32_t i = 1; i <= UnitCount; ++i)
    if (i != eater && unitAt(i).Class == ucEnemy && unitAt(i).AlgaTarget == AlgaeCount) unitAt(i).AlgaTarget = k;
  Algae[static_cast<size_t>(k)] = Algae[static_cast<size_t>(AlgaeCount)];
  --AlgaeCount;
}

// One enemy's meal; true when it ate the last alga.
bool Feed(int32_t i) {
  TUnit& enemy = unitAt(i);
  if (enemy.AlgaTarget >= 1 && enemy.AlgaTarget <= AlgaeCount) {
    const int32_t g = Algae[static_cast<size_t>(enemy.AlgaTarget)];
    TUnit& alga = unitAt(g);
    if (alga.HitPoints < 1) {
      enemy.AlgaTarget = 0;
      return false;
    }
    --alga.HitPoints;
    if (alga.HitPoints >= 1) return false;
    UnitChanged(g);
    RemoveAlga(i, enemy.AlgaTarget);
    if (AlgaeCount > 0) {
      enemy.AlgaTarget = 0;
      return false;
    }
    Lose();
    return true;
  }
  // Choosing uses up this step; EnemiesFeed then passes over the enemy while it is moving, so
  // eating starts after it stops.
  if (AlgaeCount > 0) ChooseAlga(i);
  return false;
}

void AimAndFire(int32_t i) {
  TUnit& u = unitAt(i);
  TUnit& target = unitAt(u.EnemyTarget);
  const float d = MDistance(u.X, u.Y, target.X, target.Y);
  if (d > kDefenderReach) {
    u.EnemyTarget = 0;
    u.TickCounter = 0;
    return;
  }
  const float t = Wrap360(MFindAngle(static_cast<float>(Nearest(kWorldCell * u.X)), static_cast<float>(Nearest(kWorldCell * u.Y)),
                                     static_cast<float>(Nearest(kWorldCell * target.X)),
                                     static_cast<float>(Nearest(kWorldCell * target.Y))));
  const float a = Wrap360(static_cast<float>(u.TurretAngle));
  u.TurretAngle += TurnStep(t, a);
  // Facing tests the angle from before this turn. The counter grows only while facing, so the
  // sixteenth such step fires; turning away pauses the count without clearing it.
  if (Facing(t, a) && ++u.TickCounter > 15) {
    u.TickCounter = 0;
    Host().PlaySound(GameSound::Weapon, u.Class);
    // Flight time is the distance in pixels over the speed: 200 pixels give 25 steps. The 8 here
    // must stay equal to kBulletSpeed, or bullets would land before or beyond the target.
    const int32_t flight = Nearest(static_cast<float>(Nearest(kWorldCell * d)) / 8.0f);
    AddBullet(kWorldCell * u.X, kWorldCell * u.Y, u.TurretAngle, flight, u.EnemyTarget);
  }
  if (target.Destroyed) u.EnemyTarget = 0;
}

void Patrol(int32_t i) {
  TUnit& u = unitAt(i);
  if (!Level.PatrolPoints.empty()) {
    const TCell point =
        Level.PatrolPoints[static_cast<size_t>(kit::random::integer(static_cast<int>(Level.PatrolPoints.size())))];
    // Standing on the point already counts as a route found.
    if (!SendTo(i, point.X, point.Y, stIdle)) u.State = stIdle;
  }
  // Found or not, the next patrol waits: a search that failed (every point taken) would fail
  // again on the next step, and each costs a search of the whole map.
  u.PatrolTimer = kit::random::integer(1024) + 512;
}

}  // namespace

void ClearBulletsAndExplosions() {
  // Resetting the counts is enough, since entries past them are not read.
  BulletCount = 0;
  ExplosionCount = 0;
}

void SecondTick(bool playing) {
  if (Countdown > 0) {
    --Countdown;
    // Tested after the decrement, so a countdown beeps on reaching 2, 1 and 0.
    if (Countdown < 3) Host().PlaySound(GameSound::Beep, -1);
  }
  if (!playing) return;
  for (int32_t i = 1; i <= UnitCount; ++i) {
    TUnit& robot = unitAt(i);
    // A robot that has a target keeps it until AimAndFire clears it; the others take the first
    // enemy in reach by index, not the nearest.
    if (robot.Class != ucRobot || robot.Qualification != 1 || robot.Enabled != 1 || robot.EnemyTarget != 0) continue;
    for (int32_t e = 1; e <= UnitCount; ++e) {
      const TUnit& enemy = unitAt(e);
      if (enemy.Class != ucEnemy || enemy.HitPoints <= 0 || enemy.Destroyed) continue;
      if (MDistance(robot.X, robot.Y, enemy.X, enemy.Y) <= kDefenderReach) {
        robot.EnemyTarget = e;
        break;
      }
    }
  }
}

void EnemyArrival() {
  if (Countdown != 0 || EnemiesToCome <= 0) return;
  if (--SpawnCounter >= 1) return;
  // Higher difficulty shortens the wait: at 1, k is 64 and the next enemy comes after 64 to 127
  // steps; at 3, after 32 to 63.
  const int32_t k = Nearest(128.0 / (Difficulty + 1));
  SpawnCounter = kit::random::integer(k) + k;
  --EnemiesToCome;
  AddEnemy();
}

void StepBullets() {
  for (int32_t i = 0; i < BulletCount;) {
    TBullet& b = Bullets[static_cast<size_t>(i)];
    --b.TimeLeft;
    const float angle = static_cast<float>(b.Angle);
    b.X -= MCos(angle) * kBulletSpeed;
    b.Y -= MSin(angle) * kBulletSpeed;
    // A flight that rounded to 0 steps or less lands now rather than never.
    if (b.TimeLeft > 0) {
      ++i;
      continue;
    }
    // Copied before the last bullet overwrites this slot. The index stays put so that the moved
    // bullet gets its step too.
    const TBullet spent = b;
    b = Bullets[static_cast<size_t>(--BulletCount)];
    if (Hit(spent)) return;
  }
}

void StepExplosions() {
  for (int32_t i = 0; i < ExplosionCount;) {
    TExplosion& e = Explosions[static_cast<size_t>(i)];
    if (--e.TimeLeft >= 1) {
      ++i;
      continue;
    }
    e = Explosions[static_cast<size_t>(--ExplosionCount)];
  }
}

void EnemiesFeed() {
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& enemy = unitAt(i);
    if (enemy.Class != ucEnemy || enemy.HitPoints <= 0 || enemy.State == stMoving) continue;
    if (Feed(i)) return;
  }
}

void DefenderStep(int32_t i) {
  TUnit& u = unitAt(i);
  // Time spent moving does not count towards the next patrol.
  if (u.State == stIdle) --u.PatrolTimer;
  // AimAndFire indexes Units with the target unchecked, so the range test has to come first. With
  // no target the turret sweeps one degree a step, going from 359 to 0.
  if (u.EnemyTarget != 0 && validUnit(u.EnemyTarget))
    AimAndFire(i);
  else
    u.TurretAngle = u.TurretAngle + 1 > 359 ? 0 : u.TurretAngle + 1;
  if (u.PatrolTimer < 1) Patrol(i);
}

}  // namespace defense
