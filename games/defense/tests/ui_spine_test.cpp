// The spine through a fake engine: the screen table's transitions, profiles in a temporary
// folder, the ends of a level, and the camera's clamps.
#include <gtest/gtest.h>
#include <kit/codepage.h>
#include <kit/ini.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Profiles.h"
#include "Resources.h"
#include "Spine.h"
#include "fake_engine.h"
#include "u_combat.h"
#include "u_game.h"
#include "u_map.h"

using namespace defense;
using defense::testing::FakeEngine;
namespace fs = std::filesystem;

namespace {

// A data folder of its own with a small level 1 and 2 (Data.bmp is a 24-bit BMP).
void writeLevel(const fs::path& dir, int n, const char* config) {
  const fs::path level = dir / "Data/Levels" / std::to_string(n);
  fs::create_directories(level);
  std::ofstream(level / "Config.ini") << config;
  constexpr int kW = 20, kH = 14;
  const int row = (kW * 3 + 3) & ~3;
  std::ofstream bmp(level / "Data.bmp", std::ios::binary);
  auto u32 = [&](uint32_t v) { bmp.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { bmp.write(reinterpret_cast<const char*>(&v), 2); };
  bmp.write("BM", 2);
  u32(54 + row * kH);
  u32(0);
  u32(54);
  u32(40);
  u32(kW);
  u32(kH);
  u16(1);
  u16(24);
  u32(0);
  u32(row * kH);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int y = kH - 1; y >= 0; --y) {
    std::string line(row, '\0');
    for (int x = 0; x < kW; ++x) {
      uint8_t r = 255, g = 255, b = 255;
      if (x == 3 && y == 3) g = b = 0;                  // the Artificial Intelligence
      if (x == 5 && y == 5) r = 0, g = 255, b = 33;     // the Command Center
      if (x == 12 && y == 4) r = 255, g = 216, b = 0;   // a robot
      if (x == 13 && y == 7) r = 0, g = 148, b = 255;   // an alga
      line[x * 3] = static_cast<char>(b), line[x * 3 + 1] = static_cast<char>(g), line[x * 3 + 2] = static_cast<char>(r);
    }
    bmp.write(line.data(), row);
  }
}

class Spine : public ::testing::Test {
 protected:
  FakeEngine engine;
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("defense_spine_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    writeLevel(dir, 1, "[Main]\ndemo=true\n");
    writeLevel(dir, 2, "[Main]\ntime=100\nenemies=2\n");
    Game = TGame{};
    Difficulty = 0;  // the difficulty chosen lives outside Game: a case run after another starts afresh
    defense::Widgets = TWidgets{};
    SetDataDir(dir.string());
    Load();
  }
  void TearDown() override { fs::remove_all(dir); }

  // One frame: the 10 ms step, then the drawing.
  void frame() {
    Tick();
    engine.clearFrame();
    Draw();
  }
  void click(int x, int y) {
    engine.mouseX = x;
    engine.mouseY = y;
    engine.down[1] = true;
    frame();
    engine.down[1] = false;
    frame();
  }
  void makeProfile(const char* utf8Name, int difficulty) {
    ASSERT_EQ(CreateProfile(cp(utf8Name), difficulty).Result, TCreate::Created);
  }
  std::string ini(const char* utf8Name, const char* key) {
    kit::IniFile f(PlayersDir() / utf8Name / "Player.ini");
    return f.readString("Player", key, "?");
  }
};

}  // namespace

TEST_F(Spine, ScreenTableTransitions) {
  struct Step {
    int from;
    int y;  // the button's row, at x 512
    int to;
  };
  // The menu's buttons and their ways back, as a player clicks them.
  const Step steps[] = {
      {scMainMenu, 342, scDifficulty}, {scDifficulty, 432, scMainMenu},   {scMainMenu, 420, scAuthors},
      {scAuthors, 432, scMainMenu},    {scMainMenu, 394, scRecords},      {scRecords, 396, scMainMenu},
      {scMainMenu, 368, scDifficulty},  // no profile yet: straight to the difficulty
      {scDifficulty, 406, scNameEntry}, {scNameEntry, 432, scMainMenu},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.from << " -> " << s.to);
    ASSERT_EQ(Game.Screen, s.from);
    click(512, s.y);
    EXPECT_EQ(Game.Screen, s.to);
  }
  // "Мне конец" chose difficulty 2.
  EXPECT_EQ(Difficulty, 2);
  click(512, 446);  // "Выход"
  EXPECT_TRUE(engine.quit);
}

