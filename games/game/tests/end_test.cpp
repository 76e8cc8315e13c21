// The end of a match: the result, the rules standing still, and the wait for the player.
#include "rules_fixture.h"
#include "uEconomy.h"
#include "uEnd.h"
#include "uGame.h"

#include <exgine/exgine.h>

using namespace game;

namespace {

class GameEnd : public GameRules {
 protected:
  void SetUp() override {
    GameRules::SetUp();
    CurrentScreen = kPlay;
  }
};

TEST_F(GameEnd, EachWayToEndSaysItsResult) {
  struct Case {
    MatchEnd end;
    bool won;
    const char* line;
  };
  const Case cases[] = {
      {MatchEnd::kPlayerOutOfWorkers, false, "defeat: you have no workers and almost no wood"},
      {MatchEnd::kComputerOutOfWorkers, true, "victory: the enemy has no workers and almost no wood"},
      {MatchEnd::kPlayerBaseFell, false, "defeat: your cave has fallen"},
      {MatchEnd::kComputerBaseFell, true, "victory: the enemy's cave has fallen"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerWon(c.end), c.won) << c.line;
    EXPECT_EQ(ResultLine(c.end), c.line);
  }
}

TEST_F(GameEnd, AfterTheResultTheMatchStandsStillUntilAKeyAClickOrTenSeconds) {
  struct Case {
    const char* what;
    int key;         // given on the tick `at` after the result
    bool clickAt;    // a mouse button down on that tick instead
    int at;
    int closedAfter; // ticks after the result, 0: not within the wait
  };
  const Case cases[] = {
      {"nothing: ten seconds of ticks", 0, false, 0, kEndWaitTicks},
      {"Space", 32, false, 40, 40},
      {"Escape at once", 27, false, 1, 1},
      {"a click", 0, true, 7, 7},
      {"Shift alone", 16, false, 5, kEndWaitTicks},
  };
  for (const Case& c : cases) {
    SetUp();
    Player().Wood = 3; // no workers: defeat on the next tick
    Update();
    ASSERT_TRUE(World.MatchOver) << c.what;
    EXPECT_FALSE(quit()) << c.what << ": the last picture stays";
    const TSide before = Player();
    int closed = 0;
    for (int t = 1; t <= kEndWaitTicks + 5 && !closed; ++t) {
      const bool now = t == c.at;
      TickEnd(now ? c.key : 0, now && c.clickAt);
      if (quit()) closed = t;
    }
    EXPECT_EQ(closed, c.closedAfter) << c.what;
    EXPECT_EQ(Player().GrowthTimer, before.GrowthTimer) << c.what << ": no rule runs after the result";
    TearDown();
  }
  SetUp();
}

TEST_F(GameEnd, TheButtonHeldWhenTheMatchEndsDoesNotCloseIt) {
  Player().Wood = 3;
  Update();
  ASSERT_TRUE(World.MatchOver);
  TickEnd(0, true); // still held from the last command
  TickEnd(0, true);
  EXPECT_FALSE(quit());
  TickEnd(0, false);
  TickEnd(0, true);
  EXPECT_TRUE(quit());
}

TEST_F(GameEnd, TheFirstResultOfATickStands) {
  EndMatch(MatchEnd::kComputerBaseFell);
  EndMatch(MatchEnd::kPlayerOutOfWorkers);
  EXPECT_EQ(World.Ending, uint8_t(MatchEnd::kComputerBaseFell));
  EXPECT_EQ(newLines(), (std::vector<std::string>{kRule, "-П-О-Б-Е-Д-А-!-!-!-!-", kRule}));
}

} // namespace
