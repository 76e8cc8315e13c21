// Enemies, Defenders and their fire: enemies come from the spawn points after the countdown and
// eat the algae; robots qualified as Defenders patrol, aim their turrets and fire bullets that
// always reach the enemy they were fired at. A level is won when the last enemy is destroyed and
// lost when the last alga is eaten.
#pragma once
#include <array>
#include <cstdint>

namespace defense {

constexpr int kMaxBullets = 100;
constexpr int kMaxExplosions = 100;
constexpr int32_t kExplosionLife = 128;
constexpr float kDefenderReach = 6;  // cells
constexpr int32_t kEnemyHitPoints = 16;

struct TBullet {
  float X = 0, Y = 0;  // world pixels
  int32_t Angle = 0;
  int32_t TimeLeft = 0;
  int32_t Target = 0;
};

struct TExplosion {
  int32_t X = 0, Y = 0;  // world pixels
  int32_t TimeLeft = 0;
};

extern std::array<TBullet, kMaxBullets> Bullets;
extern int32_t BulletCount;
extern std::array<TExplosion, kMaxExplosions> Explosions;
extern int32_t ExplosionCount;

extern int32_t Kills;  // enemies destroyed in this level
// Steps to the next enemy; kept from level to level.
extern int32_t SpawnCounter;

enum class TOutcome { Playing, Won, Lost };
// Set when the level ends; the game step does nothing more until the next load.
extern TOutcome Outcome;

// The 1000 ms timer: the countdown (in every screen), and Defenders choosing targets while
// the level is played.
void SecondTick(bool playing);

void ClearBulletsAndExplosions();

// Parts of the game step, in its order.
void EnemyArrival();
void StepBullets();
void StepExplosions();
void EnemiesFeed();
void DefenderStep(int32_t unit);

}  // namespace defense