TEST_F(Spine, EscapeEndsTheGameOnlyFromTheMainMenu) {
  click(512, 342);
  engine.keysDown.insert(27);
  frame();
  EXPECT_FALSE(engine.quit);
  engine.keysDown.clear();
  click(512, 432);
  engine.keysDown.insert(27);
  frame();
  EXPECT_TRUE(engine.quit);
}

TEST_F(Spine, NewProfileStartsTheTutorialAndAnExistingNameIsRefusedInAnyCase) {
  makeProfile("Тест", 1);
  Game.Screen = scNameEntry;
  Game.NameEdit.Text = cp("тЕСТ");
  click(512, 406);
  EXPECT_EQ(Game.Screen, scNameEntry);
  EXPECT_EQ(Game.NameMessage, cp("Такой игрок уже есть!"));
  Game.NameEdit.Text = cp("Новый");
  click(512, 406);
  EXPECT_EQ(Game.Screen, scPlaying);
  EXPECT_EQ(ini("Новый", "difficult"), "0");
  EXPECT_TRUE(Level.Demo);
  // The menu music stops; the game's starts a second later.
  EXPECT_EQ(engine.mediaStops, 1);
  SecondTick();
  ASSERT_FALSE(engine.media.empty());
  EXPECT_EQ(engine.media.back().first, "Data/Sound/Game.ogg");
  EXPECT_EQ(engine.mediaVolumes.back(), -500);
}

TEST_F(Spine, ProfileNamesMustBeSafeFolderNames) {
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {{"Тест", true},     {"  Ёжик  ", true}, {"../evil", false}, {"a/b", false},
                        {"a\\b", false},    {".hidden", false}, {"..", false},      {"", false},
                        {"   ", false},     {"12345678901234567890", true},         {"123456789012345678901", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CleanProfileName(cp(c.name)).has_value(), c.ok);
  }
  EXPECT_EQ(*CleanProfileName(cp("  Ёжик  ")), cp("Ёжик"));
  EXPECT_EQ(CreateProfile(cp("../Тест"), 0).Result, TCreate::BadName);
  EXPECT_FALSE(fs::exists(PlayersDir() / ".." / "Тест"));
  // The name box takes no separators.
  EXPECT_FALSE(ProfileNameChar('/'));
  EXPECT_FALSE(ProfileNameChar('\\'));
  EXPECT_TRUE(ProfileNameChar(static_cast<unsigned char>(cp("Ж")[0])));
}

TEST_F(Spine, ProfileThatCannotBeSavedIsReportedOnTheNameScreen) {
  // A file where the players' folder should be: nothing can be made under it.
  fs::create_directories(PlayersDir().parent_path());
  std::ofstream(PlayersDir()) << "not a folder";
  Game.Screen = scNameEntry;
  Game.NameEdit.Text = cp("Тест");
  click(512, 406);
  EXPECT_EQ(Game.Screen, scNameEntry);
  EXPECT_EQ(Game.NameMessage, cp("Не могу сохранить профиль!"));
}

TEST_F(Spine, WinningAndLosingKeepProgressLevelAndTheKillsRecord) {
  makeProfile("Тест", 2);
  StartProfile(cp("Тест"));
  ASSERT_EQ(Game.Screen, scPlaying);
  EXPECT_EQ(Difficulty, 2);
  Kills = 3;
  LevelWon();
  EXPECT_EQ(Game.Screen, scLevelWon);
  EXPECT_EQ(ini("Тест", "progress"), "20");
  EXPECT_EQ(ini("Тест", "level"), "2");
  EXPECT_EQ(ini("Тест", "kills"), "3");
  EXPECT_EQ(engine.media.back().first, "Data/Sound/Ok.ogg");
  EXPECT_EQ(engine.media.back().second, 0);
  // "Следующий" starts level 2 of the same profile.
  click(512, 342);
  EXPECT_EQ(Game.Screen, scPlaying);
  EXPECT_EQ(Game.LevelNumber, 2);
  EXPECT_FALSE(Level.Demo);
  EXPECT_EQ(EnemiesToCome, 6);  // two enemies at difficulty 2
  Kills = 1;
  LevelLost();
  EXPECT_EQ(Game.Screen, scLevelLost);
  EXPECT_EQ(ini("Тест", "kills"), "3");
  EXPECT_EQ(ini("Тест", "level"), "2");
  EXPECT_EQ(engine.media.back().first, "Data/Sound/Fail.ogg");
  click(512, 342);  // "Заново!"
  EXPECT_EQ(Game.Screen, scPlaying);
  EXPECT_EQ(Game.TotalKills, 3);
}

