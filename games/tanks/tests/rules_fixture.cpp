/*
 * Sets up a blank battlefield with a fixed random seed, lets tests place tanks and walls by column
 * and row, and steps the objects tick by tick while a recorder answers for the outside.
 */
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

void TankRules::SetUp() {
  ResetGame();
  InitUnitTypes();
  for (auto& map : LevelMaps)
    for (auto& col : map) col.fill(0);
  // Built after the maps are zeroed, because the grid takes its cells from them.
  BuildBattleGrid(1);
  SetOutside(&rec);
  Randomize(12345);
}

void TankRules::TearDown() {
  ResetGame();
  // rec dies with the fixture, so the pointer to it must not stay behind.
  SetOutside(nullptr);
}

Robot* TankRules::Tank(int type, int col, int row, int heading) {
  if (heading < 0) heading = type > 7 ? 128 : 0;
  return Sprites().Add<Robot>(type, heading, row, col);
}

void TankRules::Wall(int col, int row) { BattleGrid[col][row] = kWall; }

void TankRules::Steps(int n) {
  for (int i = 0; i < n; ++i) {
    Sprites().Move(1);
    Sprites().Dead();
  }
}

}  // namespace tanks::test
