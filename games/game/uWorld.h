#pragma once
// The map: six deposits and two bases; workers gathering, soldiers fighting.

#include "uVar.h"

namespace game {

// Both sides, the deposits, the bases and the 400 unit slots, as a match begins.
void SetupWorld();
// The nearest living wood (1) or food (2) deposit, or the enemy's nearest soldier on the map
// (4) or living worker (5), from (x, y); 0 for none.
uint16_t FindNearest(int owner, float x, float y, int kind);
// a's centre strictly inside b's rectangle.
bool InsideBox(const TSprite& a, const TSprite& b);
// One step towards (gx, gy), each axis on its own.
void MoveTowards(TSprite& s, float gx, float gy);
void UpdateWorker(int owner, int slot);
void UpdateSoldier(int owner, int slot);
// The player's soldier commands.
void SendSoldiers(int order);
void RecallSoldiers(int order);
// A soldier leaves its barracks with a fresh HP and attack at (x, y).
void SendOut(TSoldier& s, float x, float y, int order);

} // namespace game