TEST_F(Spine, WinningTheLastLevelShowsTheAuthors) {
  makeProfile("Тест", 0);
  WriteProfileValue(cp("Тест"), "level", 4);
  StartProfile(cp("Тест"));
  LevelWon();
  EXPECT_EQ(ini("Тест", "progress"), "80");
  EXPECT_EQ(ini("Тест", "level"), "5");
  click(512, 342);
  EXPECT_EQ(Game.Screen, scAuthors);
  EXPECT_EQ(engine.media.back().first, "Data/Sound/MainMenu.mp3");
  // Loading the finished profile again opens the authors too.
  Game.Screen = scMainMenu;
  StartProfile(cp("Тест"));
  EXPECT_EQ(Game.Screen, scAuthors);
}

TEST_F(Spine, ProfileValuesAreKeptInTheirRanges) {
  makeProfile("Тест", 0);
  const fs::path file = PlayersDir() / "Тест" / "Player.ini";
  std::ofstream(file) << "[Player]\ndifficult=7\nlevel=-3\nkills=-5\nprogress=250\n";
  const TProfile p = ReadProfile(cp("Тест"));
  EXPECT_EQ(p.Difficulty, 2);
  EXPECT_EQ(p.Level, 1);
  EXPECT_EQ(p.Kills, 0);
  EXPECT_EQ(p.Progress, 100);
  std::ofstream(file) << "garbage";
  EXPECT_EQ(ReadProfile(cp("Тест")).Level, 1);
}

TEST_F(Spine, ListingAndRecordsOrder) {
  makeProfile("Бета", 0);
  makeProfile("Альфа", 1);
  makeProfile("Гамма", 2);
  WriteProfileValue(cp("Альфа"), "kills", 5);
  WriteProfileValue(cp("Бета"), "kills", 9);
  WriteProfileValue(cp("Гамма"), "kills", 5);
  // A folder that is no profile name of ours is not listed.
  fs::create_directories(PlayersDir() / ".cache");
  std::vector<TLoadPlayer> players = ListPlayers();
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[0].Name, cp("Альфа"));
  EXPECT_EQ(players[0].Difficulty, 1);
  SortByKills(players);
  EXPECT_EQ(players[0].Name, cp("Бета"));
  EXPECT_EQ(players[1].Name, cp("Альфа"));  // equal kills keep their order
  EXPECT_EQ(players[2].Name, cp("Гамма"));
  // "Загрузить старую игру" now lists them and a click on one starts it.
  click(512, 368);
  ASSERT_EQ(Game.Screen, scChooseProfile);
  const int r = 384 - 32 * 3 - 24;  // the first profile's row
  click(512, r + 30);
  EXPECT_EQ(Game.Screen, scPlaying);
  EXPECT_EQ(Game.Name, cp("Альфа"));
}

TEST_F(Spine, PauseAndItsReturn) {
  makeProfile("Тест", 0);
  StartProfile(cp("Тест"));
  engine.keysDown.insert(27);
  frame();
  engine.keysDown.clear();
  EXPECT_EQ(Game.Screen, scPause);
  click(512, 342);
  EXPECT_EQ(Game.Screen, scPlaying);
  engine.keysDown.insert(27);
  frame();
  engine.keysDown.clear();
  click(512, 368);
  EXPECT_EQ(Game.Screen, scMainMenu);
  EXPECT_EQ(engine.media.back().first, "Data/Sound/MainMenu.mp3");
}

TEST_F(Spine, KillsTextShowsThisLevelAndTheTotal) {
  Kills = 4;
  Game.TotalKills = 11;
  EXPECT_EQ(KillsText(), cp("Противников уничтожено: ") + "\r4\r\r" + cp("Всего:") + "\r11");
}

