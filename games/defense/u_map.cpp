/*
 * Builds the playable state of a level from its settings text and a picture in which each pixel is
 * one cell. LoadLevel reads both files within size bounds, decodes the picture and passes the
 * results to BuildLevel, which fills the global Level, the unit table, the algae list and the
 * enemy counters. The order matters: old state is cleared first, the grid is sized before units
 * are added, and enemies are bounded once the units are counted. A refused level leaves an empty
 * one behind, with the reason in the returned TLevelLoad.
 */
#include "u_map.h"

#include <kit/image.h>
#include <kit/image_size.h>
#include <kit/ini.h>
#include <kit/paths.h>
#include <kit/random.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "PathFind.h"
#include "u_combat.h"
#include "u_files.h"
#include "u_game.h"
#include "u_orders.h"

namespace defense {

TLevel Level;
int32_t Difficulty = 0;
int32_t Countdown = 0;
int32_t EnemiesToCome = 0, EnemiesLeft = 0;
int32_t TutorialStep = 0;
// Unit numbers of the algae, in slots 1..AlgaeCount; slot 0 stays unused, as in Units.
std::array<int32_t, kMaxAlgae + 1> Algae{};
int32_t AlgaeCount = 0;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
// Matched exactly after masking to 24 bits: a slightly different shade makes a solid cell with no
// object on it.
constexpr uint32_t kIntelligenceColour = 0xFF0000, kCommandCenterColour = 0x00FF21, kRobotColour = 0xFFD800,
                   kAlgaColour = 0x0094FF, kSpawnColour = 0xFF6A00, kPatrolColour = 0xFF006E;

// The whole value as a decimal integer, else the default (a value like "12abc" is not a number).
int32_t IntOr(const std::string& text, int32_t def) {
  // from_chars takes no leading plus, so one is skipped here. A number too large for int32_t also
  // gives the default: a time of 99999999999 becomes 300, not the upper bound.
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  int32_t value = 0;
  auto [ptr, error] = std::from_chars(begin, end, value);
  return error == std::errc() && ptr == end && begin != end ? value : def;
}

// An empty text gives the defaults: no demo, time 300, no enemies. Values out of range are clamped
// and noted in result.message, each note ending in "; " so that the next can follow.
void ReadConfig(const std::string& config, TLevelLoad& result) {
  kit::IniFile ini;
  ini.parse(config);
  Level.Demo = ini.readString("Main", "demo", "false") == "true";
  Level.Time = IntOr(ini.readString("Main", "time", "300"), 300);
  Level.Enemies = IntOr(ini.readString("Main", "enemies", "0"), 0);
  if (Level.Time < 0 || Level.Time > kMaxLevelTime) {
    const int32_t bounded = std::clamp(Level.Time, 0, kMaxLevelTime);
    result.message += "time " + std::to_string(Level.Time) + " taken as " + std::to_string(bounded) + "; ";
    Level.Time = bounded;
  }
  if (Level.Enemies < 0 || Level.Enemies > kMaxUnits) {
    const int32_t bounded = std::clamp(Level.Enemies, 0, kMaxUnits);
    result.message += "enemy count " + std::to_string(Level.Enemies) + " taken as " + std::to_string(bounded) + "; ";
    Level.Enemies = bounded;
  }
}

// Every enemy to come takes a place in the unit table, beside the level's own units.
void BoundEnemiesToTheUnitTable(TLevelLoad& result) {
  // Needs UnitCount to be final, so it runs after ReadObjects. With 40 units on the level 960
  // places are left, and 3000 enemies become 960. Both counters change together, or the level
  // would wait for enemies that can't arrive.
  const int32_t room = kMaxUnits - UnitCount;
  if (EnemiesToCome <= room) return;
  result.message += std::to_string(EnemiesToCome) + " enemies taken as " + std::to_string(room) +
                    ", the room left in the unit table; ";
  EnemiesToCome = EnemiesLeft = room;
}

void BuildGround(const std::vector<uint32_t>& pixels) {
  const int32_t w = Level.Width, h = Level.Height;
  // The mask drops the top byte, so alpha has no influence on the comparison.
  auto rgb = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
  Level.Ground.assign(static_cast<size_t>(w) * h, {});
  // Solid is set for the whole map before any tile is chosen, because an open cell also looks at
  // its right and lower neighbours. Object colours count as solid too.
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) Level.GroundAt(x, y).Solid = rgb(x, y) != kWhite;
  auto solid = [&](int32_t x, int32_t y) { return Level.GroundAt(x, y).Solid == 1; };
  // Row 0 and column 0 get their Solid flag above but no tile here.
  for (int32_t x = 1; x <= w - 1; ++x)
    for (int32_t y = 1; y <= h - 1; ++y) {
      TGroundCell& cell = Level.GroundAt(x, y);
      if (cell.Solid) {
        cell.Tile = static_cast<uint8_t>(17 + kit::random::integer(4));
        continue;
      }
      // One bit for each solid neighbour: above 1, left 2, below 4, right 8. Solid above and to
      // the right gives 9, and the sum stays within 0..15, below the tiles of solid cells.
      // Neighbours beyond the right or lower edge count as open.
      int frame = 0;
      if (y > 0 && solid(x, y - 1)) frame += 1;
      if (x < w - 1 && solid(x + 1, y)) frame += 8;
      if (y < h - 1 && solid(x, y + 1)) frame += 4;
      if (x > 0 && solid(x - 1, y)) frame += 2;
      cell.Tile = static_cast<uint8_t>(frame);
    }
}

