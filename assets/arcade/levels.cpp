#include "level_designs.h"

#include <assets/generator.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace arcade_data {

using namespace arcade;

namespace {

// Arrows out of the way: the bottom-right corner, where no route of these levels goes.
constexpr ArrowPlace park(int i) { return {static_cast<float>(1024 - 60 * (5 - i)), 710, Right}; }

Rect wallRect(const Tiles& t) { return {t.x * 50.0f, t.y * 50.0f, t.w * 50.0f, t.h * 50.0f}; }

void placeArrows(Game& game, const LevelDesign& design) {
  for (int i = 0; i < kArrows; ++i) {
    game.arrows[i] = Arrow{};
    game.arrows[i].x = design.solution[i].x;
    game.arrows[i].y = design.solution[i].y;
    game.arrows[i].dir = design.solution[i].dir;
  }
}

bool foodFits(const Food& f, const Map& map) {
  if (f.x < 0 || f.y < 24 || f.x + f.w > kScreenWidth || f.y + f.h > kScreenHeight) return false;
  for (const Rect& w : map.walls)
    if (overlap(f.rect(), w)) return false;
  for (const auto& [x, y] : map.points)
    if (std::fabs(x - f.x) < 70 && std::fabs(y - f.y) < 60) return false;
  return true;
}

} // namespace

const std::vector<LevelDesign>& levelDesigns() {
  static const std::vector<LevelDesign> designs = {
      // 1: open water; two arrows make a loop through the middle.
      {{}, 60, 200, {{{500, 180, Down}, {500, 560, Left}, park(2), park(3), park(4)}}, 700, 10},
      // 2: one reef across the middle.
      {{{6, 6, 8, 2}}, 60, 100, {{{850, 80, Down}, {850, 480, Left}, {150, 480, Up}, park(3), park(4)}}, 900, 12},
      // 3: two pillars.
      {{{5, 3, 2, 8}, {13, 3, 2, 8}}, 60, 60,
       {{{440, 40, Down}, {440, 600, Right}, {820, 600, Up}, {820, 40, Right}, park(4)}}, 1000, 14},
      // 4: a box in the centre with a gap.
      {{{7, 4, 6, 1}, {7, 10, 6, 1}, {7, 5, 1, 5}}, 60, 60,
       {{{600, 40, Down}, {600, 560, Left}, {200, 560, Up}, {200, 140, Right}, park(4)}}, 1100, 15},
      // 5: corridors.
      {{{0, 4, 14, 1}, {6, 9, 14, 1}}, 40, 40,
       {{{900, 40, Down}, {900, 300, Left}, {60, 300, Down}, {60, 560, Right}, park(4)}}, 1200, 16},
      // 6: a maze of blocks.
      {{{3, 2, 2, 2}, {9, 2, 2, 2}, {15, 2, 2, 2}, {6, 7, 2, 2}, {12, 7, 2, 2}, {3, 11, 2, 2}, {15, 11, 2, 2}},
       60, 300, {{{280, 280, Up}, {280, 20, Right}, {700, 20, Down}, {700, 520, Left}, {520, 520, Up}}}, 1300, 18},
      // 7: a spiral: in at the top left, round, and into its heart.
      {{{2, 2, 16, 1}, {17, 3, 1, 10}, {2, 12, 15, 1}, {2, 5, 1, 7}, {5, 5, 10, 1}, {5, 6, 1, 4}},
       40, 40, {{{20, 20, Down}, {20, 175, Right}, {790, 175, Down}, {320, 550, Up}, park(4)}}, 1400, 20},
      // 8: the gauntlet.
      {{{4, 0, 1, 5}, {4, 8, 1, 7}, {9, 3, 1, 9}, {14, 0, 1, 6}, {14, 9, 1, 6}, {17, 6, 3, 1}},
       40, 330, {{{310, 330, Up}, {520, 20, Down}, {400, 20, Right}, {580, 650, Right}, {800, 330, Down}}}, 1500, 22},
  };
  return designs;
}

Map buildMap(const LevelDesign& design) {
  Map map;
  for (const Tiles& t : design.walls) map.walls.push_back(wallRect(t));
  map.startX = design.startX;
  map.startY = design.startY;
  Game game;
  game.map = map;
  InitFish(game);
  placeArrows(game, design);
  std::vector<Rect> route;
  for (int i = 0; i < design.routeSteps; ++i) {
    FishStep(game);
    route.push_back(game.fish.rect());
  }
  // One point in each equal stretch of the route, at the first place in it where one fits.
  const size_t stretch = route.size() / static_cast<size_t>(design.food);
  for (size_t start = 0; start + stretch <= route.size(); start += stretch)
    for (size_t i = start + stretch / 2; i < start + stretch; ++i) {
      const Rect& r = route[i];
      Food f;
      // Kept on the screen and below the score line; it still lies across the fish's way.
      f.x = std::clamp(std::round(r.x + r.w / 2 - f.w / 2), 0.0f, kScreenWidth - f.w);
      f.y = std::clamp(std::round(r.y + r.h / 2 - f.h / 2), 24.0f, kScreenHeight - f.h);
      if (!foodFits(f, map)) continue;
      map.points.emplace_back(f.x, f.y);
      break;
    }
  return map;
}

int stepsToFinish(const std::filesystem::path& dataDir, int level, const LevelDesign& design, int maxSteps) {
  Game game;
  game.dataDir = dataDir;
  game.levelCount = readLevelCount(game);
  game.level = level;
  if (!LoadLevel(game) || game.map.points.empty()) return -1;
  InitPoints(game);
  InitFish(game);
  placeArrows(game, design);
  game.screen = Play;
  for (int step = 1; step <= maxSteps; ++step) {
    ArcadeTick(game, StepInput{});
    if (game.level != level) return step;
  }
  return -1;
}

} // namespace arcade_data

ASSET_GENERATOR(levels) {
  using namespace arcade_data;
  const auto& designs = levelDesigns();
  std::filesystem::create_directories(outDir / "map");
  std::ofstream(outDir / "map" / "maps.ini", std::ios::binary) << "[lvl]\r\ncount=" << designs.size() << "\r\n";
  for (size_t i = 0; i < designs.size(); ++i) {
    const arcade::Map map = buildMap(designs[i]);
    const std::vector<uint8_t> bytes = arcade::encodeMap(map);
    std::ofstream(outDir / "map" / ("lvl" + std::to_string(i + 1) + ".map"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Every level must be finished by its arrows, with the food the map holds.
  for (size_t i = 0; i < designs.size(); ++i) {
    const int steps = stepsToFinish(outDir, static_cast<int>(i + 1), designs[i], 20000);
    const auto map = arcade::readMap(outDir / "map" / ("lvl" + std::to_string(i + 1) + ".map"));
    std::printf("level %zu: %zu walls, %zu points, finished in %d steps\n", i + 1, map->walls.size(),
                map->points.size(), steps);
    if (steps < 0 || map->points.size() < 6)
      throw std::runtime_error("level " + std::to_string(i + 1) + " cannot be finished with its arrows");
  }
}
