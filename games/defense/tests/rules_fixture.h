// Levels drawn as text for the rules tests, and a host that records what the rules asked for.
//   '.' open ground  '#' wall  'A' Artificial Intelligence  'C' Command Center  'R' robot
//   'g' alga  'S' enemy spawn point  'P' patrol point  '?' another colour
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "u_combat.h"
#include "u_game.h"
#include "u_map.h"
#include "u_math.h"
#include "u_orders.h"

namespace defense::testing {

struct RecordingHost : GameHost {
  std::vector<GameSound> sounds;
  int won = 0, lost = 0, pauses = 0, fogRedraws = 0;
  void PlaySound(GameSound s, int) override { sounds.push_back(s); }
  void RedrawFog() override { ++fogRedraws; }
  void LevelWon() override {
    ++won;
    ClearBulletsAndExplosions();
  }
  void LevelLost() override { ++lost; }
  void Pause() override { ++pauses; }
  int count(GameSound s) const;
};

// The pixels of a text level (0xAARRGGBB).
std::vector<uint32_t> Pixels(const std::vector<std::string>& rows);
TLevelLoad LoadText(const std::vector<std::string>& rows, const std::string& config = "", int difficulty = 0);
// An open level of w x h cells with a wall border and nothing on it.
std::vector<std::string> OpenRows(int w, int h);
// Puts a unit on a level already loaded; returns its number.
int32_t Put(uint8_t unitClass, float x, float y, uint8_t enabled = 1);
void Steps(int n, const TStepInput& input = {});
// Switches the Artificial Intelligence fully on.
void SwitchOn(int32_t unit);

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  RecordingHost host;
};

}  // namespace defense::testing
