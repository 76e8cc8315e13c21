#pragma once
// A game over a data folder of its own: maps.ini and map files written by the case.

#include "arcade_rules.h"
#include "temp_dir_test.h"

#include <fstream>

class ArcadeData : public TempDirTest {
 protected:
  ArcadeData() : TempDirTest("arcade") {}

  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directories(dir_ / "map");
    game.dataDir = dir_;
  }

  void writeCount(int count) { std::ofstream(dir_ / "map" / "maps.ini") << "[lvl]\ncount=" << count << "\n"; }

  void writeBytes(int level, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / "map" / ("lvl" + std::to_string(level) + ".map"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Level n: n walls of 50 x 50 along the top, one point at (200n, 400), the start (100, 300).
  void writeLevel(int n) {
    arcade::Map map;
    for (int i = 0; i < n; ++i) map.walls.push_back({100.0f * i, 0, 50, 50});
    map.points = {{200.0f * n, 400}};
    map.startX = 100;
    map.startY = 300;
    writeBytes(n, arcade::encodeMap(map));
  }

  void writeLevels(int count) {
    writeCount(count);
    for (int n = 1; n <= count; ++n) writeLevel(n);
  }

  arcade::Game game;
};