TEST_F(Spine, NoiseEffectTurnsTheMonitorAndWaits) {
  // The first step starts the noise: 20 steps, the background's next view at 11, then quiet.
  Tick();
  EXPECT_EQ(Game.NoiseTime, 20);
  EXPECT_TRUE(engine.played("Data/Sound/Noise.wav"));
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(Game.NoiseTime, 0);
  EXPECT_EQ(Game.BackgroundFrame, 2);
  EXPECT_GE(Game.QuietTime, 200);
  EXPECT_LE(Game.QuietTime, 299);
}

TEST_F(Spine, CameraClampsIncludingAMapNoWiderThanTheScreen) {
  makeProfile("Тест", 0);
  StartProfile(cp("Тест"));  // 20 x 14 cells
  CameraX = 0, CameraY = 0;
  ScrollCamera(512, 384);
  EXPECT_EQ(CameraX, -32);
  EXPECT_EQ(CameraY, -32);
  CameraX = -5000, CameraY = -5000;
  ScrollCamera(512, 384);
  EXPECT_EQ(CameraX, 1088 - 64 * 20);
  EXPECT_EQ(CameraY, 832 - 64 * 14);
  // A level narrower than the screen: the last clamp wins.
  Level.Width = 10;
  CameraX = -32;
  ScrollCamera(512, 384);
  EXPECT_EQ(CameraX, 1088 - 640);
}

TEST_F(Spine, ReadOnlyDataFolderKeepsProfilesInTheUserFolder) {
  // Root writes through permissions, so there the folder the program may not write is one that
  // cannot be written at all: a path under a file.
  const fs::path readOnly = ::geteuid() == 0 ? dir / "file" / "ro" : dir / "ro";
  if (::geteuid() == 0) std::ofstream(dir / "file") << "x";
  else fs::create_directories(readOnly);
  const fs::path home = dir / "home";
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  if (::geteuid() != 0) fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  SetDataDir(readOnly.string());
  EXPECT_EQ(PlayersDir(), home / "defense" / "Data" / "Players");
  EXPECT_EQ(CreateProfile(cp("Тест"), 0).Result, TCreate::Created);
  EXPECT_TRUE(fs::exists(home / "defense" / "Data" / "Players" / "Тест" / "Player.ini"));
  if (::geteuid() != 0) fs::permissions(readOnly, fs::perms::owner_all);
  ::unsetenv("XDG_DATA_HOME");
}

TEST_F(Spine, EveryProfileIsListedPageByPageAndRankedInTheRecords) {
  // Twelve profiles; the last by name holds the most kills.
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "Игрок" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    makeProfile(name.c_str(), 0);
    WriteProfileValue(cp(name.c_str()), "kills", i == 12 ? 99 : i);
  }
  const int font = engine.texture("Data/GUI/Thefont.tga");
  click(512, 368);  // "Загрузить старую игру"
  ASSERT_EQ(Game.Screen, scChooseProfile);
  EXPECT_EQ(Game.Players.size(), 12u);
  frame();
  std::string shown = engine.textDrawn(font);
  EXPECT_NE(shown.find(cp("Игрок10")), std::string::npos);
  EXPECT_EQ(shown.find(cp("Игрок11")), std::string::npos);
  EXPECT_NE(shown.find("1/2"), std::string::npos);
  // Ten rows, the page row above "Я передумал": "Далее" at the right.
  const int pageRow = 384 + 32 * 10 - 13;
  click(580, pageRow + 10);
  frame();
  shown = engine.textDrawn(font);
  EXPECT_NE(shown.find("2/2"), std::string::npos);
  EXPECT_NE(shown.find(cp("Игрок12")), std::string::npos);
  EXPECT_EQ(shown.find(cp("Игрок01")), std::string::npos);
  // Two rows on the second page; the second one is the twelfth profile, and it can be played.
  const int r = 384 - 32 * 2 - 24 - 13 + 64;
  click(512, r + 30);
  ASSERT_EQ(Game.Screen, scPlaying);
  EXPECT_EQ(Game.Name, cp("Игрок12"));
  // The records rank every profile: the twelfth, with the most kills, comes first.
  Game.Screen = scMainMenu;
  click(512, 394);
  ASSERT_EQ(Game.Screen, scRecords);
  ASSERT_EQ(Game.Players.size(), 12u);
  EXPECT_EQ(Game.Players[0].Name, cp("Игрок12"));
  EXPECT_EQ(Game.Players[0].Kills, 99);
  frame();
  EXPECT_NE(engine.textDrawn(font).find(cp("Игрок12")), std::string::npos);
  // "Назад" is not offered on the first page; "Хорошо" leaves.
  click(512, 384 + 32 * 10 + 13 + 10);
  EXPECT_EQ(Game.Screen, scMainMenu);
}