void ReadObjects(const std::vector<uint32_t>& pixels) {
  // Scans row by row, so units are numbered from top to bottom and, within a row, from left to
  // right. Objects drawn in row 0 or column 0 are ignored.
  const int32_t w = Level.Width, h = Level.Height;
  for (int32_t y = 1; y <= h - 1; ++y)
    for (int32_t x = 1; x <= w - 1; ++x) {
      const uint32_t colour = pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
      if (colour == kWhite || colour == kBlack) continue;
      TUnit u;
      u.X = static_cast<float>(x);
      u.Y = static_cast<float>(y);
      u.Phase = kit::random::integer(100);
      u.Heading = kit::random::integer(360);
      u.Firmware = 1;
      // Spawn and patrol colours only record a point and make no unit; points beyond the bound are
      // dropped.
      if (colour == kSpawnColour && Level.SpawnPoints.size() < kMaxSpawnPoints) Level.SpawnPoints.push_back({x, y});
      if (colour == kPatrolColour && Level.PatrolPoints.size() < kMaxPatrolPoints) Level.PatrolPoints.push_back({x, y});
      switch (colour) {
        case kIntelligenceColour: {
          u.Class = ucIntelligence, u.Enabled = 1, u.HitPoints = ClassSet[ucIntelligence].HitPoints;
          const int32_t n = AddUnit(u);
          // With several on the picture the last one wins, whereas the Command Center below keeps
          // the first. AddUnit gives 0 when the table is full, and nothing is recorded then.
          if (n) Level.Intelligence = SelectedUnit = Level.TutorialFirst = n;
          break;
        }
        case kRobotColour: {
          // Enabled stays 0, so a robot starts switched off and the radio broadcast passes it by.
          u.Class = ucRobot, u.HitPoints = ClassSet[ucRobot].HitPoints;
          if (const int32_t n = AddUnit(u)) Level.TutorialRobot = n;
          break;
        }
        case kCommandCenterColour: {
          u.Class = ucCommandCenter, u.Enabled = 1, u.HitPoints = ClassSet[ucCommandCenter].HitPoints;
          const int32_t n = AddUnit(u);
          if (n && !Level.CommandCenter) Level.CommandCenter = n;
          break;
        }
        case kAlgaColour: {
          u.Class = ucAlga, u.HitPoints = ClassSet[ucAlga].HitPoints;
          u.Look = kit::random::integer(3);
          // An alga beyond the list's bound is not made, so every alga can be eaten.
          if (AlgaeCount >= kMaxAlgae) break;
          // The count grows only when the unit was really added, so the list has no gaps.
          if (const int32_t n = AddUnit(u)) Algae[static_cast<size_t>(++AlgaeCount)] = n;
          break;
        }
        default:
          break;
      }
    }
}

void ResetLevelState() {
  // Countdown, Difficulty and the enemy counters are not reset here, since BuildLevel sets them on
  // every path. Outcome must return to Playing, or GameStep would return at once.
  Level = TLevel{};
  AlgaeCount = 0;
  ClearUnits();
  ClearBulletsAndExplosions();
  Placing = false;
  PlacingKind = 0;
  Kills = 0;
  Outcome = TOutcome::Playing;
  TutorialStep = 0;
  ScrollVX = ScrollVY = 0;
}

}  // namespace

TLevelLoad BuildLevel(int32_t width, int32_t height, const std::vector<uint32_t>& pixels, const std::string& config,
                      int32_t difficulty) {
  ResetLevelState();
  // A picture refused below thus leaves an empty grid, not that of the previous level.
  SetMapSize(0, 0);
  TLevelLoad result;
  Difficulty = std::clamp(difficulty, 0, 2);
  ReadConfig(config, result);
  Countdown = Level.Time;
  // Difficulty 0..2 multiplies the enemies by 1 to 3: 20 enemies at difficulty 2 become 60.
  EnemiesToCome = EnemiesLeft = Level.Enemies * (Difficulty + 1);
  // The sides are tested first, so a negative one never reaches the casts to size_t. At least 2
  // cells a side also keeps the mini-map divisors below from being zero.
  if (width < 2 || height < 2 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    result.problem = TLevelProblem::PictureTooSmall;
    result.message += "the level picture must be at least 2 x 2 cells, not " + std::to_string(width) + " x " +
                      std::to_string(height);
    EnemiesToCome = EnemiesLeft = 0;
    Countdown = 0;
    return result;
  }
  Level.Width = width;
  Level.Height = height;
  SetMapSize(width, height);
  // Follows the new map size and precedes ReadObjects, because AddUnit enters each unit in this
  // index.
  RebuildOccupancy();
  BuildGround(pixels);
  ReadObjects(pixels);
  BoundEnemiesToTheUnitTable(result);
  // Removes the separator after the last note; a level can be ok and still carry notes.
  if (result.message.ends_with("; ")) result.message.resize(result.message.size() - 2);
  // Mini-map units per world pixel: a map 55 cells wide gets 108 / 54 = 2 units per cell.
  Level.MiniMapScaleX = 108.0f / (kWorldCell * static_cast<float>(width - 1));
  Level.MiniMapScaleY = 108.0f / (kWorldCell * static_cast<float>(height - 1));
  result.ok = true;
  return result;
}

