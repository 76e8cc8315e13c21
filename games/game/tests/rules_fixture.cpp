/*
 * Gives each rules test a fresh engine, log, random seed and world, and removes them afterwards.
 * Tests put units into the shared World with the place helpers, step it with tickPlayer and read
 * what was logged through newLines. Reading the log needs the engine, so it works only between
 * SetUp and TearDown.
 */
#include "rules_fixture.h"

#include <exgine/exgine.h>
#include <kit/random.h>

#include <fstream>
#include <unistd.h>

#include "uEconomy.h"
#include "uGame.h"
#include "uPanel.h"
#include "uWorld.h"

using namespace game;

void GameRules::SetUp() {
  dir_ = std::filesystem::temp_directory_path() /
         ("game_rules_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  const std::string log = (dir_ / "log.txt").string();
  BindEngine(exgine::exInit(log.c_str(), 0));
  // Seeded before SetupWorld, so that any draws it makes from this generator repeat on each run.
  kit::random::seed(7);
  BuildAnimationTable(false);
  InitButtons(false);
  SetupWorld();
  // Skips the lines logged during setup, so a test's first call returns only later ones.
  newLines();
}

void GameRules::TearDown() {
  exgine::exFree();
  eX = nullptr;
  eLog = nullptr;
  // Comes after exFree, because the engine puts the log in place as it ends.
  std::filesystem::remove_all(dir_);
}

std::vector<std::string> GameRules::newLines() {
  std::ifstream in(eX->log()->writingPath()); // the log is put in place when the engine ends
  std::vector<std::string> all, fresh;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  for (size_t i = linesRead_; i < all.size(); ++i) fresh.push_back(all[i]);
  linesRead_ = all.size();
  return fresh;
}

void GameRules::tickPlayer(int n) {
  for (int i = 0; i < n; ++i) TickPlayer();
}

TWorker& GameRules::placeWorker(int owner, int k, float x, float y) {
  TWorker& w = World.Workers[owner][k];
  w.Alive = 1;
  w.HP = 10;
  w.Job = kIdle;
  w.Sprite.X = x;
  w.Sprite.Y = y;
  // Counts up on each call, so placing twice in the same slot k would count one worker as two.
  ++SideOf(owner).Workers;
  return w;
}

TSoldier& GameRules::placeSoldier(int owner, int k, float x, float y, int order, int target) {
  TSoldier& s = World.Soldiers[owner][k];
  s.Exists = 1;
  s.OnMap = 1;
  s.HP = 10;
  s.Attack = 3;
  s.Order = static_cast<uint8_t>(order);
  s.Target = static_cast<uint16_t>(target);
  s.Sprite.X = x;
  s.Sprite.Y = y;
  ++SideOf(owner).Soldiers;
  return s;
}

bool GameRules::quit() const { return eX && eX->Quitting(); }
