// The play screen through a fake engine: what the selected object's panel shows, and which
// order a right click gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PlayScreen.h"
#include "Profiles.h"
#include "Resources.h"
#include "Spine.h"
#include "fake_engine.h"
#include "u_game.h"
#include "u_map.h"
#include "u_orders.h"

using namespace defense;
using defense::testing::FakeEngine;
namespace fs = std::filesystem;

namespace {

// Level 2 of a data folder of its own: 20 x 14 cells, the Artificial Intelligence at (3, 3)
// (unit 1), a robot at (12, 4) (unit 2), the Command Center at (5, 5) (unit 3), an alga at
// (13, 7) (unit 4).
void writeLevel(const fs::path& dir) {
  const fs::path level = dir / "Data/Levels/2";
  fs::create_directories(level);
  std::ofstream(level / "Config.ini") << "[Main]\ntime=100\nenemies=1\n";
  // BMP rows are padded to a multiple of four bytes; 20 pixels take exactly 60, so nothing is
  // added here.
  constexpr int kW = 20, kH = 14, kRow = (kW * 3 + 3) & ~3;
  std::ofstream bmp(level / "Data.bmp", std::ios::binary);
  auto u32 = [&](uint32_t v) { bmp.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { bmp.write(reinterpret_cast<const char*>(&v), 2); };
  bmp.write("BM", 2);
  // The pixels start after 54 bytes of headers, 14 for the file and 40 for the picture, which
  // makes the file 54 + 60 * 14 = 894 bytes.
  for (uint32_t v : {54u + kRow * kH, 0u, 54u, 40u, uint32_t(kW), uint32_t(kH)}) u32(v);
  u16(1);
  u16(24);
  for (uint32_t v : {0u, uint32_t(kRow * kH), 2835u, 2835u, 0u, 0u}) u32(v);
  // A positive height in the header means the bottom row is stored first, so y counts down.
  for (int y = kH - 1; y >= 0; --y) {
    std::string line(kRow, '\0');
    for (int x = 0; x < kW; ++x) {
      uint8_t r = 255, g = 255, b = 255;
      if (x == 3 && y == 3) g = b = 0;
      if (x == 12 && y == 4) b = 0, g = 216;
      if (x == 5 && y == 5) r = 0, b = 33;
      if (x == 13 && y == 7) r = 0, g = 148;
      // A 24-bit BMP stores each pixel as blue, green, red.
      line[x * 3] = static_cast<char>(b), line[x * 3 + 1] = static_cast<char>(g), line[x * 3 + 2] = static_cast<char>(r);
    }
    bmp.write(line.data(), kRow);
  }
}

// These numbers hold only while the objects of writeLevel keep their order, from the top row down.
// SetUp checks the count and the Command Center's number.
constexpr int kAI = 1, kRobot = 2, kCC = 3;

// Each test starts on level 2 with a fresh profile in a folder of its own. The tests mostly call
// Draw alone, so what they check is the order as given, before a game step acts on it.
class PlayScreen : public ::testing::Test {
 protected:
  FakeEngine engine;
  fs::path dir;

  void SetUp() override {
    // The process number and the test's name keep tests running at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("defense_play_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    writeLevel(dir);
    // The game and widget states are globals that outlive a test, so they are reset before
    // loading.
    Game = TGame{};
    defense::Widgets = TWidgets{};
    SetDataDir(dir.string());
    Load();
    ASSERT_EQ(CreateProfile(cp("Тест"), 0).Result, TCreate::Created);
    // Must come before StartProfile, which picks the level from the profile; the folder holds
    // level 2 only.
    WriteProfileValue(cp("Тест"), "level", 2);
    StartProfile(cp("Тест"));
    ASSERT_EQ(Game.Screen, scPlaying);
    ASSERT_EQ(UnitCount, 4);
    ASSERT_EQ(Units[kCC].Class, ucCommandCenter);
    // screenOf counts on this camera position: cell 8 is at 64 * 8 - 32 = 480.
    ASSERT_EQ(CameraX, -32);
    ASSERT_EQ(CameraY, -32);
  }
  void TearDown() override { fs::remove_all(dir); }

  void mouseAt(int x, int y) {
    engine.mouseX = x;
    engine.mouseY = y;
    WidgetsReadMouse();
  }
  // Where a cell's centre is on the screen with the camera at (-32, -32).
  static int screenOf(int cell) { return 64 * cell - 32; }
  void rightClick(int x, int y) {
    mouseAt(x, y);
    engine.clicks[0] = 1;
    // Clears what earlier draws recorded, so that text() afterwards holds this draw alone.
    engine.clearFrame();
    Draw();
  }
  std::string text() const { return engine.textDrawn(defense::Widgets.FontTexture); }
  void selectCommandCenter() {
    SelectedUnit = kCC;
    // No game step has built the network, so the mark is set by hand; without it the panel would
    // show only the name.
    Units[kCC].RadioReached = 1;
  }
};

}  // namespace

TEST_F(PlayScreen, AMachineOutsideTheNetworkShowsOnlyItsName) {
  SelectedUnit = kRobot;
  engine.clearFrame();
  Draw();
  EXPECT_NE(text().find(cp("Робот")), std::string::npos);
  EXPECT_NE(text().find(cp("Об этом объекте мне ничего не известно.")), std::string::npos);
  // The search minds the case: the sentence above has "объекте" with a small letter and does not
  // match.
  EXPECT_EQ(text().find(cp("Объект")), std::string::npos);
}

TEST_F(PlayScreen, TheIntelligenceIsAlwaysInspectedAndSwitchedOnByItsButton) {
  EXPECT_EQ(SelectedUnit, kAI);
  mouseAt(200, 650);
  // One draw with the button held and one after its release make the whole click; the state is
  // checked after both.
  engine.down[1] = true;
  Draw();
  engine.down[1] = false;
  engine.clearFrame();
  Draw();
  EXPECT_EQ(Units[kAI].State, stSwitchingOn);
  EXPECT_NE(text().find(cp("Прошивка: 1.0")), std::string::npos);
}

TEST_F(PlayScreen, RightClickOnAFreeCellMovesTheCommandCenter) {
  selectCommandCenter();
  rightClick(screenOf(8), screenOf(8));
  EXPECT_EQ(Units[kCC].State, stMoving);
  EXPECT_EQ(Units[kCC].DestX, 8);
  EXPECT_EQ(Units[kCC].DestY, 8);
}

TEST_F(PlayScreen, RightClickOnTheIntelligenceDoesNothing) {
  selectCommandCenter();
  rightClick(screenOf(3), screenOf(3));
  EXPECT_EQ(Units[kCC].State, stIdle);
}

TEST_F(PlayScreen, HoveringARobotThatIsOffOffersToSwitchItOn) {
  selectCommandCenter();
  mouseAt(screenOf(12), screenOf(4));
  engine.clearFrame();
  Draw();
  const auto cursor = engine.drawsOf("Data/Textures/Cursor.tga");
  ASSERT_FALSE(cursor.empty());
  EXPECT_EQ(cursor.back().frame, 3);
  rightClick(screenOf(12), screenOf(4));
  EXPECT_EQ(Units[kCC].State, stMoving);
  // The order has two parts: the Command Center moves first, while the switching on waits in
  // NextState with the robot as its target.
  EXPECT_EQ(Units[kCC].NextState, stEnabling);
  EXPECT_EQ(Units[kCC].WorkTarget, kRobot);
}

TEST_F(PlayScreen, PlacingModePlacesASiteAboveThePanelsAndMovesBelowThem) {
  selectCommandCenter();
  Placing = true;
  PlacingKind = 1;
  rightClick(screenOf(8), 700);  // over the panels: a move order
  EXPECT_EQ(UnitCount, 4);
  EXPECT_EQ(Units[kCC].State, stMoving);
  // Screen y 700 is 732 - 64 + 32 on the field with the camera at -32; half a cell more rounds to
  // the nearest cell: 764 / 64 = 11.
  EXPECT_EQ(Units[kCC].DestY, (700 + 32 + 32) / 64);
  EXPECT_TRUE(Placing);
  rightClick(screenOf(8), screenOf(3));
  ASSERT_EQ(UnitCount, 5);
  EXPECT_EQ(Units[5].Class, ucBuildingSite);
  // Placing ends once a site is put down; the move order before it left the mode on.
  EXPECT_FALSE(Placing);
}

TEST_F(PlayScreen, ASiteThePlayerPlacedShowsItsBuildingPanel) {
  const int32_t site = PlaceSite(8, 3, 1);
  ASSERT_NE(site, 0);
  Units[site].BuildProgress = 256;
  Select(site);
  // The step rebuilds the radio list, so the loop below looks at a list made after the site was
  // placed.
  GameStep();
  engine.clearFrame();
  Draw();
  for (int32_t e = 0; e < RadioCount; ++e) EXPECT_NE(RadioList[e].Unit, site) << "a site is never in the network";
  EXPECT_NE(text().find(cp("Строительство объекта: Центр Квалификации")), std::string::npos);
  EXPECT_EQ(text().find(cp("Об этом объекте мне ничего не известно")), std::string::npos);
}

TEST_F(PlayScreen, NumberDisplayPadsWithZerosInItsFrame) {
  engine.clearFrame();
  NumberDisplay(950, 10, 7, 4);
  const auto digits = engine.drawsOf("Data/Textures/Numbers.jpg");
  ASSERT_EQ(digits.size(), 4u);
  // A digit's frame is the digit plus one: 7 in four places is 0007, so the first frame is 1 and
  // the last 8. Digits are 16 pixels apart, which puts the fourth at 950 + 3 * 16.
  EXPECT_EQ(digits[0].frame, 1);
  EXPECT_EQ(digits[3].frame, 8);
  EXPECT_EQ(digits[3].x, 950 + 48);
  const auto frame = engine.drawsOf("Data/Textures/NumbersTable.tga");
  // Six pieces for four digits: the two ends are drawn first, the left one 16 pixels before the
  // number and the right one just after its last digit.
  ASSERT_EQ(frame.size(), 6u);
  EXPECT_EQ(frame[0].frame, 1);
  EXPECT_EQ(frame[0].x, 934);
  EXPECT_EQ(frame[1].frame, 3);
  EXPECT_EQ(frame[1].x, 950 + 64);
}

TEST_F(PlayScreen, MiniMapDotsTheMachinesTheNetworkReaches) {
  Units[kCC].RadioReached = 1;
  SelectedUnit = kCC;
  engine.clearFrame();
  Draw();
  const auto dots = engine.drawsOfKind("circle");
  ASSERT_EQ(dots.size(), 1u);
  // A cell is 108 / 20 = 5.4 pixels wide here. The Command Center in column 5 counts as 4, so its
  // dot is at 5.4 * 4 + 20 = 41.6.
  EXPECT_FLOAT_EQ(dots[0].x, 108.0f / 20 * 4 + 20);
  EXPECT_EQ(dots[0].colour, 0x0000FFu);  // the selected one is red
}

// Orders the Command Center cannot carry out are said under its panel's text.
TEST_F(PlayScreen, AnOrderThatCannotBeCarriedOutIsSaid) {
  struct Case {
    const char* name;
    bool placing;
    TCell cell;
    int32_t enemiesToCome;
    const char* said;
  };
  // The last case fills the unit limit by count alone: the 4 units present and kMaxUnits - 4
  // enemies to come leave no place for a site.
  const Case cases[] = {
      {"RobotWithEveryCornerTaken", false, {12, 4}, 0, "Туда не пройти!"},
      {"SiteOnTheRobot", true, {12, 4}, 0, "Здесь строить нельзя!"},
      {"SiteWithNoRoomForTheEnemies", true, {8, 3}, kMaxUnits - 4, "Больше не построить!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitCount = 4;
    if (!c.placing) {
      Units[kRobot].Enabled = 1;
      // The four cells diagonal to the robot at (12, 4) each get an alga, which become units 5 to
      // 8.
      for (TCell corner : {TCell{11, 3}, {13, 3}, {11, 5}, {13, 5}}) {
        TUnit alga;
        alga.X = static_cast<float>(corner.X), alga.Y = static_cast<float>(corner.Y);
        alga.Class = ucAlga;
        alga.HitPoints = 1;
        AddUnit(alga);
      }
    }
    selectCommandCenter();
    EnemiesToCome = c.enemiesToCome;
    Placing = c.placing;
    PlacingKind = 1;
    rightClick(screenOf(c.cell.X), screenOf(c.cell.Y));
    EXPECT_EQ(Units[kCC].State, stIdle);
    // The other case has added four algae, so the count says nothing there.
    if (c.placing) {
      EXPECT_EQ(UnitCount, 4) << "nothing placed";
    }
    engine.clearFrame();
    Draw();
    EXPECT_NE(text().find(cp(c.said)), std::string::npos);
    // It goes after a while.
    for (int i = 0; i < 121; ++i) Draw();
    engine.clearFrame();
    Draw();
    EXPECT_EQ(text().find(cp(c.said)), std::string::npos);
    // Lowering the count drops the algae, and the occupancy must be rebuilt after it, or their
    // cells could still count as taken in the next case.
    UnitCount = 4;
    RebuildOccupancy();
  }
}
