// The occupancy index: per cell, how many living units stand there (by their rounded position),
// and how many of them block even with the pass-through switch on (everything but enemies and
// algae). It answers the path cost of a cell in constant time with the same result as scanning
// every unit, so a search on a full level costs what a search on an empty one does.
#include <vector>

#include "u_game.h"
#include "u_math.h"

namespace defense {

int32_t SearchingUnit = 0;
bool PassThrough = false;

namespace {

struct TIndexed {
  int32_t cell = -1;  // -1: not in the index
  bool solid = false;
};

std::vector<uint16_t> allCount;    // living units per cell
std::vector<uint16_t> solidCount;  // living units per cell that block with pass-through on
std::array<TIndexed, kMaxUnits + 1> indexed;

bool passesThrough(uint8_t unitClass) { return unitClass == ucEnemy || unitClass == ucAlga; }

int32_t cellOf(const TUnit& u) {
  if (u.HitPoints <= 0) return -1;
  const int32_t x = Nearest(u.X), y = Nearest(u.Y);
  if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return -1;
  return y * MapWidth + x;
}

void removeFromIndex(int32_t unit) {
  TIndexed& entry = indexed[static_cast<size_t>(unit)];
  if (entry.cell < 0) return;
  --allCount[static_cast<size_t>(entry.cell)];
  if (entry.solid) --solidCount[static_cast<size_t>(entry.cell)];
  entry.cell = -1;
}

int32_t stepCost(int32_t dir) { return dir % 2 == 0 ? 6 : 7; }

bool insideGrid(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < MapWidth && y < MapHeight; }

}  // namespace

void UnitChanged(int32_t unit) {
  if (unit < 1 || unit > UnitCount || allCount.empty()) return;
  const TUnit& u = Units[static_cast<size_t>(unit)];
  const int32_t cell = cellOf(u);
  const bool solid = !passesThrough(u.Class);
  TIndexed& entry = indexed[static_cast<size_t>(unit)];
  if (entry.cell == cell && entry.solid == solid) return;
  removeFromIndex(unit);
  if (cell < 0) return;
  entry.cell = cell;
  entry.solid = solid;
  ++allCount[static_cast<size_t>(cell)];
  if (solid) ++solidCount[static_cast<size_t>(cell)];
}

void RebuildOccupancy() {
  const size_t cells = static_cast<size_t>(MapWidth) * static_cast<size_t>(MapHeight);
  allCount.assign(cells, 0);
  solidCount.assign(cells, 0);
  indexed.fill({});
  for (int32_t i = 1; i <= UnitCount; ++i) UnitChanged(i);
}

bool CellOccupied(int32_t x, int32_t y, int32_t searchingUnit, bool passThrough) {
  if (!insideGrid(x, y) || allCount.empty()) return true;
  const int32_t cell = y * MapWidth + x;
  int32_t count = passThrough ? solidCount[static_cast<size_t>(cell)] : allCount[static_cast<size_t>(cell)];
  if (searchingUnit >= 1 && searchingUnit <= UnitCount) {
    const TIndexed& self = indexed[static_cast<size_t>(searchingUnit)];
    if (self.cell == cell && (!passThrough || self.solid)) --count;
  }
  return count > 0;
}

int32_t CellCost(int32_t x, int32_t y, int32_t dir) {
  return CellOccupied(x, y, SearchingUnit, PassThrough) ? -1 : stepCost(dir);
}

int32_t ScanCellCost(int32_t x, int32_t y, int32_t dir) {
  if (!insideGrid(x, y)) return -1;
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& u = Units[static_cast<size_t>(i)];
    if (u.HitPoints <= 0 || i == SearchingUnit) continue;
    if (PassThrough && passesThrough(u.Class)) continue;
    if (Nearest(u.X) == x && Nearest(u.Y) == y) return -1;
  }
  return stepCost(dir);
}

int32_t AddUnit(const TUnit& unit) {
  if (UnitCount >= kMaxUnits) return 0;
  ++UnitCount;
  Units[static_cast<size_t>(UnitCount)] = unit;
  indexed[static_cast<size_t>(UnitCount)] = {};
  UnitChanged(UnitCount);
  return UnitCount;
}

}  // namespace defense
