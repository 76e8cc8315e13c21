// A whole match on the rules alone, tick by tick in the game loop's order: a player who
// gathers, builds barracks and sends waves of soldiers takes the computer's base.
#include "rules_fixture.h"
#include "uAI.h"
#include "uEconomy.h"
#include "uEnd.h"
#include "uPanel.h"
#include "uWorld.h"

#include <kit/random.h>

using namespace game;

namespace {

// Up to 26 workers, most of them on wood, barracks as soon as they are affordable, soldiers
// sent at the computer's base in waves of eight; commands are given only as the panel
// enables them. Returns the tick the match ended on, 0 if it did not.
int playMatch(uint32_t seed, int maxTicks) {
  kit::random::seed(seed);
  SetupWorld();
  SetGatherRatio(0.5);
  for (int tick = 1; tick <= maxTicks; ++tick) {
    const TSide& p = Player();
    // The buttons' states count from the first tick on, as the panel shows them.
    const bool queueFree = p.Queue[kQueueSlots] == kNone && tick > 1;
    if (queueFree && Buttons[kBtnBarracks].Enabled && p.Barracks == 0 && p.Queue[1] != kBarracksItem)
      QueueItem(kBarracksItem);
    else if (queueFree && Buttons[kBtnSoldier].Enabled && p.Queue[2] == kNone)
      QueueItem(kSoldierItem);
    else if (queueFree && Buttons[kBtnWorker].Enabled && p.Workers < 26 && p.Queue[2] == kNone)
      QueueItem(kWorkerItem);
    if (p.Soldiers >= 8) SendSoldiers(kAttackBase);
    TickPlayer();
    TickComputer();
    if (World.MatchOver) return tick;
  }
  return 0;
}

TEST_F(GameRules, APlayerWhoTrainsAnArmyTakesTheComputersBase) {
  const int end = playMatch(3, 100000);
  ASSERT_NE(end, 0);
  const std::vector<std::string> lines = newLines();
  ASSERT_GE(lines.size(), 3u);
  const std::vector<std::string> last(lines.end() - 3, lines.end());
  EXPECT_EQ(last, (std::vector<std::string>{kRule, "-П-О-Б-Е-Д-А-!-!-!-!-", kRule})) << "tick " << end;
  EXPECT_LE(World.Bases[kComputer].HP, 0);
  EXPECT_GT(World.Bases[kPlayer].HP, 0);
  EXPECT_EQ(World.Ending, uint8_t(MatchEnd::kComputerBaseFell));
  // Both sides fought: the computer's soldiers were called out to defend.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ai: Солдат послан атаковать солдат!"), lines.end());
}

} // namespace
