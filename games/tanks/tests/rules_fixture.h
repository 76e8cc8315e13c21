// A battlefield with open maps and a recording stand-in for sound, music, buttons and images.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "u_ai.h"
#include "u_var.h"

namespace tanks::test {

struct Recorder : Outside {
  std::vector<std::tuple<int, int, int>> sounds;  // sample, slot, volume
  std::vector<int> stops;
  std::vector<int> music;
  std::vector<bool> enables;
  int levelScreens = 0;
  std::set<std::string> missing;
  int frames = 4;

  void PlaySound(int sample, int slot, int volume) override { sounds.emplace_back(sample, slot, volume); }
  void StopSound(int slot) override { stops.push_back(slot); }
  void PlayMusic(int n) override { music.push_back(n); }
  void EnableButtons(bool v) override { enables.push_back(v); }
  void ShowLevelScreen() override { ++levelScreens; }
  ImageInfo Image(const std::string& name) override;
  int Count(int sample) const;
};

class TankRules : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A tank of `type` at (col, row); computer tanks face down, the player's up, unless given.
  Robot* Tank(int type, int col, int row, int heading = -1);
  void Wall(int col, int row);
  // n ticks of the objects only (no turn clock).
  void Steps(int n);
  Recorder rec;
};

}  // namespace tanks::test
