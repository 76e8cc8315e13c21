#pragma once
// Zorbit's rules in plain state and functions: the fish, the five arrows, the walls and the
// food of a level read from a map file, the 33 ms step, and what the console commands do.
// Nothing here draws or reads the engine: the program passes the input in and takes the
// console lines out.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace arcade {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline constexpr int kArrows = 5;
inline constexpr int kStepsPerCycle = 560;
inline constexpr int kMenuFrames = 14;
inline constexpr size_t kMaxPoints = 512; // map points and "/setpoint" ones together

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

bool pointInRect(float px, float py, const Rect& r); // edges inside
bool overlap(const Rect& a, const Rect& b);          // touching is not overlapping

enum Dir : uint8_t { Right = 0, Down = 1, Left = 2, Up = 3 };
enum Screen : uint8_t { Menu = 0, Play = 1, Credits = 2 };

struct Fish {
  float x = 0, y = 0, w = 45, h = 45, speed = 5;
  uint8_t dir = Right;
  uint8_t clockwise = 1;
  Rect rect() const { return {x, y, w, h}; }
};

struct Arrow {
  float x = 0, y = 0, w = 50, h = 50;
  uint8_t dir = Right;
  bool holdsFish = false; // the fish's centre was inside at the last step (applied already)
  Rect rect() const { return {x, y, w, h}; }
};

struct Food {
  float x = 0, y = 0, w = 48, h = 37;
  bool fromMap = true; // "/setpoint" ones score but do not count toward the points left
  Rect rect() const { return {x, y, w, h}; }
};

// A map file as loaded (screen pixels: the file's half pixels doubled).
struct Map {
  std::vector<Rect> walls;
  std::vector<std::pair<float, float>> points;
  float startX = 0, startY = 0;
};

// Reads a map file whole; nothing on a missing, short, oversized or non-finite file, with
// the reason in error.
std::optional<Map> readMap(const std::filesystem::path& file, std::string* error = nullptr);
std::optional<Map> parseMap(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
std::vector<uint8_t> encodeMap(const Map& map); // the file form (for the data generator)

// The mouse as a step sees it.
struct StepInput {
  int mouseX = 0, mouseY = 0;
  bool leftDown = false;
  bool leftReleased = false; // Mouse_Press (1)
  bool rightClicked = false; // Mouse_Press (0)
  bool escape = false;
  bool space = false;
};

struct Game {
  std::filesystem::path dataDir = "."; // where "map/..." is
  uint8_t screen = Menu;
  int level = 1;
  int levelCount = 0;
  int score = 0;
  int pointsLeft = 0;
  int stepCounter = 0;
  int menuFrame = 1;
  bool dragging = false;
  int dragged = 0; // 1..5, 0 none
  bool quit = false;

  Map map;            // the current level's
  int mapLevel = 0;   // the level map was read for (0: none yet)
  Fish fish;
  std::array<Arrow, kArrows> arrows{};
  std::vector<Food> food;
  std::vector<std::string> console; // lines for the console (UTF-8), taken by the program
  bool levelChanged = false;        // set by LoadLevel, for the program

  Arrow& arrow(int n) { return arrows[n - 1]; }
};

std::filesystem::path mapFile(const Game& game, int level);
int readLevelCount(const Game& game);

// Start-up: the level count, screen 0, level 1 and its map, the food, the fish, the arrows.
void Load(Game& game);
// Reads the current level's map. A bad file leaves the level that was loaded in place (its
// number too) with a console line, and gives false.
bool LoadLevel(Game& game);
void InitPoints(Game& game);
void InitFish(Game& game);
void InitArrows(Game& game);
// Space: the fish back at its start facing right, keeping its turning sense; no arrow holds
// it any more.
void ReturnFishToStart(Game& game);
void NextLevel(Game& game);

// The 33 ms step and its parts.
void ArcadeTick(Game& game, const StepInput& input);
void FishStep(Game& game);
void DragArrows(Game& game, const StepInput& input);
void CollectPoints(Game& game);

// The menu buttons.
inline constexpr Rect kPlayButton{416, 200, 192, 48};
inline constexpr Rect kQuitButton{416, 500, 192, 48};

// The console: the introduction, the help, and the commands that change the game.
std::vector<std::string> introductionLines();
std::vector<std::string> helpLines();
void CommandLevelUp(Game& game);
void CommandLevelDown(Game& game);
void CommandSetLevel(Game& game, const std::string& argument);
void CommandSetPoint(Game& game, const std::string& argument);

} // namespace arcade
