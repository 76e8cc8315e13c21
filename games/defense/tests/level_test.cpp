// Loading a level from its picture and settings.
#include "rules_fixture.h"

namespace defense::testing {
namespace {

using DefenseLevel = RulesTest;

// A free cell's frame is a sum over the walls beside it: 1 above, 2 left, 4 below, 8 right. The
// sum is at most 15, so it cannot be mistaken for a wall frame, which is 17 to 20. Cell (2, 1) has
// walls above and below and gets 5.
TEST_F(DefenseLevel, GroundFramesFollowTheWallsAroundEachCell) {
  ASSERT_TRUE(LoadText({"#####", "#...#", "#.#.#", "#...#", "#####"}).ok);
  EXPECT_EQ(Level.Width, 5);
  EXPECT_EQ(MapWidth, 5);
  EXPECT_EQ(Level.GroundAt(1, 1).Tile, 1 + 2);       // wall above and to the left
  EXPECT_EQ(Level.GroundAt(2, 1).Tile, 1 + 4);       // wall above and below
  EXPECT_EQ(Level.GroundAt(3, 3).Tile, 4 + 8);       // wall below and to the right
  EXPECT_EQ(Level.GroundAt(2, 3).Tile, 1 + 4);
  // Wall frames are checked as a range, not an exact value. Three of these cells lie on the right
  // and bottom border, which get wall frames like the inner wall does.
  for (auto [x, y] : {std::pair{2, 2}, {4, 4}, {4, 1}, {1, 4}}) {
    EXPECT_EQ(Level.GroundAt(x, y).Solid, 1);
    EXPECT_GE(Level.GroundAt(x, y).Tile, 17);
    EXPECT_LE(Level.GroundAt(x, y).Tile, 20);
  }
  // The top row and left column are the exception: their cells keep frame 0.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Level.GroundAt(0, i).Tile, 0);
    EXPECT_EQ(Level.GroundAt(i, 0).Tile, 0);
  }
  // The 256 equals 64 * (5 - 1), the pixels between the centres of the first and last column.
  EXPECT_FLOAT_EQ(Level.MiniMapScaleX, 108.0f / 256);
}

TEST_F(DefenseLevel, ObjectsComeFromTheirColours) {
  ASSERT_TRUE(LoadText({"#A####", "#ACRg#", "#SP?R#", "######"}).ok);
  // Objects are numbered in reading order, row by row from the left, which fixes the unit numbers
  // used below. The unknown mark '?' makes nothing, and neither do S and P, which go to lists of
  // their own.
  ASSERT_EQ(UnitCount, 5);  // A C R g R; the top row's A makes no object
  EXPECT_EQ(Units[1].Class, ucIntelligence);
  EXPECT_EQ(Units[1].Enabled, 1);
  EXPECT_EQ(Units[1].HitPoints, 512);
  EXPECT_EQ(Units[1].State, stOff);
  EXPECT_EQ(Units[1].X, 1.0f);
  EXPECT_EQ(Units[1].Y, 1.0f);
  EXPECT_EQ(Units[1].Firmware, 1);
  EXPECT_EQ(Level.Intelligence, 1);
  EXPECT_EQ(SelectedUnit, 1);
  EXPECT_EQ(Units[2].Class, ucCommandCenter);
  EXPECT_EQ(Units[2].HitPoints, 256);
  EXPECT_EQ(Level.CommandCenter, 2);
  EXPECT_EQ(Units[3].Class, ucRobot);
  // A robot starts disabled, unlike the Intelligence, and has to be switched on by an order during
  // play.
  EXPECT_EQ(Units[3].Enabled, 0);
  EXPECT_EQ(Units[3].HitPoints, 128);
  EXPECT_EQ(Units[4].Class, ucAlga);
  EXPECT_EQ(Units[4].HitPoints, 1024);
  EXPECT_LE(Units[4].Look, 2);
  EXPECT_EQ(Level.TutorialRobot, 5);  // the last robot read
  ASSERT_EQ(AlgaeCount, 1);
  // The algae list starts at 1 and holds unit numbers, so entry 1 is unit 4, the g.
  EXPECT_EQ(Algae[1], 4);
  // Points are column first, then row: the S is in column 1 of row 2.
  EXPECT_EQ(Level.SpawnPoints, (std::vector<TCell>{{1, 2}}));
  EXPECT_EQ(Level.PatrolPoints, (std::vector<TCell>{{2, 2}}));
  for (int i = 1; i <= UnitCount; ++i) {
    // Phase and heading are checked only for their range, since the picture gives no value for
    // them.
    EXPECT_LT(Units[i].Phase, 100);
    EXPECT_LT(Units[i].Heading, 360);
    EXPECT_EQ(Level.GroundAt(Nearest(Units[i].X), Nearest(Units[i].Y)).Solid, 1) << "an object's own cell is solid";
  }
}

// The settings text and the difficulty go in; the remaining fields are what the load must make of
// them.
struct ConfigCase {
  const char* config;
  int difficulty;
  bool demo;
  int countdown, enemies;
};

class DefenseLevelConfig : public RulesTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(DefenseLevelConfig, SettingsAreReadAsTheLevelExpects) {
  const ConfigCase& c = GetParam();
  ASSERT_TRUE(LoadText(OpenRows(6, 5), c.config, c.difficulty).ok);
  EXPECT_EQ(Level.Demo, c.demo);
  EXPECT_EQ(Countdown, c.countdown);
  // Right after a load no enemy has come or fallen, so the number to come and the number left
  // agree.
  EXPECT_EQ(EnemiesToCome, c.enemies);
  EXPECT_EQ(EnemiesLeft, c.enemies);
}

// Enemies are multiplied by difficulty + 1, with difficulty held to 2: 5 enemies become 10 at
// difficulty 1, and 15 at both 2 and 7. A missing or unreadable number gives the default, 300 for
// time and 0 for enemies, and "12abc" is refused whole instead of being read as 12. Section and
// key names ignore case, but the value of demo must be exactly "true".
INSTANTIATE_TEST_SUITE_P(Settings, DefenseLevelConfig,
                         ::testing::Values(ConfigCase{"", 0, false, 300, 0},
                                           ConfigCase{"[Main]\ndemo=true\ntime=60\nenemies=3\n", 0, true, 60, 3},
                                           ConfigCase{"[Main]\ndemo=TRUE\n", 0, false, 300, 0},
                                           ConfigCase{"[Main]\ndemo=yes\n", 0, false, 300, 0},
                                           ConfigCase{"[Main]\nenemies=5\n", 2, false, 300, 15},
                                           ConfigCase{"[Main]\nenemies=5\n", 1, false, 300, 10},
                                           ConfigCase{"[Main]\nenemies=5\n", 7, false, 300, 15},
                                           ConfigCase{"[Main]\ntime=soon\nenemies=x\n", 0, false, 300, 0},
                                           ConfigCase{"[Main]\ntime=12abc\n", 0, false, 300, 0},
                                           ConfigCase{"[main]\nTIME=45\n", 0, false, 45, 0},
                                           ConfigCase{"[Main]\ntime=\n", 0, false, 300, 0}));

TEST_F(DefenseLevel, NegativeTimeAndEnemiesAreTakenAsZeroAndSaidSo) {
  const TLevelLoad load = LoadText(OpenRows(6, 5), "[Main]\ntime=-5\nenemies=-2\n", 1);
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(Countdown, 0);
  EXPECT_EQ(EnemiesToCome, 0);
  // The load succeeds and still carries a message, so text in message does not by itself mean
  // failure; ok decides that.
  EXPECT_NE(load.message.find("time"), std::string::npos);
  EXPECT_NE(load.message.find("enemy"), std::string::npos);
}

TEST_F(DefenseLevel, ALevelOneCellWideOrHighIsRefused) {
  // One level is a single column, the other a single row. The settings ask for 3 enemies, so
  // EnemiesLeft at 0 shows that a refused level leaves none of them waiting.
  for (const auto& rows : {std::vector<std::string>{"#", "#", "#"}, std::vector<std::string>{"A...."}}) {
    const TLevelLoad load = LoadText(rows, "[Main]\nenemies=3\n");
    EXPECT_FALSE(load.ok);
    EXPECT_FALSE(load.message.empty());
    EXPECT_EQ(UnitCount, 0);
    EXPECT_EQ(EnemiesLeft, 0);
    GameStep();  // a refused level steps without touching anything
  }
}

TEST_F(DefenseLevel, AMissingPictureIsRefusedWithItsName) {
  // The folder does not exist, so the picture is the first thing found missing and the message has
  // to name it for the player.
  const TLevelLoad load = LoadLevel(3, 0, ::testing::TempDir() + "/no-such-game");
  EXPECT_FALSE(load.ok);
  EXPECT_NE(load.message.find("Data.bmp"), std::string::npos);
  EXPECT_EQ(UnitCount, 0);
}

TEST_F(DefenseLevel, ObjectsBeyondTheLimitsAreIgnored) {
  std::vector<std::string> rows = OpenRows(52, 42);
  int robots = 0, spawns = 0, algae = 0;
  // Rows are read from the top, so the 24 rows of 50 robots fill the unit table before the algae
  // further down are reached. Spawn and patrol points take no place in that table and are cut off
  // by their own limit of 100.
  for (int y = 1; y < 41; ++y)
    for (int x = 1; x < 51; ++x) {
      char& c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (y <= 24) c = 'R', ++robots;                  // 1200 robots
      else if (y <= 27) c = 'S', ++spawns;             // 150 spawn points
      else if (y <= 30) c = 'P';                       // 150 patrol points
      else if (y <= 33) c = 'g', ++algae;              // 150 algae, but the unit table is full
    }
  ASSERT_TRUE(LoadText(rows).ok);
  EXPECT_EQ(UnitCount, kMaxUnits);
  EXPECT_EQ(Level.SpawnPoints.size(), 100u);
  EXPECT_EQ(Level.PatrolPoints.size(), 100u);
  EXPECT_EQ(AlgaeCount, 0);
  // With the table full, Put adds nothing and returns 0, the number that stands for no unit.
  EXPECT_EQ(Put(ucEnemy, 1, 1), 0);
}

TEST_F(DefenseLevel, AlgaeBeyondTheListAreNotMade) {
  std::vector<std::string> rows = OpenRows(22, 8);
  // This asks for 20 * 6 = 120 algae. UnitCount must stop at the same number as the list, or there
  // would be algae on the map that the list does not know of.
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 21; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'g';
  ASSERT_TRUE(LoadText(rows).ok);
  EXPECT_EQ(AlgaeCount, kMaxAlgae);
  EXPECT_EQ(UnitCount, kMaxAlgae);
}

TEST_F(DefenseLevel, ALoadLeavesNothingOfTheLastLevel) {
  ASSERT_TRUE(LoadText({"######", "#A..R#", "#C..g#", "######"}).ok);
  // State that only play would produce is written by hand, so that the next load has something to
  // clear.
  Bullets[0] = {10, 10, 0, 5, 4};
  BulletCount = 1;
  Explosions[0] = {1, 1, 100};
  ExplosionCount = 1;
  AddTrack(5, 5, 0, 2);
  PreviousRadioCount = 3;
  Placing = true;
  Kills = 4;
  ASSERT_TRUE(LoadText(OpenRows(6, 5)).ok);
  EXPECT_EQ(BulletCount, 0);
  EXPECT_EQ(ExplosionCount, 0);
  EXPECT_EQ(TrackCount, 0);
  EXPECT_EQ(PreviousRadioCount, 0);
  EXPECT_FALSE(Placing);
  EXPECT_EQ(Kills, 0);
  EXPECT_EQ(UnitCount, 0);
  // The new level has no Intelligence to select, so the selection has to fall back to 0 and not
  // keep the old unit's number.
  EXPECT_EQ(SelectedUnit, 0);
  // A step straight after the load must not take the three radio units remembered from the last
  // level as lost, which the sound count below would show.
  GameStep();
  EXPECT_EQ(host.count(GameSound::DeleteDevice), 0);
}

TEST_F(DefenseLevel, TheCellUnderTheMouseFollowsTheCamera) {
  ASSERT_TRUE(LoadText(OpenRows(20, 15)).ok);
  CameraX = -32, CameraY = -32;
  // The cell is (mouse - camera) / 64 rounded to the nearest, halves upwards: (0 + 32) / 64 = 0.5
  // gives 1, and (1023 + 32) / 64 = 16.5, just short of the half, gives 16.
  EXPECT_EQ(CellAtScreen(0, 0), (TCell{1, 1}));
  EXPECT_EQ(CellAtScreen(1023, 767), (TCell{16, 12}));
  CameraX = -100;
  // (40 + 100) / 64 = 2.2, so column 2.
  EXPECT_EQ(CellAtScreen(40, 0).X, 2);
}

}  // namespace
}  // namespace defense::testing
