// The end of a match: the rules standing still under the result, and the wait for the player.
#include "rules_fixture.h"
#include "uEconomy.h"
#include "uEnd.h"
#include "uGame.h"

#include <exgine/exgine.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace game;

namespace {

class GameEnd : public GameRules {
 protected:
  void SetUp() override {
    GameRules::SetUp();
    CurrentScreen = kPlay;
  }
};

struct WaitCase {
  const char* what;
  int key;         // given on the tick `at` after the result
  bool clickAt;    // a mouse button down on that tick instead
  int at;
  int closedAfter; // ticks after the result it closes on
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.what; }

class GameEndWait : public GameEnd, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(GameEndWait, TheMatchStandsStillUntilAKeyAClickOrTenSeconds) {
  const WaitCase& c = GetParam();
  Player().Wood = 3; // no workers: defeat on the next tick
  Update();
  ASSERT_TRUE(World.MatchOver);
  EXPECT_FALSE(quit()) << "the last picture stays";
  const TSide before = Player();
  int closed = 0;
  for (int t = 1; t <= kEndWaitTicks + 5 && !closed; ++t) {
    if (t == c.at) TickEnd(c.key, c.clickAt);
    else Update(); // the game's tick, with no key and no button
    if (quit()) closed = t;
  }
  EXPECT_EQ(closed, c.closedAfter);
  EXPECT_EQ(Player().GrowthTimer, before.GrowthTimer) << "no rule runs after the result";
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEndWait,
                         ::testing::Values(WaitCase{"nothing", 0, false, 0, kEndWaitTicks},
                                           WaitCase{"Space", 32, false, 40, 40},
                                           WaitCase{"Escape at once", 27, false, 1, 1},
                                           WaitCase{"a click", 0, true, 7, 7},
                                           WaitCase{"Shift alone", 16, false, 5, kEndWaitTicks}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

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
