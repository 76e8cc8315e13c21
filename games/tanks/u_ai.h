// The computer player: one collective answer of the computer's battalion to every order.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "u_var.h"

namespace tanks {

using Scores = std::array<int32_t, 9>;  // choices 1..8; index 0 unused
using TankList = std::vector<Robot*>;

// Starts the turn clock and lets the computer fire, dodge, approach or wander.
void ComputerTurn();

// Distance in cells to the first tank along the line if it is the player's, else 0.
int32_t LookAlong(int col, int row, int heading);
TankList ComputerTanks();
int32_t CountAimed(const TankList& tanks);
int32_t CountThreatened();
int BestChoice(const Scores& scores);
void ScoreDodges(const TankList& tanks, Scores& scores, bool free);
void ExecuteDodge(const TankList& tanks, int choice);
void ExecuteApproach(const TankList& tanks, int choice);
int ColToCentre(int c);
int ColToSide(int c);
int DecClamped(int v);
int IncClamped(int v);

}  // namespace tanks
