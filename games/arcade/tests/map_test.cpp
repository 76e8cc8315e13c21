/*
 * Checks the map format and how the game moves between levels when a map is good, damaged or
 * absent. Byte strings built by floats or encodeMap go straight to parseMap, or are written to
 * disk and reached through readMap, Load or the level command. The level cases rely on writeLevel
 * giving level n exactly n walls and one point, so the wall count tells which map is in place.
 */
#include "data_dir.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace arcade;

class Maps : public ArcadeData {};

// Tells an untranslated message from a Russian one: in UTF-8 every byte of a Cyrillic letter is
// above 0x7F, so only real Latin letters match.
bool hasLatinLetters(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Copies each float as it lies in this machine's memory, so the result is in the file's order only
// on a little-endian host.
std::vector<uint8_t> floats(std::initializer_list<float> values) {
  std::vector<uint8_t> out;
  for (float v : values) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
  }
  return out;
}

// The layout is a wall count, x, y, w, h for each wall, a point count, x, y for each point, then
// the start's x and y. Values double on reading: 25 becomes 50, 150.5 becomes 301, and the start
// (12, 34) becomes (24, 68).
TEST_F(Maps, AMapIsReadByteByByteLittleEndianInHalfPixels) {
  std::vector<uint8_t> bytes{1};
  for (uint8_t b : floats({25, 50, 50, 25})) bytes.push_back(b);
  bytes.push_back(2);
  for (uint8_t b : floats({100, 100, 150.5f, 10, 12, 34})) bytes.push_back(b);
  // Confirms the host's byte order before parsing, as floats depends on it.
  ASSERT_EQ(bytes[1], 0x00); // 25.0f is 0x41C80000: lowest byte first
  ASSERT_EQ(bytes[4], 0x41);
  const std::optional<Map> map = parseMap(bytes);
  ASSERT_TRUE(map);
  ASSERT_EQ(map->walls.size(), 1u);
  EXPECT_EQ(map->walls[0].x, 50);
  EXPECT_EQ(map->walls[0].w, 100);
  EXPECT_EQ(map->walls[0].h, 50);
  ASSERT_EQ(map->points.size(), 2u);
  EXPECT_EQ(map->points[1].first, 301);
  EXPECT_EQ(map->startX, 24);
  EXPECT_EQ(map->startY, 68);
  // Encoding halves the values again and must give back the very same bytes.
  EXPECT_EQ(encodeMap(*map), bytes);
}

TEST_F(Maps, BadFilesAreRefusedWhole) {
  // 34 bytes: a count, 16 for the wall, a count, 8 for the point and 8 for the start. Each bad
  // file below is this one with a single change, apart from the empty one and the lone count.
  const std::vector<uint8_t> good = encodeMap(Map{{{0, 0, 50, 50}}, {{10, 10}}, 4, 4});
  std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> notANumber = good;
  const float nan = std::nanf("");
  // Offset 5 skips the wall count and the wall's x, so the wall's y becomes NaN.
  std::memcpy(&notANumber[5], &nan, 4);
  std::vector<uint8_t> infinite = good;
  const float inf = INFINITY;
  // The last four bytes are the start's y.
  std::memcpy(&infinite[good.size() - 4], &inf, 4);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}}, {"short", shortFile}, {"longer", longer}, {"nan", notANumber}, {"inf", infinite},
               {"counts only", {255}}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseMap(c.bytes, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_FALSE(hasLatinLetters(error)) << c.name << ": " << error; // the console speaks Russian
  }
  // Shows that the refusals above come from the damage and not from the base map.
  EXPECT_TRUE(parseMap(good));
}

TEST_F(Maps, ABadLevelLeavesTheLoadedOneInPlaceWithAConsoleLine) {
  writeLevels(2);
  // Claims three walls, which need 48 bytes, and has only two bytes after the count.
  writeBytes(3, {3, 1, 2});
  // writeLevels left the count at 2; without raising it, the command could refuse level 3 before
  // its file mattered.
  writeCount(3);
  Load(game);
  ASSERT_EQ(game.level, 1);
  ASSERT_EQ(game.map.walls.size(), 1u);
  game.console.clear();
  CommandSetLevel(game, "3");
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.map.walls.size(), 1u);
  ASSERT_EQ(game.console.size(), 1u);
  EXPECT_NE(game.console[0].find("3"), std::string::npos);
  EXPECT_FALSE(hasLatinLetters(game.console[0])) << game.console[0];
  // The second way to fail: the level is still counted in maps.ini but its file is gone.
  std::filesystem::remove(dir_ / "map" / "lvl3.map");
  game.console.clear();
  CommandSetLevel(game, "3");
  EXPECT_EQ(game.level, 1);
  ASSERT_EQ(game.console.size(), 1u);
  EXPECT_FALSE(hasLatinLetters(game.console[0])) << game.console[0];
}

TEST_F(Maps, EatingAllTheMapsPointsLoadsTheNextLevelAndTheLastWrapsToTheFirst) {
  writeLevels(2);
  Load(game);
  game.screen = Play;
  NextLevel(game);
  ASSERT_EQ(game.level, 2);
  game.score = 5;
  // A copy, because eating the point loads another level and with it other food.
  const Food point = game.food[0];
  game.fish.x = point.x, game.fish.y = point.y;
  // Called directly rather than through ArcadeTick, so the fish does not swim off the point first.
  CollectPoints(game);
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.score, 6);
  // This is level 1's own point, freshly counted; the score carries over from 5 to 6, and the fish
  // stands at the new map's start.
  EXPECT_EQ(game.pointsLeft, 1);
  EXPECT_EQ(game.map.walls.size(), 1u);
  EXPECT_EQ(game.fish.x, 100);
}

// pointsLeft is 0 from the beginning here, and that alone must not count as having eaten
// everything.
TEST_F(Maps, ALevelWithoutPointsIsNotFinishedByEating) {
  writeCount(1);
  writeBytes(1, encodeMap(Map{{}, {}, 10, 10}));
  Load(game);
  game.screen = Play;
  for (int i = 0; i < 300; ++i) ArcadeTick(game, {});
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.pointsLeft, 0);
}

} // namespace

namespace {

// A map file larger than any map can be, and things that are no file, are refused unread with
// the console's reason (the console names the level); a file past the cap is not read into
// memory at all.
TEST_F(Maps, AFileNoMapCouldBeIsRefusedUnread) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir = ::testing::TempDir() + "/arcade_map_limit_" + std::to_string(getpid());
  std::filesystem::create_directories(dir / "folder.map");
  const std::vector<uint8_t> good = encodeMap(Map{{{0, 0, 50, 50}}, {{10, 10}}, 4, 4});
  // A valid map followed by 1 MiB of zeros, so the refusal must come from the size and not from a
  // bad beginning.
  std::ofstream(dir / "huge.map", std::ios::binary) << std::string(good.begin(), good.end()) << std::string(1 << 20, '\0');
  const std::pair<const char*, const char*> cases[] = {{"huge.map", "файл слишком велик"},
                                                       {"folder.map", "файл не открывается"},
                                                       {"missing.map", "файл не открывается"}};
  for (const auto& [name, reason] : cases) {
    std::string error;
    EXPECT_FALSE(readMap(dir / name, &error)) << name;
    EXPECT_EQ(error, reason) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
