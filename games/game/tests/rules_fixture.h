#pragma once
// The rules on a fresh world, with the engine's log in a folder of the test's own and no
// window: textures are 0 and nothing is drawn.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "uVar.h"

class GameRules : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The log's lines since the last call.
  std::vector<std::string> newLines();
  // The next n ticks of the player (which also runs the player's units).
  void tickPlayer(int n = 1);
  // A living worker of owner in slot k at (x, y).
  game::TWorker& placeWorker(int owner, int k, float x, float y);
  // A soldier of owner on the map with an order.
  game::TSoldier& placeSoldier(int owner, int k, float x, float y, int order, int target = 0);
  bool quit() const;

  std::filesystem::path dir_;
  size_t linesRead_ = 0;
};