TEST_F(Spine, TheNameScreenStartsOnEnterAndOnTheFirstClickWhileTyping) {
  struct Case {
    const char* name;
    bool enter;
  };
  for (const Case c : {Case{"Клик", false}, Case{"Ввод", true}}) {
    SCOPED_TRACE(c.name);
    Game.Screen = scNameEntry;
    Game.NameEdit.Text.clear();
    click(440, 365);  // the name box takes the keyboard
    ASSERT_EQ(defense::Widgets.State, wsEditing);
    engine.type(cp(c.name));
    frame();
    ASSERT_EQ(Game.NameEdit.Text, cp(c.name));
    if (c.enter) {
      engine.keysPressed.insert(13);
      frame();
    } else {
      click(512, 406);  // "Начать", once
    }
    EXPECT_EQ(Game.Screen, scPlaying);
    EXPECT_EQ(Game.Name, cp(c.name));
    EXPECT_EQ(defense::Widgets.State, wsIdle);
  }
}

// Writes beyond a few bytes fail while this lives, as on a full disk (the signal such a write
// raises is ignored, so the write fails with an error instead).
class FullDisk {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// A won level whose profile cannot be saved: the won window says so, the file stays as it was
// with no temporary left beside it, and the session goes on with the progress.
TEST_F(Spine, AWonLevelThatCannotBeSavedSaysSoAndKeepsTheProgress) {
  struct Case {
    const char* name;
    void (*breakIt)(const fs::path& folder);
    void (*mend)(const fs::path& folder);
    bool diskFull;  // while the level is won (the state log cannot be written then either)
  };
  const Case cases[] = {
      {"TheFileIsALinkToAFullDevice", [](const fs::path& f) { fs::remove(f / "Player.ini"), fs::create_symlink("/dev/full", f / "Player.ini"); },
       [](const fs::path& f) { fs::remove(f / "Player.ini"); }, false},
      {"TheDiskIsFull", [](const fs::path&) {}, [](const fs::path&) {}, true},
      {"TheFolderCannotBeWritten", [](const fs::path& f) { fs::rename(f, f.string() + ".away"), std::ofstream(f) << "x"; },
       [](const fs::path& f) { fs::remove(f), fs::rename(f.string() + ".away", f); }, false},
  };
  const int font = engine.texture("Data/GUI/Thefont.tga");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDataDir(dir.string());
    fs::remove_all(PlayersDir());
    makeProfile("Тест", 1);
    const fs::path folder = PlayersDir() / "Тест";
    StartProfile(cp("Тест"));
    ASSERT_EQ(Game.Screen, scPlaying);
    c.breakIt(folder);
    const auto before = fs::symlink_status(folder / "Player.ini").type();
    // (kit's reader would read the full device without end: only a plain file is read here.)
    const bool plainFile = fs::is_regular_file(fs::symlink_status(folder / "Player.ini"));
    const std::string content = plainFile ? ini("Тест", "difficult") : "";
    const fs::path log = dir / "state.txt";
    SetStateLog(kit::StateLog(log));
    Kills = 2;
    {
      std::optional<FullDisk> full;
      if (c.diskFull) full.emplace();
      LevelWon();
    }
    SetStateLog(kit::StateLog());
    EXPECT_TRUE(Game.SaveFailed);
    frame();
    EXPECT_NE(engine.textDrawn(font).find(cp("Не могу сохранить профиль!")), std::string::npos);
    if (!c.diskFull) {
      std::ifstream logged(log);
      const std::string lines((std::istreambuf_iterator<char>(logged)), std::istreambuf_iterator<char>());
      EXPECT_NE(lines.find("message Не могу сохранить профиль!"), std::string::npos) << lines;
    }
    // What was there is as it was, and nothing is left beside it.
    EXPECT_EQ(fs::symlink_status(folder / "Player.ini").type(), before);
    if (plainFile) {
      EXPECT_EQ(ini("Тест", "difficult"), content);
    }
    if (fs::is_directory(folder)) {
      for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path().filename(), "Player.ini");
    }
    // "Следующий" plays level 2 with the progress of the session.
    click(512, 342);
    ASSERT_EQ(Game.Screen, scPlaying);
    EXPECT_EQ(Game.LevelNumber, 2);
    EXPECT_EQ(Difficulty, 1);
    EXPECT_EQ(Game.TotalKills, 2);
    EXPECT_FALSE(Game.SaveFailed);
    // Once the profile can be written again, the next save holds all of it.
    c.mend(folder);
    Kills = 3;
    LevelWon();
    EXPECT_FALSE(Game.SaveFailed);
    EXPECT_EQ(ini("Тест", "level"), "3");
    EXPECT_EQ(ini("Тест", "kills"), "5");
    EXPECT_EQ(ini("Тест", "progress"), "40");
    EXPECT_EQ(ini("Тест", "difficult"), "1");
  }
}

