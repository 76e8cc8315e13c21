// The whole program under the harness: a scripted player starts the game, plays level 1 with
// the order buttons until the round is lost or won, and reaches the level screen.
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "damaged_gif.h"
#include "dxpack/dxg.h"
#include "record_replay_check.h"

#include <cstdlib>
#include <filesystem>

#include <kit/shell_quote.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Point {
  int x, y;
};

// Button centres in window pixels: the panels stand at x = 512.
constexpr Point kStart{512 + 32 + 56, 32 + 24};
constexpr Point kLevelStart{512 + 32 + 56, 104 + 24};
constexpr Point kSpeedBarRightEnd{512 + 8 + 148, 355 + 16};
constexpr Point kUp{512 + 64 + 24, 16 + 24};
constexpr Point kLeft{512 + 16 + 24, 64 + 24};
constexpr Point kRight{512 + 112 + 24, 64 + 24};
constexpr Point kFire{512 + 40 + 50, 176 + 24};
constexpr Point kTurnL{512 + 32 + 24, 296 + 24};
constexpr Point kTurnR{512 + 96 + 24, 296 + 24};

std::string Click(long frame, Point p) {
  return std::to_string(frame) + " click left " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// How a scripted round of level 1 went: the state log's lines and the last frame.
struct RoundRun {
  std::vector<std::string> lines;
  size_t battle, round, after;  // line of the battle start, the round's end, the level screen
  bool won = false;
  std::string error;
};

// Start, top speed, level start; then the orders of `cycle` over and over at the pace of the
// turns. An order is given on the release, a frame after the press; six frames of 8 ticks
// leave more than the 33 ticks of a turn before the next press.
RoundRun PlayLevelOne(unsigned seed, const std::vector<Point>& cycle, int orders, const fs::path& work) {
  RoundRun run;
  const char* root = std::getenv("VSK_DATA_ROOT");
  if (!root) {
    run.error = "VSK_DATA_ROOT is not set";
    return run;
  }
  const fs::path data = fs::path(root) / "tanks";
  std::string script = Click(2, kStart) + Click(6, kSpeedBarRightEnd) + Click(10, kLevelStart);
  long frame = 20;
  for (int i = 0; i < orders; ++i, frame += 6) script += Click(frame, cycle[i % cycle.size()]);
  std::ofstream(work / "play.txt") << script;

  const std::string command = kit::shellQuoted(TANKS_PROGRAM) + " --data " + kit::shellQuoted(data.string()) + " --seed " +
                              std::to_string(seed) + " --frames " + std::to_string(frame + 60) +
                              " --frame-ms 40 --script " + kit::shellQuoted((work / "play.txt").string()) + " --screenshot " +
                              kit::shellQuoted((work / "end.png").string()) + " --state " + kit::shellQuoted((work / "state.txt").string()) + " > " +
                              kit::shellQuoted((work / "out.txt").string()) + " 2>&1";
  if (std::system(command.c_str()) != 0) {
    run.error = "failed: " + command;
    return run;
  }
  run.lines = ReadLines(work / "state.txt");
  const auto& lines = run.lines;
  run.battle = run.round = run.after = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (run.battle == lines.size() && StartsWith(lines[i], "screen 2 level 1 ")) run.battle = i;
    if (run.battle < i && run.round == lines.size() && StartsWith(lines[i], "round ") &&
        (lines[i].find(" won 1") != std::string::npos || lines[i].find(" lost 1") != std::string::npos))
      run.round = i;
    if (run.round < i && run.after == lines.size() && StartsWith(lines[i], "screen 1 ")) run.after = i;
  }
  if (run.round < lines.size()) run.won = lines[run.round].find(" won 1") != std::string::npos;
  return run;
}

// The round came to an end after orders and the level screen followed: the next level after
// a win, the same after a loss.
void ExpectRoundEndedOnTheLevelScreen(const RoundRun& run) {
  ASSERT_TRUE(run.error.empty()) << run.error;
  ASSERT_LT(run.battle, run.lines.size()) << "the battle never started";
  ASSERT_LT(run.round, run.lines.size()) << "the round never ended";
  ASSERT_LT(run.after, run.lines.size()) << "the level screen never came";
  EXPECT_TRUE(StartsWith(run.lines[run.after], run.won ? "screen 1 level 2 " : "screen 1 level 1 "))
      << run.lines[run.after];
  int orders = 0;
  for (size_t i = run.battle; i < run.after; ++i) orders += StartsWith(run.lines[i], "order ");
  EXPECT_GT(orders, 0);
}

