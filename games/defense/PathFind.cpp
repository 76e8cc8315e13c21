#include "PathFind.h"

#include <algorithm>
#include <limits>
#include <utility>

int32_t MapWidth = 0;
int32_t MapHeight = 0;
int64_t SearchCount = 0;

namespace {

constexpr int32_t kGrowStep = 256;

std::vector<TPathCell> searchMap;  // MapHeight rows of MapWidth cells
TCostFunction costFunction = nullptr;
// The two waves live as long as the program so their arrays are reused by every search.
TWave waveA;
TWave waveB;

bool insideGrid(int32_t x, int32_t y) { return x >= 0 && x < MapWidth && y >= 0 && y < MapHeight; }

TPathCell& cellAt(int32_t x, int32_t y) {
  return searchMap[static_cast<size_t>(y) * static_cast<size_t>(MapWidth) + static_cast<size_t>(x)];
}

int32_t CellCost(int32_t x, int32_t y, int32_t dir) {
  if (!insideGrid(x, y)) return -1;
  return costFunction(x, y, dir % 8);
}

void Spread(const TWaveItem& from, TWave& next) {
  for (int32_t dir = 0; dir < 8; ++dir) {
    const int32_t nx = from.X + kDirDX[dir];
    const int32_t ny = from.Y + kDirDY[dir];
    const int32_t c = CellCost(nx, ny, dir);
    if (c >= 0 && cellAt(nx, ny).Step < 0) next.Add(nx, ny, c, dir);
  }
}

// Runs the waves until the goal settles or every wave runs dry.
void Search(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  for (TPathCell& cell : searchMap) cell.Step = -1;
  TWave* cur = &waveA;
  TWave* nxt = &waveB;
  cur->Clear();
  nxt->Clear();
  cellAt(x1, y1).Step = 0;
  cur->Add(x1, y1, 0, 0);
  Spread(cur->Current(), *nxt);
  bool found = x1 == x2 && y1 == y2;
  while (!found) {
    std::swap(cur, nxt);
    nxt->Clear();
    if (!cur->First()) return;
    do {
      const TWaveItem item = cur->Current();
      const int32_t rest = item.Cost - cur->MinCost;
      TPathCell& cell = cellAt(item.X, item.Y);
      // A cell settles once and stays settled, so a waiting copy of a settled cell would only be
      // skipped later: it is dropped now. That changes no settling and no order, only how far
      // the next wave advances at once.
      if (cell.Step >= 0) continue;
      if (rest >= 1) {
        nxt->Add(item.X, item.Y, rest, item.Dir);
        continue;
      }
      cell.Step = cellAt(item.X - kDirDX[item.Dir], item.Y - kDirDY[item.Dir]).Step + 1;
      cell.Dir = item.Dir;
      if (item.X == x2 && item.Y == y2) {
        found = true;
        break;
      }
      Spread(item, *nxt);
    } while (cur->Next());
  }
}

void BuildRoute(TPathGroup& path, int32_t x2, int32_t y2) {
  path.Length = 0;
  const int32_t steps = cellAt(x2, y2).Step;
  if (steps < 0) return;
  if (path.Points.size() < static_cast<size_t>(steps) + 1) path.Points.resize(static_cast<size_t>(steps) + kGrowStep);
  path.Length = steps + 1;
  int32_t x = x2, y = y2;
  while (cellAt(x, y).Step > 0) {
    const TPathCell& cell = cellAt(x, y);
    path.Points[static_cast<size_t>(cell.Step)] = {x, y};
    x -= kDirDX[cell.Dir];
    y -= kDirDY[cell.Dir];
  }
  path.Points[0] = {x, y};
}

}  // namespace

void TWave::Clear() {
  Index = 0;
  Count = 0;
  MinCost = std::numeric_limits<int32_t>::max();
}

void TWave::Add(int32_t x, int32_t y, int32_t cost, int32_t dir) {
  if (static_cast<size_t>(Count) >= Items.size()) Items.resize(Items.size() + kGrowStep);
  Items[static_cast<size_t>(Count)] = {x, y, cost, dir};
  MinCost = std::min(MinCost, cost);
  ++Count;
}

bool TWave::First() {
  Index = 0;
  return Count > 0;
}

bool TWave::Next() {
  ++Index;
  return Index < Count;
}

void SetMapSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) width = height = 0;
  MapWidth = width;
  MapHeight = height;
  searchMap.assign(static_cast<size_t>(width) * static_cast<size_t>(height), TPathCell{});
}

void FindPath(TPathGroup& path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TCostFunction cost) {
  path.Length = 0;
  costFunction = cost;
  // The game only asks for cells inside the grid; anything else is no route rather than a read
  // outside the search map.
  if (!cost || !insideGrid(x1, y1) || !insideGrid(x2, y2)) return;
  ++SearchCount;
  Search(x1, y1, x2, y2);
  BuildRoute(path, x2, y2);
}

const TPathCell* PathCellAt(int32_t x, int32_t y) { return insideGrid(x, y) ? &cellAt(x, y) : nullptr; }
