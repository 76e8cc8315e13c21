// The introduction's pages: their timing, the fade and the skip keys.
#include "rules_fixture.h"
#include "uGame.h"

#include <cmath>

using namespace game;

namespace {

class GameIntro : public GameRules {
 protected:
  void SetUp() override {
    GameRules::SetUp();
    CurrentScreen = kIntro;
    IntroCounter = 0;
    IntroPage = 1;
  }
  // Ticks until the page changes or the match starts.
  int ticksUntilChange(int key = 0) {
    const int page = IntroPage;
    for (int t = 1; t < 5000; ++t) {
      TickIntro(t == 1 ? key : 0);
      if (IntroPage != page || CurrentScreen == kPlay) return t;
    }
    return -1;
  }
};

TEST_F(GameIntro, PagesTurnAt565And1130AndTheMatchStartsOnTick1696) {
  EXPECT_EQ(ticksUntilChange(), 565);
  EXPECT_EQ(IntroPage, 2);
  EXPECT_EQ(ticksUntilChange(), 565);
  EXPECT_EQ(IntroPage, 3);
  EXPECT_EQ(ticksUntilChange(), 566);
  EXPECT_EQ(CurrentScreen, kPlay);
  EXPECT_EQ(IntroCounter, 1696);
}

TEST_F(GameIntro, SpaceOrEnterSkipsToTheEndOfThePage) {
  for (int t = 0; t < 100; ++t) TickIntro(0);
  TickIntro(32);
  EXPECT_EQ(IntroPage, 1);
  EXPECT_EQ(IntroCounter, 564);
  TickIntro(0);
  EXPECT_EQ(IntroPage, 2);
  EXPECT_FLOAT_EQ(IntroAlpha(), float(std::fabs(std::sin(565 / 180.0))));
  EXPECT_EQ(ticksUntilChange(13), 2); // Enter on page 2
  EXPECT_EQ(IntroPage, 3);
  EXPECT_EQ(ticksUntilChange(32), 3); // from page 3 the match starts two ticks later
  EXPECT_EQ(CurrentScreen, kPlay);
}

TEST_F(GameIntro, OtherKeysDoNotSkip) {
  for (int key : {27, 65, 33}) TickIntro(key);
  EXPECT_EQ(IntroCounter, 3);
}

TEST_F(GameIntro, TheFadeIsNearZeroAtThePageTurns) {
  for (int turn : {0, 565, 1131, 1696}) {
    IntroCounter = turn;
    EXPECT_LT(IntroAlpha(), 0.01f) << turn;
  }
  IntroCounter = 283;
  EXPECT_GT(IntroAlpha(), 0.99f);
}

} // namespace
