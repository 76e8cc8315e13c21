#include "rules_fixture.h"

#include <stdexcept>

namespace tanks::test {

ImageInfo Recorder::Image(const std::string& name) {
  if (missing.count(name)) throw std::runtime_error("image not found: " + name);
  return {32, 32, frames};
}

int Recorder::Count(int sample) const {
  int n = 0;
  for (const auto& s : sounds) n += std::get<0>(s) == sample;
  return n;
}

void Rules::SetUp() {
  ResetGame();
  InitUnitTypes();
  for (auto& map : LevelMaps)
    for (auto& col : map) col.fill(0);
  BuildBattleGrid(1);
  SetOutside(&rec);
  Randomize(12345);
}

void Rules::TearDown() {
  ResetGame();
  SetOutside(nullptr);
}

Robot* Rules::Tank(int type, int col, int row, int heading) {
  if (heading < 0) heading = type > 7 ? 128 : 0;
  return Sprites().Add<Robot>(type, heading, row, col);
}

void Rules::Wall(int col, int row) { BattleGrid[col][row] = kWall; }

void Rules::Steps(int n) {
  for (int i = 0; i < n; ++i) {
    Sprites().Move(1);
    Sprites().Dead();
  }
}

}  // namespace tanks::test
