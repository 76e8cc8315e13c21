// The playing field of a level: the settings of "Data/Levels/<n>/Config.ini", the grid of cells
// read from "Data.bmp" (one pixel per cell) with its ground frames, and the starting objects,
// spawn points, patrol points and algae. Every load rebuilds all of it from scratch.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace defense {

constexpr int kMaxSpawnPoints = 100;
constexpr int kMaxPatrolPoints = 100;
constexpr int kMaxAlgae = 100;
constexpr int kWorldCell = 64;  // world pixels per cell

struct TGroundCell {
  uint8_t Tile = 0;   // ground sprite frame, 0 = none
  uint8_t Solid = 0;  // 1 where the level's pixel is not white
};

struct TCell {
  int32_t X = 0, Y = 0;
  friend bool operator==(const TCell&, const TCell&) = default;
};

struct TLevel {
  bool Demo = false;  // the tutorial
  int32_t Time = 300;
  int32_t Enemies = 0;  // at the easiest difficulty
  int32_t Width = 0, Height = 0;
  std::vector<TGroundCell> Ground;  // [x][y]: index x * Height + y
  std::vector<TCell> SpawnPoints, PatrolPoints;
  float MiniMapScaleX = 0, MiniMapScaleY = 0;  // mini-map pixels per world pixel
  int32_t Intelligence = 0;  // unit number of the Artificial Intelligence
  int32_t CommandCenter = 0;  // the first Command Center read; the orders act on it
  int32_t TutorialFirst = 0, TutorialRobot = 0;

  TGroundCell& GroundAt(int32_t x, int32_t y) { return Ground[static_cast<size_t>(x) * Height + y]; }
  const TGroundCell& GroundAt(int32_t x, int32_t y) const { return Ground[static_cast<size_t>(x) * Height + y]; }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
};
extern TLevel Level;

// Level counters of the current game.
extern int32_t Difficulty;  // 0..2
extern int32_t Countdown;  // seconds before enemies come
extern int32_t EnemiesToCome, EnemiesLeft;
extern int32_t TutorialStep;  // 0..9 on a "demo" level
// Unit numbers of the living algae, 1..AlgaeCount (slot 0 unused).
extern std::array<int32_t, kMaxAlgae + 1> Algae;
extern int32_t AlgaeCount;

// The largest level: a side of no more cells than the unit table has units. Its picture may take
// four bytes a cell and some room for headers.
constexpr int32_t kMaxLevelSide = 1000;
constexpr size_t kMaxLevelPictureBytes = size_t{4} * kMaxLevelSide * kMaxLevelSide + (size_t{64} << 10);
// The countdown shows four digits.
constexpr int32_t kMaxLevelTime = 9999;

// Why a level cannot be played.
enum class TLevelProblem {
  None,
  PictureMissing,
  PictureEmpty,
  PictureDamaged,
  PictureTooLarge,
  PictureTooSmall,
  SettingsUnreadable,  // Config.ini is there but too large or unreadable
  NoIntelligence,
  NoAlgae,
};

struct TLevelLoad {
  bool ok = false;
  TLevelProblem problem = TLevelProblem::None;
  std::string message;  // why a level was refused, or what was bounded (UTF-8, for the log)
};

// Loads level n from dataDir/"Data/Levels/<n>/" at the given difficulty (clamped to 0..2).
// A missing, empty, damaged or oversized picture, one less than 2 cells wide or high, one with
// no Artificial Intelligence or no alga, and a Config.ini that is there but cannot be read (or
// is larger than settings are) are refused, naming the file, and leave no level (no units); a
// missing Config.ini gives the defaults. Time and enemies are bounded to what the countdown
// shows and the unit table holds.
TLevelLoad LoadLevel(int32_t n, int32_t difficulty, const std::filesystem::path& dataDir = ".");
// The same from a picture already in memory (0xAARRGGBB pixels) and the Config.ini text; only
// a picture less than 2 cells wide or high is refused here.
TLevelLoad BuildLevel(int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                      const std::string& config, int32_t difficulty);

// The cell under a screen point for the current camera.
TCell CellAtScreen(int32_t screenX, int32_t screenY);

}  // namespace defense
