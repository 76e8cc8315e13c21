/*
 * Runs the console commands on a game loaded from three small levels in a temporary folder, then
 * checks the level, score, food and console lines. Each case of the fixture starts on level 1 with
 * an empty console, the fish at (100, 300) and one food point at (200, 400). Cases about eating
 * place the fish by hand and call CollectPoints directly, so no movement or arrow interferes.
 */
#include "data_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace arcade;

class Commands : public ArcadeData {
 protected:
  void SetUp() override {
    // The base goes first: it creates the map folder and sets dataDir, which writeLevels and Load
    // rely on.
    ArcadeData::SetUp();
    writeLevels(3);
    Load(game);
    game.console.clear();
  }
};

TEST_F(Commands, SetLevelRefusesNumbersOutsideTheLevelsAndLoadsOthers) {
  // 4 is one past the last level; the empty text and "x" hold no number and count as 0.
  for (const char* argument : {"0", "4", "-1", "", "x"}) {
    CommandSetLevel(game, argument);
    EXPECT_EQ(game.level, 1) << argument;
    ASSERT_FALSE(game.console.empty());
    EXPECT_EQ(game.console.back(), "не верно выбран уровень") << argument;
  }
  CommandSetLevel(game, "2");
  EXPECT_EQ(game.level, 2);
  // Level n is written with n walls, so two walls prove that the map itself changed, not just the
  // number.
  EXPECT_EQ(game.map.walls.size(), 2u);
  EXPECT_EQ(game.console.back(), "уровень изменен на 2");
}

TEST_F(Commands, LevelUpWrapsAndLevelDownStopsAtOneReloadingIt) {
  CommandLevelUp(game);
  CommandLevelUp(game);
  EXPECT_EQ(game.level, 3);
  CommandLevelUp(game);
  EXPECT_EQ(game.level, 1);
  // Everything is disturbed first, so the checks can tell what the reload restores from what it
  // leaves alone.
  game.arrow(2).x = 700;
  game.fish.x = 555;
  game.food[0].x = 1100;
  game.pointsLeft = 0;
  CommandLevelDown(game);
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.fish.x, 100);      // the fish back at the start
  EXPECT_EQ(game.food[0].x, 200);   // the food back
  EXPECT_EQ(game.pointsLeft, 1);
  EXPECT_EQ(game.arrow(2).x, 700);  // the arrows kept
}

TEST_F(Commands, APointAddedScoresButTheLevelEndsWithTheMapsOwnPoints) {
  CommandSetPoint(game, "600 500");
  ASSERT_EQ(game.food.size(), 2u);
  EXPECT_EQ(game.food[1].x, 600);
  EXPECT_EQ(game.food[1].y, 500);
  EXPECT_EQ(game.pointsLeft, 1);
  // The fish is put exactly on the added point, far from the map's own at (200, 400), so only one
  // is eaten.
  game.fish.x = 600, game.fish.y = 500;
  CollectPoints(game);
  EXPECT_EQ(game.score, 1);
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.pointsLeft, 1);
  game.fish.x = 200, game.fish.y = 400;
  CollectPoints(game);
  EXPECT_EQ(game.score, 2);
  EXPECT_EQ(game.level, 2);
}

TEST_F(Commands, OnceTheNextLevelIsLoadedTheStepEatsNoMore) {
  // Both points lie under the fish, the map's first in the list. Eating it loads level 2 and ends
  // the call, so the score is 1, not 2.
  CommandSetPoint(game, "200 400"); // on the map's last point
  game.fish.x = 200, game.fish.y = 400;
  CollectPoints(game);
  EXPECT_EQ(game.level, 2);
  EXPECT_EQ(game.score, 1);
  EXPECT_EQ(game.pointsLeft, 1); // the new level's, untouched
}

TEST_F(Commands, SetPointWantsTwoNumbersAndHasABound) {
  CommandSetPoint(game, "600");
  EXPECT_EQ(game.food.size(), 1u);
  EXPECT_FALSE(game.console.empty());
  while (game.food.size() < kMaxPoints) CommandSetPoint(game, "1 1");
  // Emptied so that the one line counted below can only be the refusal at the limit.
  game.console.clear();
  CommandSetPoint(game, "1 1");
  EXPECT_EQ(game.food.size(), kMaxPoints);
  EXPECT_EQ(game.console.size(), 1u);
}

TEST(ConsoleTexts, TheIntroductionAndTheHelpAreAsWritten) {
  const std::vector<std::string> intro = introductionLines();
  ASSERT_EQ(intro.size(), 7u);
  EXPECT_EQ(intro[0].rfind("Zorbit - ", 0), 0u);
  EXPECT_EQ(intro[3], std::string(20, ' ') + "лкм - перетащить стрелку");
  EXPECT_EQ(intro[6], "введите в консоль /help для справки ");
  const std::vector<std::string> help = helpLines();
  ASSERT_EQ(help.size(), 11u);
  EXPECT_EQ(help[0], std::string(23, '%'));
  EXPECT_EQ(help[1].substr(0, 2), "%%");
  EXPECT_EQ(help[1].substr(help[1].size() - 4), ": %%");
  EXPECT_EQ(help[2], "если ввести в консоль слово(далее {С}) то случится действие (далее {D})");
  EXPECT_EQ(help[4], " ");
  EXPECT_EQ(help[6], "{C}/lvldown {D}загрузить предыдущий уровень");
  EXPECT_EQ(help[10], "{C}/quit {D} выйти");
}

} // namespace
