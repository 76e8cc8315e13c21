// The broadcast looks only at machines near each transmitter; on random levels its tree is the
// one of the plain broadcast that scans every unit for every transmitter.
#include <random>
#include <tuple>

#include "rules_fixture.h"

namespace defense::testing {
namespace {

// Checks the radio network GameStep builds against one built by a full scan from the same units.
// In each step the game runs first and Take copies its result; then Units is rolled back,
// PlainBroadcast fills the same globals again and a second Take is compared with the first. Both
// sides write RadioList, RadioCount and Units, so each copy must be taken before the other side
// runs.
struct Snapshot {
  std::vector<TRadioEntry> list;
  std::vector<std::tuple<int, int, int, std::vector<int32_t>>> units;  // discovery, signal, reached, children
};

Snapshot Take() {
  Snapshot s;
  s.list.assign(RadioList.begin(), RadioList.begin() + RadioCount);
  // Units are numbered from 1. Only the counted children are compared, since resetting ChildCount
  // leaves old numbers in the array.
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& u = Units[i];
    s.units.emplace_back(u.Discovery, u.Signal, u.RadioReached,
                         std::vector<int32_t>(u.Children.begin(), u.Children.begin() + u.ChildCount));
  }
  return s;
}

// The broadcast as a scan of every unit, for comparison.
void PlainBroadcast(int32_t s, int32_t d, int32_t u, bool add, int32_t p, std::vector<uint8_t>& listed) {
  TUnit& sender = Units[u];
  if (sender.Class == ucEnemy) return;
  // Only the root is added here; a child was already listed by the scan that found it.
  if (add && RadioCount < kMaxRadio) RadioList[RadioCount++] = {d, p, u}, listed[u] = 1;
  sender.Signal = static_cast<uint8_t>(s);
  sender.RadioReached = 1;
  const float range = static_cast<float>(ClassSet[sender.Class].Range);
  const int32_t scanStart = RadioCount;
  for (int32_t i = 1; i <= UnitCount; ++i) {
    if (listed[i] || i == p) continue;
    TUnit& o = Units[i];
    const float dist = MDistance(o.X, o.Y, sender.X, sender.Y);
    if (!(dist < range) || o.Enabled != 1 || o.Class == ucEnemy) continue;
    // At 99 the first sender only raises the unit to 100, and a later one in range can list it in
    // the same broadcast, so the order of senders matters.
    if (o.Discovery < 100) {
      ++o.Discovery;
      continue;
    }
    if (RadioCount >= kMaxRadio) continue;
    RadioList[RadioCount++] = {d + 1, u, i};
    listed[i] = 1;
    if (sender.ChildCount < kMaxChildren) sender.Children[sender.ChildCount++] = i;
    // At a quarter of the range the signal is Nearest(0.75 * 4) = 3.
    o.Signal = static_cast<uint8_t>(Nearest((1 - dist / range) * 4));
    o.RadioReached = 1;
  }
  // Fixed before the recursion appends deeper entries. The children found are all listed before
  // one of them sends, so a unit in range of both stays with this sender.
  const int32_t scanEnd = RadioCount;
  for (int32_t e = scanStart; e < scanEnd; ++e)
    if (RadioList[e].Parent == u) {
      const TUnit& c = Units[RadioList[e].Unit];
      PlainBroadcast(Nearest((1 - MDistance(c.X, c.Y, sender.X, sender.Y) / range) * 4), d + 1, RadioList[e].Unit, false, u,
                     listed);
    }
}

using DefenseRadioTree = RulesTest;

TEST_F(DefenseRadioTree, TheTreeIsThatOfAPlainScanOnRandomLevels) {
  std::mt19937 random(3);
  for (int round = 0; round < 12; ++round) {
    ASSERT_TRUE(LoadText(OpenRows(30 + round * 8, 20 + round * 5)).ok);
    const int32_t ai = Put(ucIntelligence, static_cast<float>(MapWidth / 2), static_cast<float>(MapHeight / 2));
    SwitchOn(ai);
    const int count = 60 + round * 40;
    for (int i = 0; i < count; ++i) {
      const float x = static_cast<float>(random() % (MapWidth * 8)) / 8.0f - 3;
      const float y = static_cast<float>(random() % (MapHeight * 8)) / 8.0f - 3;
      const int32_t n = Put(static_cast<uint8_t>(random() % kClassCount), x, y, random() % 4 != 0);
      // About a third start at 90 to 100, so that some cross the threshold during the twelve
      // steps.
      Units[n].Discovery = static_cast<uint8_t>(random() % 3 == 0 ? 90 + random() % 11 : 100);
    }
    for (int step = 0; step < 12; ++step) {
      // The same start for both: the step's resets, then one broadcast each.
      const auto units = Units;
      for (int32_t i = 1; i <= UnitCount; ++i) Units[i].RadioReached = 0, Units[i].ChildCount = 0;
      GameStep();
      const Snapshot ours = Take();
      const auto after = Units;
      Units = units;
      RadioCount = 0;
      // (the step counts the player's sites as reached before any broadcast)
      for (int32_t i = 1; i <= UnitCount; ++i) Units[i].RadioReached = Units[i].Class == ucBuildingSite, Units[i].ChildCount = 0;
      std::vector<uint8_t> listed(static_cast<size_t>(UnitCount + 1), 0);
      PlainBroadcast(4, 0, ai, true, -1, listed);
      const Snapshot plain = Take();
      ASSERT_EQ(ours.list, plain.list) << "round " << round << " step " << step;
      ASSERT_EQ(ours.units, plain.units) << "round " << round << " step " << step;
      // The next step goes on from the game's own result, not from the rolled-back units.
      Units = after;
    }
  }
}

}  // namespace
}  // namespace defense::testing