TEST_F(Spine, KillsPastTheLargestCountStayThere) {
  makeProfile("Тест", 0);
  WriteProfileValue(cp("Тест"), "kills", 2147483647);
  StartProfile(cp("Тест"));
  Kills = 4;
  LevelWon();
  EXPECT_EQ(Game.TotalKills, 2147483647);
  EXPECT_EQ(ini("Тест", "kills"), "2147483647");
}

// A level that cannot be played says why in the message window, which leads back to the menu.
TEST_F(Spine, ALevelThatCannotBeReadSaysWhyAndLeadsBackToTheMenu) {
  struct Case {
    const char* name;
    void (*damage)(const fs::path& level);
    const char* said;
  };
  const Case cases[] = {
      {"Empty", [](const fs::path& l) { std::ofstream(l / "Data.bmp", std::ios::trunc); }, "Уровень 2: Файл Data.bmp пуст."},
      {"Missing", [](const fs::path& l) { fs::remove(l / "Data.bmp"); }, "Уровень 2: Нет файла Data.bmp."},
      {"NotAPicture", [](const fs::path& l) { std::ofstream(l / "Data.bmp") << "BM"; }, "Уровень 2: Файл Data.bmp повреждён."},
  };
  const int font = engine.texture("Data/GUI/Thefont.tga");
  makeProfile("Тест", 0);
  WriteProfileValue(cp("Тест"), "level", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevel(dir, 2, "[Main]\ntime=100\nenemies=2\n");
    c.damage(dir / "Data/Levels/2");
    const fs::path log = dir / "state.txt";
    SetStateLog(kit::StateLog(log));
    click(512, 368);  // "Загрузить старую игру"
    ASSERT_EQ(Game.Screen, scChooseProfile);
    click(512, 384 - 32 - 24 + 30);  // the one profile
    SetStateLog(kit::StateLog());
    EXPECT_EQ(Game.Screen, scMessage);
    frame();
    // Glyphs are recorded without the line breaks between them: compared without spaces.
    auto unspaced = [](std::string s) { return std::erase(s, ' '), s; };
    const std::string shown = unspaced(engine.textDrawn(font));
    EXPECT_NE(shown.find(unspaced(cp("Не могу загрузить уровень"))), std::string::npos);
    EXPECT_NE(shown.find(unspaced(cp(c.said))), std::string::npos);
    std::ifstream logged(log);
    const std::string lines((std::istreambuf_iterator<char>(logged)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find(std::string("message ") + c.said), std::string::npos) << lines;
    EXPECT_EQ(engine.media.back().first, "Data/Sound/MainMenu.mp3");
    click(512, 432);  // "Понятно"
    EXPECT_EQ(Game.Screen, scMainMenu);
  }
}

TEST_F(Spine, ASavedViewFarOutsideTheFieldOpensInsideIt) {
  makeProfile("Тест", 0);
  WriteProfileValue(cp("Тест"), "EyeX", 2147483647);
  WriteProfileValue(cp("Тест"), "EyeY", -2147483647 - 1);
  StartProfile(cp("Тест"));  // 20 x 14 cells
  EXPECT_EQ(CameraX, -32);
  EXPECT_EQ(CameraY, 832 - 64 * 14);
  frame();
}
