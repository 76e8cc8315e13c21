// Loading a level from its picture and settings.
#include <kit/image.h>

#include <filesystem>
#include <fstream>

#include "rules_fixture.h"
#include "u_files.h"

namespace defense::testing {
namespace {

using DefenseLevel = RulesTest;

// A floor cell's tile is a sum over its solid neighbours: 1 above, 2 to the left, 4 below, 8 to
// the right. Cell (2, 1) has the top wall above and the lone middle block below, so it gets 1 + 4;
// (2, 3) gets the same sum from the block above and the bottom wall.
TEST_F(DefenseLevel, GroundFramesFollowTheWallsAroundEachCell) {
  ASSERT_TRUE(LoadText({"#####", "#...#", "#.#.#", "#...#", "#####"}).ok);
  EXPECT_EQ(Level.Width, 5);
  EXPECT_EQ(MapWidth, 5);
  EXPECT_EQ(Level.GroundAt(1, 1).Tile, 1 + 2);       // wall above and to the left
  EXPECT_EQ(Level.GroundAt(2, 1).Tile, 1 + 4);       // wall above and below
  EXPECT_EQ(Level.GroundAt(3, 3).Tile, 4 + 8);       // wall below and to the right
  EXPECT_EQ(Level.GroundAt(2, 3).Tile, 1 + 4);
  // Solid cells outside the top row and left column take a tile from 17 to 20, clear of the
  // highest floor sum, 1 + 2 + 4 + 8 = 15. The range is checked because the exact tile among the
  // four is not part of the rule.
  for (auto [x, y] : {std::pair{2, 2}, {4, 4}, {4, 1}, {1, 4}}) {
    EXPECT_EQ(Level.GroundAt(x, y).Solid, 1);
    EXPECT_GE(Level.GroundAt(x, y).Tile, 17);
    EXPECT_LE(Level.GroundAt(x, y).Tile, 20);
  }
  // The top row and the left column keep tile 0 although they are solid, so the 17 to 20 rule does
  // not reach them. One index serves both because the level is 5 by 5.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Level.GroundAt(0, i).Tile, 0);
    EXPECT_EQ(Level.GroundAt(i, 0).Tile, 0);
  }
  EXPECT_FLOAT_EQ(Level.MiniMapScaleX, 108.0f / 256);
}

// Units are numbered from 1 in reading order, left to right and then down: the second row gives
// units 1 to 4 and the R in the third row gives unit 5. S, P and the unknown '?' take no unit
// number.
TEST_F(DefenseLevel, ObjectsComeFromTheirColours) {
  ASSERT_TRUE(LoadText({"#A####", "#ACRg#", "#SP?R#", "######"}).ok);
  ASSERT_EQ(UnitCount, 5);  // A C R g R; the top row's A makes no object
  EXPECT_EQ(Units[1].Class, ucIntelligence);
  EXPECT_EQ(Units[1].Enabled, 1);
  EXPECT_EQ(Units[1].HitPoints, 512);
  EXPECT_EQ(Units[1].State, stOff);
  EXPECT_EQ(Units[1].X, 1.0f);
  EXPECT_EQ(Units[1].Y, 1.0f);
  EXPECT_EQ(Units[1].Firmware, 1);
  EXPECT_EQ(Level.Intelligence, 1);
  // Loading selects the Intelligence; a level without units leaves the selection at 0, which
  // stands for no unit.
  EXPECT_EQ(SelectedUnit, 1);
  EXPECT_EQ(Units[2].Class, ucCommandCenter);
  EXPECT_EQ(Units[2].HitPoints, 256);
  EXPECT_EQ(Level.CommandCenter, 2);
  EXPECT_EQ(Units[3].Class, ucRobot);
  EXPECT_EQ(Units[3].Enabled, 0);
  EXPECT_EQ(Units[3].HitPoints, 128);
  EXPECT_EQ(Units[4].Class, ucAlga);
  EXPECT_EQ(Units[4].HitPoints, 1024);
  EXPECT_LE(Units[4].Look, 2);
  EXPECT_EQ(Level.TutorialRobot, 5);  // the last robot read
  ASSERT_EQ(AlgaeCount, 1);
  // Algae counts from 1 like the unit table, and its entries are unit indexes: the first alga is
  // unit 4.
  EXPECT_EQ(Algae[1], 4);
  EXPECT_EQ(Level.SpawnPoints, (std::vector<TCell>{{1, 2}}));
  EXPECT_EQ(Level.PatrolPoints, (std::vector<TCell>{{2, 2}}));
  // Phase and Heading are checked against their limits, not exact values: a phase stays below 100
  // and a heading below 360 degrees.
  for (int i = 1; i <= UnitCount; ++i) {
    EXPECT_LT(Units[i].Phase, 100);
    EXPECT_LT(Units[i].Heading, 360);
    EXPECT_EQ(Level.GroundAt(Nearest(Units[i].X), Nearest(Units[i].Y)).Solid, 1) << "an object's own cell is solid";
  }
}

struct ConfigCase {
  const char* config;
  int difficulty;
  bool demo;
  // Both are the values after defaults, limits and difficulty have been applied, so enemies can
  // differ from the number written in config.
  int countdown, enemies;
};

class DefenseLevelConfig : public RulesTest, public ::testing::WithParamInterface<ConfigCase> {};

// The open room holds no units, so the unit table's whole size is left for the enemies and the
// largest cases reach the full 1000.
TEST_P(DefenseLevelConfig, SettingsAreReadAsTheLevelExpects) {
  const ConfigCase& c = GetParam();
  ASSERT_TRUE(LoadText(OpenRows(6, 5), c.config, c.difficulty).ok);
  EXPECT_EQ(Level.Demo, c.demo);
  EXPECT_EQ(Countdown, c.countdown);
  EXPECT_EQ(EnemiesToCome, c.enemies);
  // No enemy has entered yet right after a load, so the number left equals the number still to
  // come.
  EXPECT_EQ(EnemiesLeft, c.enemies);
}

// Enemies are multiplied by difficulty + 1, with the difficulty held at 2: 5 gives 10 at 1, and 15
// at both 2 and 7. The limit of 1000 must hold even where the product passes 32 bits, as
// 2147483647 * 2 does. A number has to be valid as a whole, so "12abc" and an empty time fall back
// to 300. Section and key names ignore case, but the value "TRUE" does not switch the demo on.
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
                                           ConfigCase{"[Main]\ntime=\n", 0, false, 300, 0},
                                           // bounded to the countdown's four digits and the unit table
                                           ConfigCase{"[Main]\ntime=99999\n", 0, false, 9999, 0},
                                           ConfigCase{"[Main]\nenemies=2147483647\n", 1, false, 300, 1000},
                                           ConfigCase{"[Main]\ntime=2147483647\nenemies=400\n", 2, false, 9999, 1000},
                                           ConfigCase{"[Main]\nenemies=-2\n", 1, false, 300, 0}));

