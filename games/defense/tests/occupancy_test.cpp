// The occupancy index answers every cell as the scan over all units does, so routes are the same.
#include <random>

#include "rules_fixture.h"

namespace defense::testing {
namespace {

using DefenseOccupancy = RulesTest;

// Every cell, for every searching unit choice and both switch positions.
void ExpectIndexMatchesScan(int32_t searching, const char* when) {
  for (bool pass : {false, true}) {
    // Both cost functions read these two globals, so they are set before the cells are compared,
    // and they keep their last values afterwards.
    SearchingUnit = searching;
    PassThrough = pass;
    // Runs from -1 to MapHeight, one cell past the map on either side, so that the answers outside
    // the grid must agree too.
    for (int32_t y = -1; y <= MapHeight; ++y)
      for (int32_t x = -1; x <= MapWidth; ++x)
        ASSERT_EQ(CellCost(x, y, 3), ScanCellCost(x, y, 3))
            << when << ": cell " << x << "," << y << " searching " << searching << " pass " << pass;
  }
}

void PlaceRandomUnits(std::mt19937& random, int count) {
  // Positions go in quarter cells from -0.25 to the map's size less 0.5. On a map 20 wide the
  // largest is 19.5, which rounds to the even 20, one past the last column, so units just off the
  // grid are covered as well.
  for (int i = 0; i < count; ++i) {
    // Positions on and between cells, halves included, so rounding to even is exercised.
    const float x = static_cast<float>(random() % (MapWidth * 4)) / 4.0f - 0.25f;
    const float y = static_cast<float>(random() % (MapHeight * 4)) / 4.0f - 0.25f;
    const int32_t n = Put(static_cast<uint8_t>(random() % kClassCount), x, y);
    if (random() % 6 == 0) {
      Units[n].HitPoints = 0;
      // Hit points were changed directly, so the index has to be told; the scan reads the unit
      // itself and would otherwise see something different.
      UnitChanged(n);
    }
  }
}

TEST_F(DefenseOccupancy, RoutesOnRandomLevelsAreThoseOfTheScan) {
  // A fixed seed gives the same levels and searches in each run, so a failure can be repeated.
  std::mt19937 random(99);
  for (int level = 0; level < 6; ++level) {
    ASSERT_TRUE(LoadText(OpenRows(20 + level * 7, 15 + level * 3)).ok);
    PlaceRandomUnits(random, 80 + level * 60);
    ExpectIndexMatchesScan(0, "after placing");
    TPathGroup byIndex, byScan;
    for (int search = 0; search < 60; ++search) {
      // The + 1 lets 0 come up as well, meaning that no unit is searching.
      const int32_t searching = static_cast<int32_t>(random() % (UnitCount + 1));
      const bool pass = random() % 2 == 0;
      const int32_t x1 = static_cast<int32_t>(random() % MapWidth), y1 = static_cast<int32_t>(random() % MapHeight);
      const int32_t x2 = static_cast<int32_t>(random() % MapWidth), y2 = static_cast<int32_t>(random() % MapHeight);
      SearchingUnit = searching, PassThrough = pass;
      FindPath(byIndex, x1, y1, x2, y2, CellCost);
      FindPath(byScan, x1, y1, x2, y2, ScanCellCost);
      // Lengths are compared first, because the loop below reads both routes up to the length of
      // one.
      ASSERT_EQ(byIndex.Length, byScan.Length) << "level " << level << " search " << search;
      for (int32_t i = 0; i < byIndex.Length; ++i) ASSERT_EQ(byIndex.Points[i], byScan.Points[i]);
    }
  }
}

TEST_F(DefenseOccupancy, TheIndexFollowsUnitsThroughAPlayedLevel) {
  ASSERT_TRUE(LoadText({"##################",
                        "#A.C...R....R...S#",
                        "#......gg........#",
                        "#..R...gg....P...#",
                        "#.............R..#",
                        "#S...............#",
                        "##################"},
                       "[Main]\ntime=0\nenemies=6\n", 1)
                  .ok);
  SwitchOn(Level.Intelligence);
  for (int32_t i = 1; i <= UnitCount; ++i) {
    Units[i].Discovery = 100;
    // Robots made ready to fight let units move, shoot and die during the run, which are the
    // changes the index has to follow.
    if (Units[i].Class == ucRobot) Units[i].Enabled = 1, Units[i].Qualification = 1;
  }
  for (int step = 0; step < 3000; ++step) {
    GameStep();
    if (step % 100 == 0) SecondTick(true);
    // Comparing all cells for four searching units is slow, so it is done only every 50 steps.
    if (step % 50 == 0) {
      for (int32_t s : {0, 1, 2, UnitCount}) ExpectIndexMatchesScan(s, "while playing");
      // A failed ASSERT leaves only the helper it is in, so the test has to stop itself here.
      if (HasFatalFailure()) return;
    }
    if (Outcome != TOutcome::Playing) break;
  }
  // The picture makes 10 units, so more than 12 means at least three were added while playing.
  EXPECT_GT(UnitCount, 12);  // enemies came
}

}  // namespace
}  // namespace defense::testing
