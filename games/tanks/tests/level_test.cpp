/*
 * Checks how level files become maps and how starting a level puts tanks on the battlefield. The
 * TankLevelFile tests write made-up files into a folder of their own and read them back, so no
 * real level data is needed. The TankRules tests set shared state such as LevelMaps and BattleGrid
 * directly, call StartLevel, then compare the live tanks with the level's table. Loops that start
 * several levels clear the sprites before each start.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "rules_fixture.h"

namespace tanks::test {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    // Named by process and test, so several test trees can run at once.
    path = fs::temp_directory_path() / ("tanks_levels_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed run with the same process id may have left, which could otherwise make
    // a "missing" file exist.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Creates the parent folder first, so a test can name a file in a subfolder that doesn't exist
// yet.
void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The default 512 bytes are 16 x 16 cells of two bytes, low byte first. With an odd size the last
// byte stays 0, as it has no partner.
std::vector<unsigned char> LevelBytes(int16_t fill, size_t size = 512) {
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i + 1 < size; i += 2) {
    bytes[i] = static_cast<unsigned char>(fill & 0xFF);
    bytes[i + 1] = static_cast<unsigned char>((fill >> 8) & 0xFF);
  }
  return bytes;
}

TEST(TankLevelFile, ReadsSigned16BitLittleEndianColumnByColumn) {
  TempDir dir;
  auto bytes = LevelBytes(0, 520);  // bytes after the 512th are ignored
  // The index counts down a column first: 16 * (col - 1) + (row - 1). So 16 lands in map[1][0],
  // and -300 (0xFED4) is stored as D4 FE.
  auto put = [&](int index, int16_t v) {
    bytes[2 * index] = static_cast<unsigned char>(v & 0xFF);
    bytes[2 * index + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
  };
  put(1, 160);    // column 1, row 2
  put(16, -300);  // column 2, row 1
  put(255, 0x1234);
  WriteBytes(dir.path / "a.lvl", bytes);
  const Map map = ReadLevelFile(dir.path / "a.lvl");
  EXPECT_EQ(map[0][1], 160);
  EXPECT_EQ(map[1][0], -300);
  EXPECT_EQ(map[15][15], 0x1234);
  EXPECT_EQ(map[0][0], 0);
}

TEST(TankLevelFile, MissingOrShortFilesRaise) {
  TempDir dir;
  EXPECT_THROW(ReadLevelFile(dir.path / "none.lvl"), std::runtime_error);
  // One byte less than the 256 cells need.
  WriteBytes(dir.path / "short.lvl", LevelBytes(0, 511));
  EXPECT_THROW(ReadLevelFile(dir.path / "short.lvl"), std::runtime_error);
  // All sixteen are needed.
  for (int k = 1; k <= 15; ++k) WriteBytes(dir.path / "LEVELS" / (std::to_string(k) + ".lvl"), LevelBytes(0));
  EXPECT_THROW(LoadLevelMaps(dir.path), std::runtime_error);
}

// Bytes after the cells are passed over up to a cap; a file past it, or a folder, is refused
// unread with its name.
TEST(TankLevelFile, FilesPastTheCapOrNoFilesRaiseNamingThem) {
  TempDir dir;
  // A file of exactly the cap must still load; one byte more must not.
  WriteBytes(dir.path / "long.lvl", LevelBytes(0, kMaxLevelFileBytes));
  EXPECT_NO_THROW(ReadLevelFile(dir.path / "long.lvl"));
  WriteBytes(dir.path / "huge.lvl", LevelBytes(0, kMaxLevelFileBytes + 1));
  std::filesystem::create_directories(dir.path / "folder.lvl");
  for (const char* name : {"huge.lvl", "folder.lvl"}) {
    try {
      ReadLevelFile(dir.path / name);
      // Reached only if nothing was thrown; without it a file that was read would pass unnoticed.
      ADD_FAILURE() << name << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST(TankLevelFile, NamesAreFoundIgnoringCase) {
  TempDir dir;
  // Each file is filled with its own number, so the 7 found at LevelMaps[6] shows that file k goes
  // to index k - 1.
  for (int k = 1; k <= 16; ++k) WriteBytes(dir.path / "levels" / (std::to_string(k) + ".LVL"), LevelBytes(static_cast<int16_t>(k)));
  ASSERT_NO_THROW(LoadLevelMaps(dir.path));
  EXPECT_EQ(LevelMaps[6][3][3], 7);
  EXPECT_EQ(FindPath(dir.path, "LEVELS/3.lvl"), dir.path / "levels" / "3.LVL");
}

TEST_F(TankRules, GridCellsKeepTheMapHighByteAndReadANegativeLowByte) {
  // The low byte of -5 is 0xFB, which must come back sign-extended and not as 251.
  BattleGrid[3][3] = -5;
  EXPECT_EQ(CellCode(3, 3), -5);
  BattleGrid[3][4] = 0x0200 + kWall;
  EXPECT_EQ(CellCode(3, 4), kWall);
  SetCellCode(3, 4, kOpen);
  EXPECT_EQ(BattleGrid[3][4], 0x0200);
  // Cells run from 1 to 16; indices 0 and 17 are the ring around them.
  EXPECT_EQ(CellCode(0, 9), kRing);
  EXPECT_EQ(BattleGrid[17][17], kRing);
}

// The placement records of a level table as (col, row, type) triples.
std::vector<std::tuple<int, int, int>> Placed() {
  std::vector<std::tuple<int, int, int>> out;
  for (int i = 1; i <= LiveCount; ++i) {
    const Robot* t = LiveTank(i);
    out.emplace_back(t->Col, t->Row, t->Kind);
  }
  return out;
}

TEST_F(TankRules, LevelsOneToSixteenGetExactlyTheirTable) {
  for (int level = 1; level <= 16; ++level) {
    Sprites().Clear();
    StartLevel(level);
    const LevelSetup& setup = LevelSetups(level);
    // Asserted, not just expected, because the loop below indexes the records by LiveCount.
    ASSERT_EQ(static_cast<int>(setup.records.size()), setup.count);
    ASSERT_EQ(LiveCount, setup.count) << "level " << level;
    for (int i = 1; i <= LiveCount; ++i) {
      const Robot* t = LiveTank(i);
      const Placement& p = setup.records[i - 1];
      EXPECT_EQ(t->Id, i);
      EXPECT_EQ(std::make_tuple(t->Col, t->Row, t->Kind), std::make_tuple(p.col, p.row, p.type));
      // Types above 7 are the computer's and start facing down (128); the player's face up (0).
      EXPECT_EQ(t->Heading, p.type > 7 ? 128 : 0);
      EXPECT_EQ(CellCode(p.col, p.row), kTankBase + p.type);
    }
  }
  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(LevelSetups(14).count, 32);
}

TEST_F(TankRules, LevelStartResetsTheRoundAndPicksBattleMusic) {
  DangerMap[4][4] = true;
  // Dirty values are set beforehand, so the checks below prove that StartLevel resets them.
  RoundWon = RoundLost = true;
  TickCount = 99;
  StartLevel(2);
  EXPECT_FALSE(DangerMap[4][4]);
  EXPECT_FALSE(RoundWon || RoundLost);
  EXPECT_EQ(TickCount, 0);
  EXPECT_EQ(Sprites().Count(ActorKind::Background), 1);
  ASSERT_EQ(rec.music.size(), 1u);
  EXPECT_GE(rec.music[0], 1);
  EXPECT_LE(rec.music[0], 4);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    Sprites().Clear();
    // Cycles through levels 3 to 7, where tune 0 may come up as well; level 2 above draws from 1
    // to 4 only.
    StartLevel(3 + i % 5);
    seen.insert(rec.music.back());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(TankRules, LaterPassesAddRandomComputerTanksInTheTopRows) {
  struct Case {
    int level, map, extra;
  };
  // Maps repeat every 16 levels, and each full pass adds two tanks: level 30 is map 14 after one
  // pass. Level 1000 is map 8 after 62 passes, yet gets 16 extra tanks rather than 124, so the
  // number is limited.
  for (Case c : {Case{17, 1, 2}, Case{33, 1, 4}, Case{30, 14, 2}, Case{1000, 8, 16}}) {
    Sprites().Clear();
    StartLevel(c.level);
    const LevelSetup& setup = LevelSetups(c.map);
    ASSERT_EQ(LiveCount, setup.count + c.extra) << "level " << c.level;
    for (int i = 1; i <= setup.count; ++i) {
      const Placement& p = setup.records[i - 1];
      EXPECT_EQ(Placed()[i - 1], std::make_tuple(p.col, p.row, p.type));
    }
    for (int i = setup.count + 1; i <= LiveCount; ++i) {
      const Robot* t = LiveTank(i);
      EXPECT_TRUE(t->Kind == 9 || t->Kind == 10);
      EXPECT_GE(t->Row, 1);
      EXPECT_LE(t->Row, 4);
      EXPECT_EQ(t->Heading, 128);
    }
  }
}

TEST_F(TankRules, ABlockedRecordIsSkippedAndMadeUpByARandomComputerTank) {
  // LevelMaps counts from 0, unlike the tanks' columns and rows.
  LevelMaps[0][5][14] = kWall;  // column 6, row 15: the first record of level 1
  StartLevel(1);
  ASSERT_EQ(LiveCount, 10);
  EXPECT_EQ(Placed()[0], std::make_tuple(6, 16, 1));
  // Level 1 has eight player and two computer records. The blocked player tank is replaced by a
  // computer one, so the total stays 10 while the sides become 7 and 3.
  EXPECT_EQ(SideCount[0], 7);
  EXPECT_EQ(SideCount[1], 3);
  const Robot* extra = LiveTank(10);
  EXPECT_GE(extra->Kind, 9);
  EXPECT_LE(extra->Row, 4);
}

TEST_F(TankRules, RandomPlacementStopsWhenTheTopRowsAreFull) {
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 4; ++r) LevelMaps[0][c][r] = kWall;
  // Level 17 is map 1 with two extra tanks. With rows 1 to 4 walled, neither these nor
  // replacements for the blocked records find a cell, and placement has to end instead of
  // searching on.
  StartLevel(17);
  EXPECT_EQ(LiveCount, 8);  // the two computer records of level 1 sit in row 2
}

TEST_F(TankRules, TheRandomTypesFollowTheTenToFiveSplit) {
  int heavy = 0, total = 0;
  for (int i = 0; i < 60; ++i) {
    Sprites().Clear();
    StartLevel(1 + 16 * 7);  // 14 extra tanks a round
    // The ten records of level 1 come first, so the random tanks start at 11.
    for (int k = 11; k <= LiveCount; ++k, ++total) heavy += LiveTank(k)->Kind == 10;
  }
  // 60 rounds of 14 tanks give 840 draws, with a standard error near 0.016; the tolerance of 0.06
  // leaves room for chance.
  EXPECT_NEAR(static_cast<double>(heavy) / total, 1.0 / 3, 0.06);
}

}  // namespace
}  // namespace tanks::test