// The level brings three units of its own, A, C and g, and 999 enemies on top would pass the
// table's 1000 places. The enemies are cut to 997 so that each of them can still enter later.
TEST_F(DefenseLevel, EnemiesToComeLeaveRoomForTheLevelsOwnUnits) {
  const TLevelLoad load = LoadText({"######", "#AC.g#", "######"}, "[Main]\nenemies=999\n", 0);
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(EnemiesToCome, kMaxUnits - 3);
  EXPECT_EQ(EnemiesLeft, kMaxUnits - 3);
  // The load succeeds, yet its message is filled: with ok set, the message carries a warning about
  // what was changed.
  EXPECT_NE(load.message.find("unit table"), std::string::npos) << load.message;
  // Cell (3, 1) is open floor, so the refusal comes from the table: 3 units and 997 enemies to
  // come already fill it.
  EXPECT_EQ(PlaceSite(3, 1, 1), 0) << "a site would leave an enemy out";
}

// A negative number is a valid number, so it becomes 0 and not the default: a time of -5 gives a
// countdown of 0, where an unreadable time gives 300.
TEST_F(DefenseLevel, NegativeTimeAndEnemiesAreTakenAsZeroAndSaidSo) {
  const TLevelLoad load = LoadText(OpenRows(6, 5), "[Main]\ntime=-5\nenemies=-2\n", 1);
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(Countdown, 0);
  EXPECT_EQ(EnemiesToCome, 0);
  EXPECT_NE(load.message.find("time"), std::string::npos);
  // The word looked for is "enemy" in the message's own wording; the key "enemies" does not
  // contain it.
  EXPECT_NE(load.message.find("enemy"), std::string::npos);
}

