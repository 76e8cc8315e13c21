// The whole program under the harness: a scripted player starts the game, plays level 1 with
// the order buttons until the round is won or lost, and reaches the level screen.
#include <SDL_image.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

TEST(TankGame, ScriptedPlayerFinishesLevelOneAndReachesTheLevelScreen) {
  const char* root = std::getenv("VSK_DATA_ROOT");
  ASSERT_NE(root, nullptr);
  const fs::path data = fs::path(root) / "tanks";
  const fs::path work = fs::temp_directory_path() / ("tanks_game_run_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);

  // Start, top speed, level start; then orders at the pace of the turns: drive into the
  // enemy's columns, face up and fire, and keep weaving.
  std::string script = Click(2, kStart) + Click(6, kSpeedBarRightEnd) + Click(10, kLevelStart);
  const Point cycle[] = {kRight, kTurnL, kFire, kFire, kLeft, kTurnR, kFire, kUp, kFire, kFire, kLeft, kTurnR, kFire};
  // An order is given on the release, a frame after the press; six frames of 8 ticks leave
  // more than the 33 ticks of a turn before the next press.
  long frame = 20;
  for (int i = 0; i < 300; ++i, frame += 6) script += Click(frame, cycle[i % std::size(cycle)]);
  std::ofstream(work / "play.txt") << script;

  const std::string command = std::string(TANKS_PROGRAM) + " --data " + data.string() + " --seed 7 --frames " +
                              std::to_string(frame + 60) + " --frame-ms 40 --script " + (work / "play.txt").string() +
                              " --screenshot " + (work / "end.png").string() + " --state " +
                              (work / "state.txt").string() + " > " + (work / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const auto lines = ReadLines(work / "state.txt");
  ASSERT_FALSE(lines.empty());
  size_t battle = lines.size(), round = lines.size(), after = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (battle == lines.size() && StartsWith(lines[i], "screen 2 level 1 ")) battle = i;
    if (battle < i && round == lines.size() && StartsWith(lines[i], "round ") &&
        (lines[i].find(" won 1") != std::string::npos || lines[i].find(" lost 1") != std::string::npos))
      round = i;
    if (round < i && after == lines.size() && StartsWith(lines[i], "screen 1 ")) after = i;
  }
  ASSERT_LT(battle, lines.size()) << "the battle never started";
  ASSERT_LT(round, lines.size()) << "the round never ended";
  ASSERT_LT(after, lines.size()) << "the level screen never came";
  const bool won = lines[round].find(" won 1") != std::string::npos;
  EXPECT_TRUE(StartsWith(lines[after], won ? "screen 1 level 2 " : "screen 1 level 1 ")) << lines[after];
  // Orders came between the start and the end of the round, and the end was shown at a turn end.
  int orders = 0;
  for (size_t i = battle; i < after; ++i) orders += StartsWith(lines[i], "order ");
  EXPECT_GT(orders, 0);

  // The last frame shows the level screen: the lime "LEVEL n" caption on the panel and the
  // battlefield black (with at most a briefing's white text).
  SDL_Surface* loaded = IMG_Load((work / "end.png").string().c_str());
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
  fs::remove_all(work);
}

}  // namespace
