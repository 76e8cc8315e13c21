// Tarkelm under the harness: generated data, a real OpenGL context, scripted input; the log,
// the --state lines, the exit status and the screenshots.
#include <gtest/gtest.h>

#include <kit/image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("game_run_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A copy of the data, so the log of this run is its own.
    fs::copy(GAME_DATA, dir_ / "data", fs::copy_options::recursive);
    fs::remove(dir_ / "data" / "log.txt");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  // Runs the game; returns its exit status.
  // At --frame-ms 20 every frame runs one tick; "" leaves the default step (60 frames a second).
  int run(const std::string& options, const std::string& script = {}, const std::string& frameMs = "20") {
    std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + GAME_PROGRAM + "' --data '" +
                          (dir_ / "data").string() + "' --seed 5 --state '" + (dir_ / "state.txt").string() + "' " +
                          (frameMs.empty() ? "" : "--frame-ms " + frameMs + " ") + options;
    if (!script.empty()) {
      std::ofstream(dir_ / "script.txt") << script;
      command += " --script '" + (dir_ / "script.txt").string() + "'";
    }
    const int status = std::system((command + " > '" + (dir_ / "out.txt").string() + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<std::string> lines(const fs::path& file) const {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  fs::path dir_;
};

// Space on each page of the introduction: the match starts on frame 7.
const std::string kSkipIntro = "1 key SPACE\n3 key SPACE\n5 key SPACE\n";

std::string workerClicks(int first, int count) {
  std::ostringstream s;
  for (int i = 0; i < count; ++i) s << first + 2 * i << " click left 800 400\n";
  return s.str();
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The --state line that ends with what, as "<tick> what"; -1 when there is none.
long tickOf(const std::vector<std::string>& state, const std::string& what) {
  for (const std::string& l : state)
    if (l.size() > what.size() && l.compare(l.size() - what.size(), what.size(), what) == 0 &&
        l[l.size() - what.size() - 1] == ' ')
      return std::stol(l);
  return -1;
}

TEST_F(GameRun, SpendingTheLastWoodOnAFullQueueLosesTheMatchAndShowsIt) {
  const fs::path shot = dir_ / "defeat.png";
  ASSERT_EQ(run("--frames 600 --screenshot '" + shot.string() + "'", kSkipIntro + workerClicks(10, 9)), 0)
      << std::ifstream(dir_ / "out.txt").rdbuf();
  const std::vector<std::string> log = lines(dir_ / "data" / "log.txt");
  ASSERT_GE(log.size(), 12u);
  for (int slot = 1; slot <= 8; ++slot)
    EXPECT_TRUE(contains(log, "pl: Рабочий помещён в очередь в ячейку " + std::to_string(slot))) << slot;
  const std::vector<std::string> end(log.end() - 4, log.end());
  const std::vector<std::string> expected = {"pl: Нет свободных ячеек для рабочего!",
                                             "==========================================", "-П-О-Р-А-Ж-Е-Н-И-Е-!-",
                                             "=========================================="};
  EXPECT_EQ(end, expected);
  const std::vector<std::string> state = lines(dir_ / "state.txt");
  ASSERT_GE(state.size(), 5u);
  EXPECT_EQ(state[0], "0 screen intro");
  EXPECT_EQ(tickOf(state, "page 2"), 2);
  EXPECT_EQ(tickOf(state, "page 3"), 4);
  EXPECT_EQ(tickOf(state, "screen play"), 7);
  EXPECT_EQ(tickOf(state, "music Data/Music/QX_Theme_1.ogg"), 7);
  // The ninth click is released on frame 27; the defeat comes in the same tick, the match
  // stands still under the result for 10 s of game time, and the program ends, status 0.
  EXPECT_EQ(tickOf(state, "result defeat"), 27);
  EXPECT_EQ(state.back(), "527 end closed after 10 s");
  EXPECT_EQ(lines(dir_ / "out.txt"), (std::vector<std::string>{"Tarkelm: defeat: you have no workers and almost no wood"}));
  EXPECT_TRUE(fs::exists(shot));
}

TEST_F(GameRun, TheEndShowsTheResultOverTheLastPictureUntilAKey) {
  const fs::path shot = dir_ / "end.png";
  ASSERT_EQ(run("--frames 200 --screenshot '" + shot.string() + "'", kSkipIntro + workerClicks(10, 9)), 0);
  kit::Image image = kit::loadImage(shot);
  ASSERT_EQ(image.width, 1024);
  // The map dimmed around a dark box with a red border; the panel as it was.
  const uint32_t border = image.at(384, 285), inside = image.at(130, 470), grass = image.at(300, 700);
  EXPECT_GT(kit::redOf(border), 180);
  EXPECT_LT(kit::greenOf(border), 80);
  EXPECT_LT(kit::redOf(inside) + kit::greenOf(inside) + kit::blueOf(inside), 90);
  EXPECT_GT(kit::greenOf(grass), kit::redOf(grass));
  EXPECT_LT(kit::greenOf(grass), 140);
  // The title in red and the lines in white inside the box.
  int red = 0, white = 0;
  for (int y = 290; y < 480; ++y)
    for (int x = 110; x < 660; ++x) {
      const uint32_t p = image.at(x, y);
      red += kit::redOf(p) > 170 && kit::greenOf(p) < 80;
      white += kit::redOf(p) > 200 && kit::greenOf(p) > 200 && kit::blueOf(p) > 200;
    }
  EXPECT_GT(red, 2000);
  EXPECT_GT(white, 200);
  // A key a second after the result closes it.
  ASSERT_EQ(run("--frames 600", kSkipIntro + workerClicks(10, 9) + "77 key SPACE\n"), 0);
  const std::vector<std::string> state = lines(dir_ / "state.txt");
  EXPECT_EQ(state.back(), "77 end closed by key");
}

TEST_F(GameRun, IntroductionPageIsDrawnFadedIn) {
  const fs::path shot = dir_ / "intro.png";
  ASSERT_EQ(run("--frames 284 --screenshot '" + shot.string() + "'"), 0);
  kit::Image image = kit::loadImage(shot);
  ASSERT_EQ(image.width, 1024);
  ASSERT_EQ(image.height, 768);
  // The logo's night sky at the top, the gold of the title in the middle.
  const uint32_t sky = image.at(512, 20);
  EXPECT_LT(kit::redOf(sky), 60);
  EXPECT_GT(kit::blueOf(sky), kit::redOf(sky));
  int gold = 0;
  for (int x = 100; x < 924; ++x) {
    const uint32_t p = image.at(x, 220);
    gold += kit::redOf(p) > 180 && kit::greenOf(p) > 120 && kit::blueOf(p) < 90;
  }
  EXPECT_GT(gold, 100);
  // The frame counter in red at the top left.
  int red = 0;
  for (int y = 5; y < 18; ++y)
    for (int x = 5; x < 60; ++x) red += kit::redOf(image.at(x, y)) > 150 && kit::greenOf(image.at(x, y)) < 60;
  EXPECT_GT(red, 10);
}

TEST_F(GameRun, TheMatchShowsMapBasesDepositsUnitsAndThePanel) {
  const fs::path shot = dir_ / "match.png";
  ASSERT_EQ(run("--frames 900 --screenshot '" + shot.string() + "'", kSkipIntro + workerClicks(10, 5) + "880 mousemove 805 405\n"), 0);
  kit::Image image = kit::loadImage(shot);
  ASSERT_EQ(image.width, 1024);
  // Grass on the map, wood on the panel.
  const uint32_t grass = image.at(300, 700);
  EXPECT_GT(kit::greenOf(grass), kit::redOf(grass));
  const uint32_t panel = image.at(1000, 300);
  EXPECT_GT(kit::redOf(panel), kit::blueOf(panel));
  EXPECT_LT(kit::redOf(panel), 140);
  // The hint of the worker button, white, with its pointer at its top right corner.
  EXPECT_EQ(image.at(700, 450) & 0xFFFFFF, 0xFFFFFFu);
  // Friend and foe: the computer's workers and banner near its cave at the top left are blue,
  // the player's near the bottom right are not.
  const auto blue = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = image.at(x, y);
        n += kit::blueOf(p) > kit::redOf(p) + 60 && kit::blueOf(p) > kit::greenOf(p) + 30;
      }
    return n;
  };
  EXPECT_GT(blue(0, 0, 400, 400), 150);
  EXPECT_EQ(blue(450, 450, 768, 768), 0);
  const std::vector<std::string> log = lines(dir_ / "data" / "log.txt");
  EXPECT_TRUE(contains(log, "pl: Рабочий готов"));
  EXPECT_TRUE(contains(log, "ai: Рабочий готов"));
  const std::vector<std::string> state = lines(dir_ / "state.txt");
  EXPECT_EQ(tickOf(state, "result defeat"), -1);
  EXPECT_EQ(std::stol(state.back()) > 100, true);
}

// At the player's pace (the default step: some frames run no tick): one-frame clicks in every
// phase of the 20 ms tick each queue a worker; a press slid off the button and released in the
// same frame queues nothing.
TEST_F(GameRun, ClicksAtTheDefaultFrameStepCountAndASlideOffCancels) {
  const auto queuedWorkers = [this] {
    const std::vector<std::string> log = lines(dir_ / "data" / "log.txt");
    return std::count_if(log.begin(), log.end(), [](const std::string& l) {
      return l.rfind("pl: Рабочий помещён в очередь в ячейку ", 0) == 0;
    });
  };
  const std::string skip = "1 key SPACE\n5 key SPACE\n9 key SPACE\n";
  std::ostringstream clicks;
  for (int f = 30; f < 96; f += 11) clicks << f << " click left 800 400\n";
  ASSERT_EQ(run("--frames 120", skip + clicks.str(), ""), 0) << std::ifstream(dir_ / "out.txt").rdbuf();
  EXPECT_EQ(queuedWorkers(), 6);
  const std::vector<std::string> state = lines(dir_ / "state.txt");
  const auto player = std::find_if(state.rbegin(), state.rend(),
                                   [](const std::string& l) { return l.find(" player ") != std::string::npos; });
  ASSERT_NE(player, state.rend());
  EXPECT_NE(player->find("player food 100 wood 12 "), std::string::npos) << *player;

  fs::remove(dir_ / "data" / "log.txt");
  const std::string slide = "30 mousedown left 800 400\n36 mousemove 700 300\n36 mouseup left 700 300\n";
  ASSERT_EQ(run("--frames 60", skip + slide, ""), 0) << std::ifstream(dir_ / "out.txt").rdbuf();
  EXPECT_EQ(queuedWorkers(), 0);
}

TEST_F(GameRun, HelpAndBadOptions) {
  EXPECT_EQ(run("--help"), 0);
  EXPECT_NE(std::ifstream(dir_ / "out.txt").peek(), EOF);
  EXPECT_EQ(run("--frames"), 2);
  EXPECT_EQ(run("--bogus"), 2);
}

TEST_F(GameRun, AMissingTextureIsLoggedAndTheGameRuns) {
  fs::remove(dir_ / "data" / "Data" / "Textures" / "obj" / "BASE.tga");
  ASSERT_EQ(run("--frames 30"), 0);
  const std::vector<std::string> log = lines(dir_ / "data" / "log.txt");
  EXPECT_TRUE(contains(log, "Cannot load texture Data\\Textures\\obj\\BASE.tga"));
}

TEST_F(GameRun, WithoutItsDataItSaysWhatIsMissingAndFails) {
  fs::remove_all(dir_ / "data" / "Data");
  EXPECT_EQ(run("--frames 30"), 1);
  std::ifstream out(dir_ / "out.txt");
  const std::string said((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("Data/Textures"), std::string::npos) << said;
  EXPECT_NE(said.find("--data DIR"), std::string::npos) << said;
}

// The result in the log is the player's language; the line on stdout, for the terminal, stays
// English.
TEST_F(GameRun, ADefeatIsLoggedInTheChosenLanguageAndPrintedInEnglish) {
  struct Case {
    const char* language;
    const char* logged;
  };
  for (const Case& c : {Case{"en", "-D-E-F-E-A-T-!-!-!-!-"}, Case{"", "-П-О-Р-А-Ж-Е-Н-И-Е-!-"}}) {
    SCOPED_TRACE(c.language);
    setenv("LANGUAGE", c.language, 1);
    fs::remove(dir_ / "data" / "log.txt");
    const int status = run("--frames 100", kSkipIntro + workerClicks(10, 9));
    unsetenv("LANGUAGE");
    ASSERT_EQ(status, 0) << std::ifstream(dir_ / "out.txt").rdbuf();
    const std::vector<std::string> log = lines(dir_ / "data" / "log.txt");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], c.logged);
    EXPECT_EQ(lines(dir_ / "out.txt"), (std::vector<std::string>{"Tarkelm: defeat: you have no workers and almost no wood"}));
  }
}

// The log and the panel's hint in the player's language (LANGUAGE, or a LANG this system has
// not generated); with no locale the original Russian.
TEST_F(GameRun, TheLogAndTheHintSpeakTheChosenLanguage) {
  struct Case {
    const char* variable;
    const char* value;
    const char* ready;
  };
  const Case cases[] = {{"LANGUAGE", "en", "pl: Worker ready"},
                        {"LANG", "en_US.UTF-8", "ai: Worker ready"},
                        {"LANG", "", "pl: Рабочий готов"}};
  std::vector<kit::Image> shots;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    setenv(c.variable, c.value, 1);
    fs::remove(dir_ / "data" / "log.txt");
    const fs::path shot = dir_ / "hint.png";
    const int status = run("--frames 400 --screenshot '" + shot.string() + "'",
                           kSkipIntro + workerClicks(10, 5) + "380 mousemove 805 405\n");
    unsetenv(c.variable);
    ASSERT_EQ(status, 0) << std::ifstream(dir_ / "out.txt").rdbuf();
    EXPECT_TRUE(contains(lines(dir_ / "data" / "log.txt"), c.ready));
    shots.push_back(kit::loadImage(shot));
  }
  // The hint box: the same in both English runs, other words in the original.
  auto hintDiffers = [](const kit::Image& a, const kit::Image& b) {
    int differing = 0;
    for (int y = 410; y < 440; ++y)
      for (int x = 608; x < 800; ++x) differing += a.at(x, y) != b.at(x, y);
    return differing;
  };
  EXPECT_EQ(hintDiffers(shots[0], shots[1]), 0);
  EXPECT_GT(hintDiffers(shots[0], shots[2]), 100);
}

} // namespace
