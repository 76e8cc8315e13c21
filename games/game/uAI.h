#pragma once
// The computer player: fixed rules evaluated every tick.

namespace game {

void TickComputer();
// Every computer soldier in barracks raids the player's workers.
void Raid();
// Called before each blow a player's soldier deals to the computer's base.
void Defend();

} // namespace game