namespace {

// No level: the state of a refused one, with the reason.
TLevelLoad Refused(TLevelProblem problem, const std::string& why, int32_t difficulty) {
  // The zero size makes BuildLevel clear everything and fail; its own problem and message are then
  // replaced.
  TLevelLoad refused = BuildLevel(0, 0, {}, "", difficulty);
  refused.problem = problem;
  refused.message = why;
  return refused;
}

// Meant for a failed read only; the default covers Unreadable.
TLevelProblem PictureProblem(const TFileRead& read) {
  switch (read.Status) {
    case TFileRead::Missing: return TLevelProblem::PictureMissing;
    case TFileRead::TooLarge: return TLevelProblem::PictureTooLarge;
    default: return TLevelProblem::PictureDamaged;
  }
}

// The picture's stated size, read from its header before anything is decoded.
bool PictureWithinTheLargestLevel(const std::string& bytes) {
  // SDL reads from the string's own memory without copying it, so bytes must outlive rw.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return true;  // the decoder then decides
  const std::optional<kit::ImageSize> size = kit::statedImageSize(rw);
  SDL_RWclose(rw);
  return kit::withinImageLimits(size, kMaxLevelSide, int64_t{kMaxLevelSide} * kMaxLevelSide);
}

}  // namespace

TLevelLoad LoadLevel(int32_t n, int32_t difficulty, const std::filesystem::path& dataDir) {
  const std::filesystem::path dir = dataDir / "Data" / "Levels" / std::to_string(n);
  const TFileRead config = ReadFileUpTo(kit::findFile(dir / "Config.ini"), kMaxSettingsBytes);
  // A missing Config.ini is accepted and its empty text gives the default settings; one that
  // exists but can't be read refuses the level.
  if (!config.ok() && config.Status != TFileRead::Missing)
    return Refused(TLevelProblem::SettingsUnreadable, config.Error, difficulty);
  const std::filesystem::path picture = kit::findFile(dir / "Data.bmp");
  const TFileRead bytes = ReadFileUpTo(picture, kMaxLevelPictureBytes);
  if (!bytes.ok()) return Refused(PictureProblem(bytes), bytes.Error, difficulty);
  if (bytes.Bytes.empty()) return Refused(TLevelProblem::PictureEmpty, picture.string() + ": empty", difficulty);
  if (!PictureWithinTheLargestLevel(bytes.Bytes))
    return Refused(TLevelProblem::PictureTooLarge,
                   picture.string() + ": larger than " + std::to_string(kMaxLevelSide) + " cells a side", difficulty);
  // As the loader from a file would: the extension is the hint for formats without a signature.
  std::string type = picture.extension().string();
  if (!type.empty()) type.erase(0, 1);
  const kit::Image image =
      kit::loadImageFromMemory(bytes.Bytes.data(), bytes.Bytes.size(), {}, type.empty() ? nullptr : type.c_str());
  if (image.empty())
    return Refused(TLevelProblem::PictureDamaged, picture.string() + ": cannot be read: " + kit::lastImageError(), difficulty);
  TLevelLoad load = BuildLevel(image.width, image.height, image.pixels, config.Bytes, difficulty);
  // BuildLevel has already emptied the state, so only the file's name is added.
  if (!load.ok) {
    load.message = picture.string() + ": " + load.message;
    return load;
  }
  // Known only after the picture has been turned into units; Refused then clears the level just
  // built.
  if (Level.Intelligence == 0)
    return Refused(TLevelProblem::NoIntelligence, picture.string() + ": no Artificial Intelligence on the level", difficulty);
  if (AlgaeCount == 0) return Refused(TLevelProblem::NoAlgae, picture.string() + ": no alga on the level", difficulty);
  return load;
}

// Cell centres lie on multiples of kWorldCell, hence the shift by 32 before dividing. The result
// is not checked against the map, and slightly negative positions fall into cell 0 instead of -1.
TCell CellAtScreen(int32_t sx, int32_t sy) {
  // Integer division truncating towards zero, as the play screen has always computed it.
  return {(sx - CameraX + 32) / kWorldCell, (sy - CameraY + 32) / kWorldCell};
}

}  // namespace defense
