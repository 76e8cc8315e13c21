// The level files made by the data generator: every level gets exactly its placement table
// and a wall layout of its own.
#include <cstdlib>
#include <set>

#include "rules_fixture.h"

namespace tanks::test {
namespace {

// Runs the rules fixture on the generated maps in place of its blank ones.
class TankGeneratedLevels : public TankRules {
 protected:
  void SetUp() override {
    TankRules::SetUp();
    const char* root = std::getenv("VSK_DATA_ROOT");
    ASSERT_NE(root, nullptr);
    // Has to follow the base SetUp, which fills every map with zeros and would wipe the loaded
    // levels.
    ASSERT_NO_THROW(LoadLevelMaps(std::filesystem::path(root) / "tanks"));
  }
};

TEST_F(TankGeneratedLevels, EveryLevelPlacesItsWholeTable) {
  for (int level = 1; level <= 16; ++level) {
    Sprites().Clear();
    StartLevel(level);
    const LevelSetup& setup = LevelSetups(level);
    ASSERT_EQ(LiveCount, setup.count) << "level " << level;
    for (int i = 1; i <= LiveCount; ++i) {
      const Robot* t = LiveTank(i);
      // Live tanks count from 1 and records from 0, so tank 1 is checked against records[0].
      const Placement& p = setup.records[i - 1];
      EXPECT_EQ(std::make_tuple(t->Col, t->Row, t->Kind), std::make_tuple(p.col, p.row, p.type))
          << "level " << level << " record " << i;
    }
  }
}

TEST_F(TankGeneratedLevels, WallsGiveEachLevelItsOwnMiddleGround) {
  // Equal layouts collapse into one entry, so a final size of 16 proves that no two maps are the
  // same.
  std::set<std::vector<int16_t>> layouts;
  for (int k = 0; k < 16; ++k) {
    std::vector<int16_t> cells;
    int walls = 0, middle = 0;
    for (int c = 0; c < 16; ++c)
      for (int r = 0; r < 16; ++r) {
        const int16_t v = LevelMaps[k][c][r];
        EXPECT_TRUE(v == 0 || v == kWall) << "map " << k + 1;
        cells.push_back(v);
        if (v == kWall) {
          ++walls;
          // r counts from 0, so 3 to 12 are rows 4 to 13. Since middle must equal walls, the three
          // rows at the top and at the bottom stay free.
          middle += r >= 3 && r <= 12;
        }
      }
    EXPECT_GE(walls, 8) << "map " << k + 1;
    EXPECT_EQ(middle, walls) << "map " << k + 1;
    layouts.insert(cells);
  }
  EXPECT_EQ(layouts.size(), 16u);
}

}  // namespace
}  // namespace tanks::test