// The two pictures are 1 by 3 and 5 by 1, so each fails in one direction only. The settings ask
// for 3 enemies, which makes the zero in EnemiesLeft show that a refusal leaves no settings behind
// either.
TEST_F(DefenseLevel, ALevelOneCellWideOrHighIsRefused) {
  for (const auto& rows : {std::vector<std::string>{"#", "#", "#"}, std::vector<std::string>{"A...."}}) {
    const TLevelLoad load = LoadText(rows, "[Main]\nenemies=3\n");
    EXPECT_FALSE(load.ok);
    EXPECT_FALSE(load.message.empty());
    EXPECT_EQ(UnitCount, 0);
    EXPECT_EQ(EnemiesLeft, 0);
    GameStep();  // a refused level steps without touching anything
  }
}

// The level's files in a folder of their own, each case damaging one of them.
struct DamageCase {
  // Becomes both the test's name and part of its folder's name, so it has to be unique and made of
  // letters and digits.
  const char* name;
  // A plain function pointer, so the lambdas given here cannot capture anything; the level's
  // folder is all they get.
  void (*damage)(const std::filesystem::path& level);
  // None means the damage is harmless and the level must still load; file is then left empty and
  // not looked at.
  TLevelProblem problem;
  const char* file;  // named in the message
};

// The width is taken from the first row, so rows must not be empty and all rows need the same
// length. The ASSERT leaves only this helper: the calling test runs on, already marked as failed.
void WritePicture(const std::filesystem::path& file, const std::vector<std::string>& rows) {
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  kit::Image image(w, h);
  image.pixels = Pixels(rows);
  const kit::SurfacePtr surface = kit::surfaceFromImage(image);
  ASSERT_EQ(SDL_SaveBMP(surface.get(), file.c_str()), 0) << SDL_GetError();
}

// A file of the given size that takes no room on the disk.
void Sparse(const std::filesystem::path& file, size_t size) {
  std::filesystem::remove(file);
  std::ofstream out(file, std::ios::binary);
  // Writing one byte at offset size - 1 makes the file exactly size bytes long. The size must be
  // at least 1, as 0 would wrap around to a huge offset.
  out.seekp(static_cast<std::streamoff>(size - 1));
  out.put('\0');
}