// The last frame shows the level screen: the lime "LEVEL n" caption on the panel and the
// battlefield black from y = 200 down (a briefing's white text is above it).
void ExpectLevelScreenShot(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 682);
  EXPECT_EQ(shot->h, 512);
  auto pixel = [&](int x, int y) {
    return static_cast<const uint32_t*>(shot->pixels)[y * (shot->pitch / 4) + x] & 0xFFFFFF;
  };
  int lime = 0, field = 0;
  for (int y = 50; y < 80; ++y)
    for (int x = 512 + 2; x < 512 + 169; ++x) lime += pixel(x, y) == 0x00FF00;
  for (int y = 200; y < 512; y += 4)
    for (int x = 0; x < 512; x += 4) field += pixel(x, y) != 0;
  SDL_FreeSurface(shot);
  EXPECT_GT(lime, 50);
  EXPECT_EQ(field, 0);
}

class TankGame : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(work);
    fs::create_directories(work);
  }
  void TearDown() override { fs::remove_all(work); }
  const fs::path work = fs::temp_directory_path() /
                        ("tanks_game_run_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Driving sideways and turning leaves the battalion facing every way; its own shells then
// find its own tanks, and this round is lost.
TEST_F(TankGame, ScriptedPlayerFinishesLevelOneAndReachesTheLevelScreen) {
  const RoundRun run = PlayLevelOne(
      7, {kRight, kTurnL, kFire, kFire, kLeft, kTurnR, kFire, kUp, kFire, kFire, kLeft, kTurnR, kFire}, 300, work);
  ExpectRoundEndedOnTheLevelScreen(run);
  EXPECT_FALSE(run.won);
  ExpectLevelScreenShot(work / "end.png");
}

// The battalion keeps facing up: one step forward opens the back row's line of fire, then it
// fires on whatever comes into its columns. The two computer tanks die and level 2 follows.
TEST_F(TankGame, FacingUpAndFiringWinsLevelOneAndLevelTwoFollows) {
  const RoundRun run = PlayLevelOne(3, {kUp, kFire, kFire, kFire, kFire, kFire, kFire, kFire}, 120, work);
  ExpectRoundEndedOnTheLevelScreen(run);
  EXPECT_TRUE(run.won) << (run.round < run.lines.size() ? run.lines[run.round] : "no round end");
  ExpectLevelScreenShot(work / "end.png");
}

// A session recorded in a window twice the picture's size (the clicks are the scripted
// player's, given to the program as a player's would be), then replayed from the recording
// alone with the seed it names: the same log line for line and the same last picture.
TEST_F(TankGame, ARecordedSessionReplaysToTheSameLogAndLastPicture) {
  std::string script = Click(2, kStart) + Click(6, kSpeedBarRightEnd) + Click(10, kLevelStart);
  const Point cycle[] = {kUp, kFire, kFire, kTurnL, kFire, kLeft};
  for (int i = 0; i < 30; ++i) script += Click(20 + 6 * i, cycle[i % 6]);
  std::ofstream(work / "play.txt") << script;
  const std::string data = (fs::path(std::getenv("VSK_DATA_ROOT")) / "tanks").string();
  const kit_test::RecordReplay run = kit_test::recordAndReplay(TANKS_PROGRAM, "--data " + kit::shellQuoted(data) + " --frame-ms 40",
                                                               work / "play.txt", 260, "1364x1024", work);
  kit_test::expectTheSameSession(run);
  if (!run.error.empty()) return;
  EXPECT_NE(run.state.find("screen 2 level 1 "), std::string::npos) << "the battle started: " << run.state;
  EXPECT_NE(run.state.find("order "), std::string::npos) << run.state;
}

// What the program does with its command line alone: no window opens for these.
TEST_F(TankGame, HelpAndUnknownOptionsEndAtOnce) {
  struct Case {
    std::string args;
    int exit;
    std::string says;  // in the output
  };
  const Case cases[] = {
      {"--help", 0, "usage: tanks"},
      {"--bogus", 2, "unknown option '--bogus'"},
      {"--frames many", 2, "--frames"},
  };
  for (const Case& c : cases) {
    const fs::path out = work / "out.txt";
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + kit::shellQuoted(TANKS_PROGRAM) + " " +
                                c.args + " > " + kit::shellQuoted(out.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit) << c.args;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.args << ": " << text;
  }
}

// Runs the program with a script that starts the first battle; the exit status and what it
// said on stdout and stderr.
struct ProgramRun {
  int status = -1;
  std::string output;
};

ProgramRun RunTanks(const std::string& args, const fs::path& work) {
  std::ofstream(work / "start.txt") << Click(2, kStart) + Click(6, kSpeedBarRightEnd) + Click(10, kLevelStart);
  const fs::path out = work / "out.txt";
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + kit::shellQuoted(TANKS_PROGRAM) +
                              " --frames 200 --frame-ms 40 --script " + kit::shellQuoted((work / "start.txt").string()) +
                              " " + args + " > " + kit::shellQuoted(out.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string((std::istreambuf_iterator<char>(in)), {})};
}

// A game whose data cannot be read names the file and stops with status 1; before, it went on
// and won every round at tick 1, so the levels advanced without play.
TEST_F(TankGame, DamagedDataNamesTheFileAndStops) {
  struct Case {
    std::string file;
    std::string bytes;  // the file's new content
    std::string says;
  };
  std::string noRoom(512, '\0');
  for (size_t i = 0; i < noRoom.size(); i += 2) noRoom[i] = char(160);  // walls everywhere
  const fs::path source = fs::path(std::getenv("VSK_DATA_ROOT")) / "tanks";
  std::vector<dx::DxgImage> images = dx::readDxgFile(source / "data.dxg");
  std::erase_if(images, [](const dx::DxgImage& image) { return image.name == "explode"; });
  const std::vector<uint8_t> withoutExplosion = dx::encodeDxg(images);
  const Case cases[] = {
      {"data.dxg", "DXG damaged", "data.dxg"},
      {"data.dxg", std::string(withoutExplosion.begin(), withoutExplosion.end()), "data.dxg holds no image \"explode\""},
      {"LEVELS/3.lvl", std::string(100, '\0'), "LEVELS/3.lvl"},
      {"LEVELS/1.lvl", noRoom, "LEVELS/1.lvl"},
      {"images/bgx2.bmp", damagedGifBytes(), "images/bgx2.bmp"},
  };
  for (const Case& c : cases) {
    const fs::path data = work / "data";
    fs::remove_all(data);
    fs::copy(source, data, fs::copy_options::recursive);
    std::ofstream(data / c.file, std::ios::binary | std::ios::trunc) << c.bytes;
    const ProgramRun run = RunTanks("--data " + kit::shellQuoted(data.string()) + " --state " +
                                        kit::shellQuoted((work / "state.txt").string()),
                                    work);
    EXPECT_EQ(run.status, 1) << c.file << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.file << ": " << run.output;
    std::ifstream in(work / "state.txt");
    const std::string state((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(state.find("round "), std::string::npos) << c.file << ": no round is played\n" << state;
  }
}

// Each harness output onto a full disk (a link to /dev/full): status 1 and the reason, the link
// left as it was and no temporary beside it.
TEST_F(TankGame, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
  const std::string data = (fs::path(std::getenv("VSK_DATA_ROOT")) / "tanks").string();
  for (const char* option : {"--state", "--screenshot", "--record"}) {
    const fs::path full = work / "full" / "out";
    fs::remove_all(full.parent_path());
    fs::create_directories(full.parent_path());
    fs::create_symlink("/dev/full", full);
    const ProgramRun run = RunTanks("--data " + kit::shellQuoted(data) + " " + option + " " + kit::shellQuoted(full.string()), work);
    EXPECT_NE(run.status, 0) << option << ": " << run.output;
    EXPECT_NE(run.output.find("No space left"), std::string::npos) << option << ": " << run.output;
    EXPECT_TRUE(fs::is_symlink(full)) << option;
    EXPECT_EQ(std::distance(fs::directory_iterator(full.parent_path()), fs::directory_iterator()), 1) << option;
  }
}

}  // namespace
