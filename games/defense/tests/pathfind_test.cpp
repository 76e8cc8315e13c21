// Routes of the wave search with plain cost functions: the game's 6/7 costs over a set of
// occupied cells, and uneven costs that make items wait across waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "PathFind.h"

// Checks FindPath in three ways: against routes written out by hand, against the cheapest cost
// from an independent search, and cell by cell against a plain rewrite of the wave search. The
// grid is global, so SetMapSize must run before each search, and PathCellAt reads what the latest
// search left there. The cost functions read the globals occupied and cellCosts, which a test must
// fill before it calls FindPath. GoogleTest uses this printer to show points readably when a
// comparison fails.
void PrintTo(const TPathPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace {

// Outlives a single test, so each test that searches with gameCost sets or clears it first.
std::set<std::pair<int, int>> occupied;

// Even directions are straight and cost 6, odd ones are diagonal and cost 7; -1 closes the cell
// being entered.
int32_t gameCost(int32_t x, int32_t y, int32_t dir) {
  if (occupied.count({x, y})) return -1;
  return dir % 2 == 0 ? 6 : 7;
}

std::vector<int32_t> cellCosts;  // per cell, row by row; -1 blocked

// Indexes by MapWidth without a bounds check, so cellCosts must match the size last given to
// SetMapSize and the cell must lie on the grid. A cell of cost 5 costs 5 to enter straight and 6
// diagonally.
int32_t tableCost(int32_t x, int32_t y, int32_t dir) {
  const int32_t c = cellCosts[static_cast<size_t>(y * MapWidth + x)];
  return c < 0 ? -1 : c + dir % 2;
}

// Points may be longer than the route and hold leftovers, so only the first Length entries are
// taken; a Length of 0 gives an empty route.
TPath routeOf(const TPathGroup& group) { return TPath(group.Points.begin(), group.Points.begin() + group.Length); }

// An empty expected route means that none may be found.
struct RouteCase {
  const char* name;
  int w, h;
  TPathPoint from, to;
  std::vector<std::pair<int, int>> blocked;
  TPath expected;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, FindsTheExpectedRoute) {
  const RouteCase& c = GetParam();
  occupied = std::set<std::pair<int, int>>(c.blocked.begin(), c.blocked.end());
  SetMapSize(c.w, c.h);
  TPathGroup path;
  FindPath(path, c.from.X, c.from.Y, c.to.X, c.to.Y, gameCost);
  EXPECT_EQ(routeOf(path), c.expected);
}

// Two diagonals cost 14 against 24 for four straight steps. From (0, 0) to (2, 1) both orders of
// one straight and one diagonal step cost 13, so the expected route fixes the tie rule as well as
// the cost. A change in the order of directions or of waiting items can therefore fail these cases
// while routes stay cheapest.
const RouteCase kRoutes[] = {
    {"Straight", 10, 10, {0, 0}, {3, 0}, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {"TwoDiagonalsBeatFourStraight", 10, 10, {0, 0}, {2, 2}, {}, {{0, 0}, {1, 1}, {2, 2}}},
    {"EqualCostFirstSettledWins", 10, 10, {0, 0}, {2, 1}, {}, {{0, 0}, {1, 0}, {2, 1}}},
    {"DiagonalThenDown", 10, 10, {0, 0}, {1, 2}, {}, {{0, 0}, {1, 1}, {1, 2}}},
    {"StartIsGoal", 10, 10, {5, 5}, {5, 5}, {}, {{5, 5}}},
    {"BoxedInStart", 10, 10, {0, 0}, {3, 3}, {{1, 0}, {1, 1}, {0, 1}}, {}},
    {"AroundAWallOfUnits", 10, 10, {0, 1}, {4, 1}, {{2, 0}, {2, 1}, {2, 2}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 1}}},
    {"OccupiedGoal", 10, 10, {0, 0}, {4, 4}, {{4, 4}}, {}},
    {"GoalOutsideTheGrid", 10, 10, {0, 0}, {10, 3}, {}, {}},
    {"GoalAboveTheGrid", 10, 10, {2, 2}, {2, -1}, {}, {}},
    {"StartOutsideTheGrid", 10, 10, {-1, 0}, {3, 0}, {}, {}},
    // Both ways round cost 40; the straight first step settles before the diagonal one, so
    // the cells spread from it win the later ties.
    {"ThroughTheOnlyGap", 7, 5, {0, 2}, {6, 2}, {{3, 0}, {3, 1}, {3, 2}, {3, 3}},
     {{0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 3}, {5, 2}, {6, 2}}},
    {"UpIsTriedBeforeDown", 10, 10, {0, 5}, {4, 5}, {{2, 5}},
     {{0, 5}, {1, 4}, {2, 4}, {3, 4}, {4, 5}}},
    {"SealedGoal", 10, 10, {0, 0}, {8, 8}, {{7, 7}, {8, 7}, {9, 7}, {7, 8}, {9, 8}, {7, 9}, {8, 9}, {9, 9}}, {}},
    {"OneCellWideCorridor", 1, 6, {0, 0}, {0, 5}, {}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
};

INSTANTIATE_TEST_SUITE_P(DefensePathFind, RouteTable, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefensePathFind, ARouteArrayIsReusedAndOnlyItsLengthCounts) {
  occupied.clear();
  SetMapSize(10, 10);
  TPathGroup path;
  FindPath(path, 0, 0, 9, 0, gameCost);
  // Nine moves make ten points, as the start is included.
  ASSERT_EQ(path.Length, 10);
  const size_t capacity = path.Points.size();
  EXPECT_GE(capacity, 256u);
  FindPath(path, 0, 0, 1, 1, gameCost);
  EXPECT_EQ(routeOf(path), (TPath{{0, 0}, {1, 1}}));
  // The array keeps its size for a shorter route; the old points stay behind the new end.
  EXPECT_EQ(path.Points.size(), capacity);
  // These are the only three neighbours of the corner (0, 0), so the start is shut in.
  occupied = {{1, 1}, {1, 0}, {0, 1}};
  FindPath(path, 0, 0, 5, 5, gameCost);
  EXPECT_EQ(path.Length, 0);
}

// Three diagonal and three straight moves cost 39 in all, yet Step runs from 0 at the start to 6
// at the goal.
TEST(DefensePathFind, SettledCellsCountMovesNotCost) {
  occupied.clear();
  SetMapSize(10, 10);
  TPathGroup path;
  FindPath(path, 0, 0, 6, 3, gameCost);
  ASSERT_EQ(path.Length, 7);
  for (int32_t i = 0; i < path.Length; ++i) {
    const TPathCell* cell = PathCellAt(path.Points[i].X, path.Points[i].Y);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Step, i);
  }
  EXPECT_EQ(PathCellAt(10, 0), nullptr);
}

// Start and goal are equal here, but neither lies on the grid, so not even a route of one cell
// results.
TEST(DefensePathFind, AnEmptyGridHasNoRoutes) {
  SetMapSize(0, 5);
  EXPECT_EQ(MapWidth, 0);
  TPathGroup path;
  FindPath(path, 0, 0, 0, 0, gameCost);
  EXPECT_EQ(path.Length, 0);
}

// Cheapest total cost by an independent search, to check that waiting items settle cells by
// their cheapest arrival.
int32_t cheapestCost(int w, int h, TPathPoint from, TPathPoint to) {
  // INT_MAX marks a cell not reached, and is also the answer when there is no way to the goal.
  std::vector<int32_t> best(static_cast<size_t>(w * h), INT_MAX);
  using Entry = std::pair<int32_t, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  best[static_cast<size_t>(from.Y * w + from.X)] = 0;
  open.push({0, from.Y * w + from.X});
  while (!open.empty()) {
    auto [cost, at] = open.top();
    open.pop();
    // A cell is pushed again whenever a cheaper way to it turns up, so outdated entries are
    // dropped here.
    if (cost > best[static_cast<size_t>(at)]) continue;
    const int x = at % w, y = at / w;
    for (int dir = 0; dir < 8; ++dir) {
      const int nx = x + kDirDX[dir], ny = y + kDirDY[dir];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      // The cost belongs to the cell entered. The start is never charged, so a route may begin on
      // a blocked cell.
      const int32_t step = tableCost(nx, ny, dir);
      if (step < 0) continue;
      const int next = ny * w + nx;
      if (cost + step < best[static_cast<size_t>(next)]) {
        best[static_cast<size_t>(next)] = cost + step;
        open.push({cost + step, next});
      }
    }
  }
  return best[static_cast<size_t>(to.Y * w + to.X)];
}

TEST(DefensePathFind, UnevenCostsGiveACheapestRouteOfNeighbours) {
  // A fixed seed makes a failing round repeatable.
  std::mt19937 random(7);
  const int w = 24, h = 17;
  for (int round = 0; round < 40; ++round) {
    SetMapSize(w, h);
    cellCosts.assign(static_cast<size_t>(w * h), 0);
    // About one cell in five is blocked; the others cost 1 to 30.
    for (int32_t& c : cellCosts) c = random() % 5 == 0 ? -1 : static_cast<int32_t>(1 + random() % 30);
    const TPathPoint from{static_cast<int32_t>(random() % w), static_cast<int32_t>(random() % h)};
    const TPathPoint to{static_cast<int32_t>(random() % w), static_cast<int32_t>(random() % h)};
    TPathGroup path;
    FindPath(path, from.X, from.Y, to.X, to.Y, tableCost);
    const int32_t expected = cheapestCost(w, h, from, to);
    if (expected == INT_MAX) {
      EXPECT_EQ(path.Length, 0) << "round " << round;
      continue;
    }
    ASSERT_GE(path.Length, 1) << "round " << round;
    EXPECT_EQ(path.Points[0], from);
    EXPECT_EQ(path.Points[static_cast<size_t>(path.Length - 1)], to);
    int32_t total = 0;
    for (int32_t i = 1; i < path.Length; ++i) {
      const TPathPoint a = path.Points[static_cast<size_t>(i - 1)], b = path.Points[static_cast<size_t>(i)];
      // The predicate ignores the element it is given and counts positions in d, so that it can
      // compare both offsets of a direction. The distance from the beginning is the direction, or
      // 8 if the two points are not neighbours.
      const auto dir = std::find_if(std::begin(kDirDX), std::end(kDirDX), [&, d = 0](int32_t) mutable {
                         const bool hit = a.X + kDirDX[d] == b.X && a.Y + kDirDY[d] == b.Y;
                         ++d;
                         return hit;
                       }) - std::begin(kDirDX);
      ASSERT_LT(dir, 8) << "round " << round << ": points " << i - 1 << " and " << i << " are not neighbours";
      total += tableCost(b.X, b.Y, static_cast<int32_t>(dir));
    }
    // Several routes can share the lowest cost, so the sums are compared and not the points.
    EXPECT_EQ(total, expected) << "round " << round;
  }
}

// The wave search exactly as it is described, waiting copies of settled cells included, to hold
// the search to its settling order on uneven costs.
struct LiteralSearch {
  int w, h;
  std::vector<TPathCell> map;
  TPath route;

  LiteralSearch(int width, int height) : w(width), h(height), map(static_cast<size_t>(width * height)) {}
  TPathCell& at(int x, int y) { return map[static_cast<size_t>(y * w + x)]; }

  // Both ends must lie on the grid, as nothing here checks them. The route stays empty if the goal
  // is never settled.
  void run(TPathPoint from, TPathPoint to) {
    // The cost is what remains before the item arrives, not the total from the start; dir is the
    // direction by which it enters the cell.
    struct Item {
      int x, y, cost, dir;
    };
    // Queues each open, unsettled neighbour. A cell can be queued from several sides at once; the
    // first item to come due settles it.
    auto spread = [&](const Item& it, std::vector<Item>& next, int& minCost) {
      for (int dir = 0; dir < 8; ++dir) {
        const int nx = it.x + kDirDX[dir], ny = it.y + kDirDY[dir];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int c = tableCost(nx, ny, dir);
        if (c >= 0 && at(nx, ny).Step < 0) next.push_back({nx, ny, c, dir}), minCost = std::min(minCost, c);
      }
    };
    for (TPathCell& c : map) c.Step = -1;
    std::vector<Item> cur, nxt;
    int curMin = INT_MAX, nxtMin = INT_MAX;
    at(from.X, from.Y).Step = 0;
    // The start is settled by hand at step 0. If it is also the goal, the loop is skipped and the
    // route is that one cell.
    spread({from.X, from.Y, 0, 0}, nxt, nxtMin);
    bool found = from == to;
    while (!found) {
      std::swap(cur, nxt);
      curMin = nxtMin;
      nxt.clear();
      nxtMin = INT_MAX;
      if (cur.empty()) break;
      for (const Item& it : cur) {
        // Costs fall by the wave's minimum. With items of 6 and 7, the 6 settles now and the 7
        // waits with 1 left, which becomes a candidate for the next minimum.
        const int rest = it.cost - curMin;
        if (rest >= 1) {
          nxt.push_back({it.x, it.y, rest, it.dir});
          nxtMin = std::min(nxtMin, rest);
          continue;
        }
        // Tested only once the item is due, so copies of settled cells go on waiting and keep
        // their influence on the minimum and the order.
        if (at(it.x, it.y).Step >= 0) continue;
        // Stepping back against dir finds the cell the item came from, which was settled before it
        // was spread.
        at(it.x, it.y).Step = at(it.x - kDirDX[it.dir], it.y - kDirDY[it.dir]).Step + 1;
        at(it.x, it.y).Dir = it.dir;
        if (it.x == to.X && it.y == to.Y) {
          // Stopping here leaves the rest of the wave unsettled, which matters because the whole
          // grid is compared afterwards.
          found = true;
          break;
        }
        spread(it, nxt, nxtMin);
      }
    }
    route.clear();
    if (at(to.X, to.Y).Step < 0) return;
    // Filled from the goal backwards, with each cell's Step as its index.
    route.resize(static_cast<size_t>(at(to.X, to.Y).Step + 1));
    int x = to.X, y = to.Y;
    while (at(x, y).Step > 0) {
      route[static_cast<size_t>(at(x, y).Step)] = {x, y};
      const int d = at(x, y).Dir;
      x -= kDirDX[d], y -= kDirDY[d];
    }
    route[0] = {x, y};
  }
};

TEST(DefensePathFind, SettlesEveryCellAsTheLiteralWaveSearchDoes) {
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    const int w = 5 + static_cast<int>(random() % 30), h = 5 + static_cast<int>(random() % 20);
    SetMapSize(w, h);
    cellCosts.assign(static_cast<size_t>(w * h), 0);
    const uint32_t spread = 1 + random() % 20;
    // Costs run from 0 to spread - 1, so a straight step can be free and an item can be due at
    // once in the next wave.
    for (int32_t& c : cellCosts) c = random() % 6 == 0 ? -1 : static_cast<int32_t>(random() % spread);
    const TPathPoint from{static_cast<int32_t>(random() % w), static_cast<int32_t>(random() % h)};
    const TPathPoint to{static_cast<int32_t>(random() % w), static_cast<int32_t>(random() % h)};
    TPathGroup path;
    FindPath(path, from.X, from.Y, to.X, to.Y, tableCost);
    LiteralSearch literal(w, h);
    literal.run(from, to);
    ASSERT_EQ(routeOf(path), literal.route) << "round " << round;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const TPathCell& ours = *PathCellAt(x, y);
        const TPathCell& theirs = literal.at(x, y);
        ASSERT_EQ(ours.Step, theirs.Step) << "round " << round << " cell " << x << "," << y;
        // Only cells entered by a move have a direction to compare; the start and unsettled cells
        // do not.
        if (ours.Step > 0) {
          ASSERT_EQ(ours.Dir, theirs.Dir) << "round " << round << " cell " << x << "," << y;
        }
      }
  }
}

// 300 items need two blocks of 256, hence 512. The last cost added is the lowest: 1000 - 299 =
// 701. Clear resets the count and the minimum but keeps the storage for reuse.
TEST(DefensePathWave, GrowsBy256AndKeepsItsItemsAcrossClear) {
  TWave wave;
  EXPECT_EQ(wave.Count, 0);
  EXPECT_FALSE(wave.First());
  for (int i = 0; i < 300; ++i) wave.Add(i, -i, 1000 - i, i % 8);
  EXPECT_EQ(wave.Items.size(), 512u);
  EXPECT_EQ(wave.MinCost, 701);
  ASSERT_TRUE(wave.First());
  EXPECT_EQ(wave.Current().X, 0);
  ASSERT_TRUE(wave.Next());
  EXPECT_EQ(wave.Current().Y, -1);
  wave.Clear();
  EXPECT_EQ(wave.Count, 0);
  EXPECT_EQ(wave.MinCost, INT_MAX);
  EXPECT_EQ(wave.Items.size(), 512u);
}

}  // namespace