void CutInHalf(const std::filesystem::path& file) {
  std::string bytes;
  {
    // The inner block closes the input before the same file is opened again for truncation; the
    // bytes have to be in memory by then, because that opening empties the file.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
}

// A BMP header stating 5000 x 5000 pixels, and nothing after it.
void HugeHeader(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // The bytes go out in memory order, and BMP fields are little-endian, so this relies on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("BM", 2);
  // The file size, a reserved field, the offset of the pixels, the size of the info header, then
  // width and height. The stated file size is 54 + 5000 * 5000 * 4 = 100000054 bytes, while the
  // file really ends after 2 + 24 + 4 + 24 = 54.
  for (uint32_t v : {54u + 5000u * 5000u * 4u, 0u, 54u, 40u, 5000u, 5000u}) u32(v);
  // Planes and bits per pixel are 16-bit fields; written as 32-bit ones they would shift
  // everything after them.
  u16(1);
  u16(32);
  for (uint32_t v : {0u, 5000u * 5000u * 4u, 2835u, 2835u, 0u, 0u}) u32(v);
}

class DefenseDamagedLevel : public RulesTest, public ::testing::WithParamInterface<DamageCase> {};

// Each case starts from a level that loads, then changes one file, so the reported problem can
// only come from that change. A refusal must name the file and leave no units and no enemies,
// although the settings ask for 3.
TEST_P(DefenseDamagedLevel, IsRefusedWithItsReasonAndLeavesNoLevel) {
  const DamageCase& c = GetParam();
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / ("defense_damaged_" + std::string(c.name));
  const std::filesystem::path level = root / "Data" / "Levels" / "2";
  // Clears what an interrupted earlier run may have left, so old files cannot change the result.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(level);
  // The temporary stream closes at the end of the statement, so the settings are on disk before
  // the damage is done.
  std::ofstream(level / "Config.ini") << "[Main]\nenemies=3\n";
  WritePicture(level / "Data.bmp", {"######", "#AC.g#", "#R...#", "######"});
  c.damage(level);
  const TLevelLoad load = LoadLevel(2, 0, root);
  EXPECT_EQ(load.ok, c.problem == TLevelProblem::None) << load.message;
  EXPECT_EQ(load.problem, c.problem) << load.message;
  if (c.problem != TLevelProblem::None) {
    EXPECT_NE(load.message.find(c.file), std::string::npos) << load.message;
    EXPECT_EQ(UnitCount, 0);
    EXPECT_EQ(EnemiesLeft, 0);
    // Stepping after a refusal must work on the emptied state without failing.
    GameStep();
  }
  std::filesystem::remove_all(root);
}

// The two sparse files are one byte over their limits. The huge header sits in a 54-byte file, so
// there the stated dimensions, not the file's length, must cause the refusal. The one-row picture
// still holds A, C, R and g, which leaves its height as the reason. A missing picture refuses the
// level, whereas missing settings are accepted and the defaults apply.
INSTANTIATE_TEST_SUITE_P(
    Files, DefenseDamagedLevel,
    ::testing::Values(
        DamageCase{"Whole", [](const std::filesystem::path&) {}, TLevelProblem::None, ""},
        DamageCase{"PictureMissing", [](const std::filesystem::path& l) { std::filesystem::remove(l / "Data.bmp"); },
                   TLevelProblem::PictureMissing, "Data.bmp"},
        DamageCase{"PictureEmpty", [](const std::filesystem::path& l) { std::ofstream(l / "Data.bmp", std::ios::trunc); },
                   TLevelProblem::PictureEmpty, "Data.bmp"},
        DamageCase{"PictureCut", [](const std::filesystem::path& l) { CutInHalf(l / "Data.bmp"); },
                   TLevelProblem::PictureDamaged, "Data.bmp"},
        DamageCase{"PictureNotAPicture", [](const std::filesystem::path& l) { std::ofstream(l / "Data.bmp") << "no picture"; },
                   TLevelProblem::PictureDamaged, "Data.bmp"},
        DamageCase{"PictureStatesAHugeSize", [](const std::filesystem::path& l) { HugeHeader(l / "Data.bmp"); },
                   TLevelProblem::PictureTooLarge, "Data.bmp"},
        DamageCase{"PictureFileHuge", [](const std::filesystem::path& l) { Sparse(l / "Data.bmp", kMaxLevelPictureBytes + 1); },
                   TLevelProblem::PictureTooLarge, "Data.bmp"},
        DamageCase{"NoIntelligence",
                   [](const std::filesystem::path& l) { WritePicture(l / "Data.bmp", {"######", "#.C.g#", "#R...#", "######"}); },
                   TLevelProblem::NoIntelligence, "Data.bmp"},
        DamageCase{"NoAlgae",
                   [](const std::filesystem::path& l) { WritePicture(l / "Data.bmp", {"######", "#AC..#", "#R...#", "######"}); },
                   TLevelProblem::NoAlgae, "Data.bmp"},
        DamageCase{"OneCellHigh", [](const std::filesystem::path& l) { WritePicture(l / "Data.bmp", {"#ACRg#"}); },
                   TLevelProblem::PictureTooSmall, "Data.bmp"},
        DamageCase{"SettingsHuge", [](const std::filesystem::path& l) { Sparse(l / "Config.ini", kMaxSettingsBytes + 1); },
                   TLevelProblem::SettingsUnreadable, "Config.ini"},
        DamageCase{"SettingsAFolder",
                   [](const std::filesystem::path& l) {
                     // The file has to go first, since a folder cannot be created under a name
                     // that is in use. The path then exists but cannot be read as settings, which
                     // is refused, unlike a missing file.
                     std::filesystem::remove(l / "Config.ini");
                     std::filesystem::create_directory(l / "Config.ini");
                   },
                   TLevelProblem::SettingsUnreadable, "Config.ini"},
        DamageCase{"SettingsMissing", [](const std::filesystem::path& l) { std::filesystem::remove(l / "Config.ini"); },
                   TLevelProblem::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The order of the rows matters: the 1200 robots are read first and fill the unit table before the
// first alga is reached.
TEST_F(DefenseLevel, ObjectsBeyondTheLimitsAreIgnored) {
  std::vector<std::string> rows = OpenRows(52, 42);
  int robots = 0, spawns = 0, algae = 0;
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
  // The spawn and patrol lists have limits of 100 each and do not depend on the unit table, so
  // they fill although it is already full.
  EXPECT_EQ(Level.SpawnPoints.size(), 100u);
  EXPECT_EQ(Level.PatrolPoints.size(), 100u);
  // An alga that got no unit must not be listed, or the list would point at a unit that does not
  // exist.
  EXPECT_EQ(AlgaeCount, 0);
  EXPECT_EQ(Put(ucEnemy, 1, 1), 0);
}

// The room holds 6 * 20 = 120 algae, more than the list takes. UnitCount equals the list's limit
// too, so a surplus alga does not use up a unit either.
TEST_F(DefenseLevel, AlgaeBeyondTheListAreNotMade) {
  std::vector<std::string> rows = OpenRows(22, 8);
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 21; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'g';
  ASSERT_TRUE(LoadText(rows).ok);
  EXPECT_EQ(AlgaeCount, kMaxAlgae);
  EXPECT_EQ(UnitCount, kMaxAlgae);
}

TEST_F(DefenseLevel, ALoadLeavesNothingOfTheLastLevel) {
  ASSERT_TRUE(LoadText({"######", "#A..R#", "#C..g#", "######"}).ok);
  // State that play would build up is set by hand, so that the next load has something to clear.
  // Only the counts are checked afterwards; old array entries beyond them do not matter.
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
  EXPECT_EQ(SelectedUnit, 0);
  GameStep();
  // A unit or shot surviving the load could show itself in the first step, so no DeleteDevice
  // sound may have been played.
  EXPECT_EQ(host.count(GameSound::DeleteDevice), 0);
}

// The numbers fit cells 64 pixels wide, centred on whole coordinates: screen 0 with the camera at
// -32 gives 32 / 64 = 0.5, which rounds up to 1, and 1023 gives 1055 / 64 = 16.48, so 16.
TEST_F(DefenseLevel, TheCellUnderTheMouseFollowsTheCamera) {
  ASSERT_TRUE(LoadText(OpenRows(20, 15)).ok);
  CameraX = -32, CameraY = -32;
  EXPECT_EQ(CellAtScreen(0, 0), (TCell{1, 1}));
  EXPECT_EQ(CellAtScreen(1023, 767), (TCell{16, 12}));
  CameraX = -100;
  // (40 + 100) / 64 = 2.19, so column 2.
  EXPECT_EQ(CellAtScreen(40, 0).X, 2);
}

}  // namespace
}  // namespace defense::testing
