#pragma once
// Food, wood and people of a side, population growth and hunger, the production queue, and
// sending idle workers out by the gathering ratio.

#include "uVar.h"

#include <string>

namespace game {

struct TItemInfo {
  int Duration;            // ticks
  uint16_t WoodCost;       // the player's
  uint16_t PeopleCost;
  const char* Mark;        // in the panel's queue line
  const char* Ready;       // after "pl: " or "ai: "
  const char* Queued;      // followed by the slot number
  const char* Full;
};
// By item code 1..4.
const TItemInfo& ItemInfo(int code);

// The player's population limit by finished burrows; more than 4 keep the current one.
uint16_t PopCapFor(uint8_t burrows, uint16_t current);

void TickPlayer();
// The player's four queue commands: pays, then takes the first free slot.
void QueueItem(int code);
// The three ratio commands: all the player's workers are sent out again.
void SetGatherRatio(double ratio);
void Produce(int owner);
void AssignIdleWorker(int owner, int slot);

// Puts code in the first free slot and logs it; returns the slot, 0 (logged) when full.
int Enqueue(int owner, int code);
// The player's growth by finished burrows: a person each time the timer exceeds the interval
// (from six burrows on, every tick), for the food cost, which never goes below 0 so that a
// birth never adds food; the population limit bounds it.
int GrowthInterval(uint8_t burrows);
uint16_t GrowthFoodCost(uint8_t burrows);
// The growth check shared by both sides: after interval ticks a person for foodCost food.
void Grow(TSide& side, int interval, uint16_t foodCost);
// Every living worker of owner eats one food, or loses 4 HP without.
void Feed(int owner, std::string_view hungerPrefix);

} // namespace game
