#pragma once
// The game's state: the two sides, the map's deposits and bases, the unit slots, and the
// engine's parts the game took at start. Slots and deposits are numbered from 1.

#include "uSprite.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace exgine {
class Engine;
class Input;
class Log;
class Render;
class Sound;
class Texture;
class Vectors;
class Window;
} // namespace exgine

namespace game {

// ---- the engine's parts, taken once ----
extern exgine::Engine* eX;
extern exgine::Log* eLog;
extern exgine::Window* eWnd;
extern exgine::Render* eRender;
extern exgine::Input* eInput;
extern exgine::Texture* eTex;
extern exgine::Sound* eSnd;
extern exgine::Vectors* eVec;
void BindEngine(exgine::Engine* engine);

// One line to the engine's log (UTF-8 here, the engine's code page there).
void Log(std::string_view utf8);
// Text at window pixels in the current colour, and its width.
void Text(int font, std::string_view utf8, float x, float y);
int TextWidth(int font, std::string_view utf8);
// An untextured rectangle at window pixels in the current colour.
void FillRect(float x0, float y0, float x1, float y1);
// A line for --state checks.
void State(std::string_view line);
// Uniform 0..n-1 from the one generator; the order of the calls is part of the rules.
int Random(int n);

// ---- sides ----
enum Owner : uint8_t { kPlayer = 0, kComputer = 1 };
enum Item : uint8_t { kNone = 0, kWorkerItem = 1, kSoldierItem = 2, kBurrowItem = 3, kBarracksItem = 4 };
constexpr int kQueueSlots = 8;
constexpr int kSlots = 100;

struct TSide {
  uint16_t Food = 100;
  uint16_t Wood = 30;
  uint16_t Population = 20;
  uint16_t Workers = 0;
  uint16_t Soldiers = 0;
  uint16_t PopCap = 40;
  uint16_t FoodGatherers = 0;
  uint16_t WoodGatherers = 0;
  uint16_t GrowthTimer = 0;
  uint16_t HungerTimer = 0;
  double GatherRatio = 1.0;
  uint8_t Buildings = 0, Burrows = 0, Barracks = 0, Temples = 0, Forges = 0;
  std::array<uint8_t, kQueueSlots + 1> Queue{}; // [1] first; [0] unused
  uint16_t Progress = 0;
};

// ---- the map ----
enum DepositKind : uint8_t { kFood = 0, kWood = 1 };
enum Job : uint8_t { kIdle = 0, kJobWood = 1, kJobFood = 2, kReturnHome = 3 };
enum Order : uint8_t { kInBarracks = 0, kReturn = 3, kAttackSoldiers = 4, kAttackWorkers = 5, kAttackBase = 6 };
// What FindNearest looks for.
enum Kind : uint8_t { kFindWood = 1, kFindFood = 2, kFindSoldiers = 4, kFindWorkers = 5 };

struct TDeposit {
  uint8_t Kind = kFood;
  uint16_t Amount = 0;
  TSprite Sprite{5, 128, 128};
  uint8_t Alive = 0;
};

struct TBase {
  TSprite Sprite{5, 128, 128};
  float EntryX = 0, EntryY = 0, EntryZ = 0;
  int32_t HP = 500;
  uint8_t Owner = kPlayer;
  uint8_t Alive = 1;
};

struct TWorker {
  TSprite Sprite{5, 32, 32};
  uint8_t Job = kIdle;
  uint8_t LoadKind = 0;
  int32_t HP = 0;
  uint8_t Owner = kPlayer;
  uint16_t Target = 0;
  uint8_t Carrying = 0;
  uint8_t Alive = 0;
};

struct TSoldier {
  TSprite Sprite{5, 32, 32};
  uint8_t Order = kInBarracks;
  int32_t HP = 0;
  int32_t Attack = 0;
  uint8_t Owner = kPlayer;
  uint16_t Target = 0;
  uint16_t Cooldown = 0;
  uint8_t OnMap = 0;
  uint8_t Exists = 0;
};

struct TWorld {
  TSide Sides[2];
  TDeposit Deposits[7];              // 1..6
  TBase Bases[2];                    // by owner
  TWorker Workers[2][kSlots + 1];    // by owner, slots 1..100
  TSoldier Soldiers[2][kSlots + 1];
  uint8_t RaidActive = 0;
  int32_t RaidTimer = 0;
  bool MatchOver = false;            // a result was written
  uint8_t Ending = 0;                // MatchEnd (uEnd.h) once over
  int EndTicks = 0;                  // ticks since the result
  bool EndButtonWasDown = true;      // the click that ended the match does not close it
};

extern TWorld World;
inline TSide& Player() { return World.Sides[kPlayer]; }
inline TSide& Computer() { return World.Sides[kComputer]; }
inline TSide& SideOf(int owner) { return World.Sides[owner]; }
inline int EnemyOf(int owner) { return owner == kPlayer ? kComputer : kPlayer; }
// "pl: " or "ai: ".
std::string_view Prefix(int owner);

// 42 "=".
extern const char* const kRule;

// A counter that stops at 0 instead of wrapping.
inline void Decrement(uint16_t& counter) {
  if (counter > 0) --counter;
}

} // namespace game
