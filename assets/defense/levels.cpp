// The four levels: "Data/Levels/<n>/Data.bmp", one pixel per cell, and "Config.ini". Level 1 is
// the tutorial (no enemies, everything it talks about within the first screen); levels 2 to 4
// grow, with more algae and robots to defend them, enemies coming from the far edges, shorter
// countdowns and more enemies. Every level has a wall border; scattered rock outcrops are drawn
// as wall but never sit on or beside an object.
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/image.h"
#include "assets/image_file.h"

namespace {

using assets::Color;

constexpr Color kOpen{255, 255, 255, 255};
constexpr Color kWall{0, 0, 0, 255};
constexpr Color kIntelligence{255, 0, 0, 255};
constexpr Color kCommandCenter{0, 255, 33, 255};
constexpr Color kRobot{255, 216, 0, 255};
constexpr Color kAlga{0, 148, 255, 255};
constexpr Color kSpawn{255, 106, 0, 255};
constexpr Color kPatrol{255, 0, 110, 255};

struct Cell {
  int x, y;
};

struct LevelPlan {
  int width, height;
  bool demo;
  int time;
  int enemies;
  Cell intelligence, commandCenter;
  std::vector<Cell> robots, algae, spawns, patrols;
  int rockClusters;  // scattered outcrops
  uint32_t seed;
};

const std::vector<LevelPlan>& plans() {
  static const std::vector<LevelPlan> levels = {
      // 1: the tutorial. The view at the start shows cells 1..15 across and 1..9 down; cell
      // (9, 9) stays free for the first move order.
      {20, 14, true, 300, 0, {3, 3}, {5, 5},
       {{12, 4}},
       {{13, 7}, {14, 7}, {13, 8}, {14, 8}},
       {},
       {{11, 8}},
       3, 101},
      // 2
      {36, 26, false, 240, 4, {4, 12}, {6, 13},
       {{8, 10}, {9, 15}, {11, 12}},
       {{15, 11}, {16, 11}, {15, 12}, {16, 12}, {17, 12}, {16, 13}},
       {{34, 3}, {34, 22}},
       {{14, 9}, {18, 14}},
       10, 202},
      // 3
      {48, 36, false, 200, 7, {4, 17}, {6, 18},
       {{8, 14}, {9, 20}, {11, 17}, {12, 23}, {13, 11}},
       {{18, 10}, {19, 10}, {18, 11}, {19, 11}, {20, 11},
        {18, 24}, {19, 24}, {20, 24}, {19, 25}, {20, 25}},
       {{46, 5}, {46, 30}, {34, 1}},
       {{17, 8}, {21, 13}, {21, 26}},
       18, 303},
      // 4
      {64, 48, false, 160, 10, {5, 23}, {7, 24},
       {{9, 19}, {10, 27}, {12, 23}, {13, 30}, {14, 16}, {16, 23}, {11, 34}},
       {{22, 12}, {23, 12}, {22, 13}, {23, 13}, {24, 13},
        {25, 23}, {26, 23}, {25, 24}, {26, 24},
        {22, 34}, {23, 34}, {24, 34}, {23, 35}, {24, 35}},
       {{62, 4}, {62, 43}, {46, 1}, {46, 46}},
       {{21, 10}, {27, 21}, {21, 36}, {26, 15}},
       28, 404},
  };
  return levels;
}

// Whether (x, y) is an object's cell or beside one, so rocks keep clear of objects.
bool nearObject(const assets::Image& map, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (!map.contains(x + dx, y + dy)) continue;
      const Color c = map.at(x + dx, y + dy);
      if (c != kOpen && c != kWall) return true;
    }
  return false;
}

void placeRocks(assets::Image& map, const LevelPlan& plan) {
  std::mt19937 random(plan.seed);
  for (int cluster = 0; cluster < plan.rockClusters; ++cluster) {
    int x = 2 + static_cast<int>(random() % static_cast<uint32_t>(plan.width - 4));
    int y = 2 + static_cast<int>(random() % static_cast<uint32_t>(plan.height - 4));
    const int size = 2 + static_cast<int>(random() % 5);
    for (int i = 0; i < size; ++i) {
      if (x > 1 && y > 1 && x < plan.width - 2 && y < plan.height - 2 && !nearObject(map, x, y))
        map.at(x, y) = kWall;
      x += static_cast<int>(random() % 3) - 1;
      y += static_cast<int>(random() % 3) - 1;
    }
  }
}

assets::Image drawLevel(const LevelPlan& plan) {
  assets::Image map(plan.width, plan.height, kOpen);
  for (int x = 0; x < plan.width; ++x) map.at(x, 0) = map.at(x, plan.height - 1) = kWall;
  for (int y = 0; y < plan.height; ++y) map.at(0, y) = map.at(plan.width - 1, y) = kWall;
  auto put = [&](Cell c, Color colour) {
    if (c.x < 1 || c.y < 1 || c.x >= plan.width - 1 || c.y >= plan.height - 1 || map.at(c.x, c.y) != kOpen)
      throw std::runtime_error("level object outside the field or on another object");
    map.at(c.x, c.y) = colour;
  };
  put(plan.intelligence, kIntelligence);
  put(plan.commandCenter, kCommandCenter);
  for (Cell c : plan.robots) put(c, kRobot);
  for (Cell c : plan.algae) put(c, kAlga);
  for (Cell c : plan.spawns) put(c, kSpawn);
  for (Cell c : plan.patrols) put(c, kPatrol);
  placeRocks(map, plan);
  return map;
}

void writeConfig(const std::filesystem::path& file, const LevelPlan& plan) {
  std::ofstream out(file, std::ios::binary);
  out << "[Main]\r\n"
      << "demo=" << (plan.demo ? "true" : "false") << "\r\n"
      << "time=" << plan.time << "\r\n"
      << "enemies=" << plan.enemies << "\r\n";
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

ASSET_GENERATOR(levels) {
  int number = 1;
  for (const LevelPlan& plan : plans()) {
    const std::filesystem::path dir = outDir / "Data" / "Levels" / std::to_string(number++);
    std::filesystem::create_directories(dir);
    assets::writeBmp(dir / "Data.bmp", drawLevel(plan));
    writeConfig(dir / "Config.ini", plan);
  }
}
