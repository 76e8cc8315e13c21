// Wave path finding on the level's grid: a cost-weighted spread over the 8-neighbourhood (a
// Dijkstra search driven by integer waiting times) from one cell to another. The caller supplies
// the cost of entering each cell; the result is the list of cells from start to goal. One search
// map is module state; searches run one at a time on the game thread.
#pragma once
#include <cstdint>
#include <vector>

// Directions: 0 up, then clockwise in steps of 45 degrees (x grows right, y grows down).
constexpr int32_t kDirDX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kDirDY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct TPathPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPathPoint&, const TPathPoint&) = default;
};
using TPath = std::vector<TPathPoint>;

// A unit's route: the first Length points are valid; the array may be longer and is reused.
struct TPathGroup {
  TPath Points;
  int32_t Length = 0;
};

// The cost of entering cell (x, y) by direction dir (0..7); negative means it cannot be entered.
using TCostFunction = int32_t (*)(int32_t x, int32_t y, int32_t dir);

struct TWaveItem {
  int32_t X = 0, Y = 0, Cost = 0, Dir = 0;
};

// The items of one wave, in insertion order. The array grows by 256 and keeps its capacity
// across Clear, so repeated searches do not reallocate.
class TWave {
 public:
  TWave() { Clear(); }
  virtual ~TWave() = default;

  void Clear();
  void Add(int32_t x, int32_t y, int32_t cost, int32_t dir);
  bool First();
  bool Next();
  TWaveItem Current() const { return Items[Index]; }

  std::vector<TWaveItem> Items;
  int32_t Index = 0;
  int32_t Count = 0;
  int32_t MinCost = 0;
};

// Grid size of the search map; set by SetMapSize.
extern int32_t MapWidth;
extern int32_t MapHeight;

// Searches run since the program started (for statistics).
extern int64_t SearchCount;

// Sizes the search map to height rows of width cells (a non-positive size gives an empty map).
void SetMapSize(int32_t width, int32_t height);

// Searches from (x1, y1) to (x2, y2) with the given costs and writes the route into path.
// path.Length is 0 when the goal cannot be reached or either end lies outside the grid;
// otherwise Points[0] is the start and Points[Length - 1] the goal.
void FindPath(TPathGroup& path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TCostFunction cost);

// The search map's cell after a search: Step is -1 for unreached cells, else the number of moves
// along the route that settled it; Dir is the direction it was entered by. For tests and tools.
struct TPathCell {
  int32_t Step = -1;
  int32_t Dir = 0;
};
const TPathCell* PathCellAt(int32_t x, int32_t y);
