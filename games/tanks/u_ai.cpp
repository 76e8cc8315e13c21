/*
 * Decides the computer's answer to an order and carries it out for its battalion. ComputerTurn
 * weighs how many of its tanks aim at the player against how many stand in a shell's path, then
 * fires, dodges, approaches or wanders. For moves and turns, the tanks vote into a shared score
 * table, BestChoice picks one entry, and an Execute function applies it to those tanks it suits.
 * The decisions read BattleGrid and DangerMap, so both must be up to date.
 */
#include "u_ai.h"

namespace tanks {

int ColToCentre(int c) { return c <= 8 ? c + 1 : c - 1; }

// The edge columns stay put, since a further step would leave the field: 1 gives 1, 8 gives 7, 9
// gives 10 and 16 gives 16.
int ColToSide(int c) {
  if (c == 1 || c == kCells) return c;
  return c <= 8 ? c - 1 : c + 1;
}

int DecClamped(int v) { return v > 1 ? v - 1 : v; }
int IncClamped(int v) { return v < kCells ? v + 1 : v; }

// Only a strictly higher score replaces the best, so ties go to the lower number and an all-zero
// table gives 1.
int BestChoice(const Scores& scores) {
  int best = 1;
  for (int k = 2; k <= 8; ++k)
    if (scores[k] > scores[best]) best = k;
  return best;
}

int32_t LookAlong(int col, int row, int heading) {
  const Delta d = HeadingDelta(heading);
  if (d.dc == 0 && d.dr == 0) return 0;  // no line to look along
  int32_t count = 0;
  int32_t result = 0;
  // The step comes before the look, so the starting tank does not see itself. From row 1 down to a
  // player tank in row 16 the result is 15. A computer tank in between ends the search with 0,
  // while reserved cells are looked past.
  while (OnField(col, row)) {
    col += d.dc;
    row += d.dr;
    ++count;
    const int v = CellCode(col, row);
    if (v >= kTankBase && v < kTankBase + 8) result = count;
    if (v >= kTankBase && v < kReservedBase) break;
  }
  return result;
}

TankList ComputerTanks() {
  TankList list;
  for (int i = 1; i <= LiveCount; ++i) {
    Robot* tank = LiveTank(i);
    if (tank && tank->Kind >= 8) list.push_back(tank);
  }
  return list;
}

int32_t CountAimed(const TankList& tanks) {
  int32_t n = 0;
  for (const Robot* t : tanks)
    if (LookAlong(t->Col, t->Row, t->Heading) > 0) n += 10;
  return n;
}

int32_t CountThreatened() {
  int32_t n = 0;
  for (int c = 1; c <= kCells; ++c)
    for (int r = 1; r <= kCells; ++r) {
      const int v = CellCode(c, r);
      if (v >= kTankBase + 9 && v < kReservedBase && DangerMap[c][r]) n += 10;
    }
  return n;
}

// With free set, only the destination of a straight move must be out of danger; otherwise the
// opposite neighbour must be clear too. The random 20 is less than one tank's vote of 100, so it
// only decides between equally good choices.
void ScoreDodges(const TankList& tanks, Scores& scores, bool free) {
  if (free) scores[1 + Random(6)] += 20;
  const auto& D = DangerMap;
  for (const Robot* t : tanks) {
    const int c = t->Col, r = t->Row;
    const int up = DecClamped(r), down = IncClamped(r), left = DecClamped(c), right = IncClamped(c);
    if ((free || !D[c][down]) && !D[c][up]) scores[1] += 100;
    if ((free || !D[left][r]) && !D[right][r]) scores[2] += 100;
    if (!D[c][down] && (free || !D[c][up])) scores[3] += 100;
    if (!D[left][r] && (free || !D[right][r])) scores[4] += 100;
    if (!D[ColToCentre(c)][r]) scores[5] += 100;
    if (!D[ColToSide(c)][r]) scores[6] += 100;
  }
  ExecuteDodge(tanks, BestChoice(scores));
}

void ExecuteDodge(const TankList& tanks, int choice) {
  for (Robot* t : tanks) {
    int c = t->Col, r = t->Row;
    switch (choice) {
      case 1: r -= 1; break;
      case 2: c += 1; break;
      case 3: r += 1; break;
      case 4: c -= 1; break;
      case 5: c = ColToCentre(c); break;
      case 6: c = ColToSide(c); break;
      // This continues the tank loop, not the switch: any other choice moves nobody.
      default: continue;
    }
    if (!InGrid(c, r)) continue;
    // A threatened tank moves even into another threatened cell, but one out of danger does not
    // step into it.
    if (DangerMap[t->Col][t->Row] || !DangerMap[c][r]) OrderMove(*t, c, r);
  }
}

void ExecuteApproach(const TankList& tanks, int choice) {
  for (Robot* t : tanks) {
    const int c = t->Col, r = t->Row;
    switch (choice) {
      case 1: if (LookAlong(c, r, 0) > 0) OrderMove(*t, c, r - 1); break;
      case 2: if (LookAlong(c, r, 64) > 0) OrderMove(*t, c + 1, r); break;
      case 3: if (LookAlong(c, r, 128) > 0) OrderMove(*t, c, r + 1); break;
      case 4: if (LookAlong(c, r, 192) > 0) OrderMove(*t, c - 1, r); break;
      case 7: {
        // Adding 192 modulo 256 is a quarter turn left: 0 becomes 192 and 64 becomes 0.
        const int h = (t->Heading + 192) % 256;
        if (LookAlong(c, r, h) > 0) t->Heading = h;
        break;
      }
      case 8: {
        const int h = (t->Heading + 64) % 256;
        if (LookAlong(c, r, h) > 0) t->Heading = h;
        break;
      }
      default: break;
    }
  }
}

void ComputerTurn() {
  Out().EnableButtons(false);
  LastOrderTick = TickCount;
  const TankList tanks = ComputerTanks();
  const int32_t attack = CountAimed(tanks);
  const int32_t threat = CountThreatened();
  Scores scores{};

  if (attack > 0 && ((threat <= attack && 2 * SideCount[1] >= SideCount[0]) || attack > 3 * threat)) {
    for (Robot* t : tanks)
      if (LookAlong(t->Col, t->Row, t->Heading) > 0) Fire(*t);
    return;
  }
  // Threat counts 10 per tank, so with 10 tanks left the limit is 30 and a fourth threatened tank
  // starts a dodge; with 2 left, one is enough.
  if (threat > 3 * SideCount[1]) {
    scores[3] = 10;
    ScoreDodges(tanks, scores, false);
    return;
  }
  // This 10 is the fallback: any vote of 100 beats it, so 6 wins only when no tank has a player
  // tank in line, and that leads to wandering.
  scores[6] = 10;
  for (const Robot* t : tanks) {
    const int c = t->Col, r = t->Row;
    if (LookAlong(c, r, 0) > 0) scores[1] += 100;
    if (LookAlong(c, r, 64) > 0) scores[2] += 100;
    if (LookAlong(c, r, 128) > 0) scores[3] += 100;
    if (LookAlong(c, r, 192) > 0) scores[4] += 100;
    if (LookAlong(c, r, (t->Heading + 192) % 256) > 0) scores[7] += 100;
    if (LookAlong(c, r, (t->Heading + 64) % 256) > 0) scores[8] += 100;
  }
  const int choice = BestChoice(scores);
  if (choice == 6)
    ScoreDodges(tanks, scores, true);
  else
    ExecuteApproach(tanks, choice);
}

}  // namespace tanks
