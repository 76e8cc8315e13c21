// The generated data: every level readable and designed as promised, every picture of the
// size the game draws it, a font that covers the game's texts and fits them on the screen.
#include "arcade_rules.h"

#include <kit/codepage.h>
#include <kit/image.h>
#include <kit/ini.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// VSK_DATA_ROOT must be set before the tests run, as its value goes straight into the path.
std::filesystem::path data() { return std::filesystem::path(std::getenv("VSK_DATA_ROOT")) / "arcade"; }

TEST(ArcadeData, EightOrMoreLevelsWallsInWholeTilesNoFoodInAWall) {
  const int count = kit::IniFile(data() / "map" / "maps.ini").readInt("lvl", "count");
  ASSERT_GE(count, 8);
  // Level files are numbered from 1, so a count of 8 means lvl1.map to lvl8.map.
  for (int level = 1; level <= count; ++level) {
    std::string why;
    const auto map = arcade::readMap(data() / "map" / ("lvl" + std::to_string(level) + ".map"), &why);
    // Fatal, unlike the checks below, because they dereference the map.
    ASSERT_TRUE(map) << level << ": " << why;
    if (level == 1) EXPECT_TRUE(map->walls.empty());
    else EXPECT_FALSE(map->walls.empty()) << level;
    EXPECT_GE(map->points.size(), 6u) << level;
    // Multiples of 50 of this size are exact in a float, so the remainder can be compared with 0
    // directly: 650 passes, 651 leaves 1.
    for (const arcade::Rect& w : map->walls)
      for (float v : {w.x, w.y, w.w, w.h}) EXPECT_EQ(std::fmod(v, 50.0f), 0.0f) << level;
    for (const auto& [x, y] : map->points) {
      // A point is the top-left corner of its food, and 48 x 37 is the size of points.bmp.
      const arcade::Rect food{x, y, 48, 37};
      for (const arcade::Rect& w : map->walls) EXPECT_FALSE(arcade::overlap(food, w)) << level;
      EXPECT_TRUE(x >= 0 && y >= 0 && x + 48 <= 1024 && y + 37 <= 768) << level;
    }
    const arcade::Rect fish{map->startX, map->startY, 45, 45};
    for (const arcade::Rect& w : map->walls) EXPECT_FALSE(arcade::overlap(fish, w)) << level;
  }
}

TEST(ArcadeData, PicturesHaveTheSizesTheGameDraws) {
  const struct {
    const char* file;
    int w, h;
  } pictures[] = {{"bgr.bmp", 100, 100},    {"bgr2.bmp", 50, 50},      {"vector.bmp", 50, 50},
                  {"sprite.bmp", 45, 45},   {"points.bmp", 48, 37},    {"button1.bmp", 192, 48},
                  {"button2.bmp", 192, 48}};
  for (const auto& p : pictures) {
    const kit::Image image = kit::loadImage(data() / "picture" / p.file);
    EXPECT_EQ(image.width, p.w) << p.file;
    EXPECT_EQ(image.height, p.h) << p.file;
  }
  // Cursor frames of 15 x 16, row by row: the menu's 1..14 and play's 40..54.
  const kit::Image cursor = kit::loadImage(data() / "picture" / "cursor.bmp");
  EXPECT_EQ(cursor.width % 15, 0);
  // Ten frames to a row make the sheet 150 wide; 60 frames fill six rows, 96 high, so this gives
  // 10 * 6 = 60.
  EXPECT_GE((cursor.width / 15) * (cursor.height / 16), 54);
  // The sprites are transparent around their picture.
  for (const char* file : {"vector.bmp", "sprite.bmp", "points.bmp"})
    EXPECT_EQ(kit::alphaOf(kit::loadImage(data() / "picture" / file).at(0, 0)), 0) << file;
}

// Reads the pen advance of each code from the font table; a code with no row keeps -1, which fails
// the coverage checks.
std::array<int, 256> advances() {
  std::array<int, 256> out{};
  out.fill(-1);
  std::ifstream in(data() / "picture" / "fontt.ofi");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "ofi 1");
  // The height line and the # line do not start with a number, so extraction fails and they are
  // skipped.
  while (std::getline(in, line)) {
    std::istringstream f(line);
    int code, x, y, w, h, offset, advance;
    if (f >> code >> x >> y >> w >> h >> offset >> advance) out[code] = advance;
  }
  return out;
}

TEST(ArcadeData, TheFontCoversTheTextsAndTheConsoleLinesFitTheScreen) {
  const std::array<int, 256> advance = advances();
  // The space needs only a positive advance; the other characters need at least 2 pixels.
  for (int c = 32; c < 127; ++c) EXPECT_GT(advance[c], c == 32 ? 0 : 1) << c;
  for (int c = 0xC0; c <= 0xFF; ++c) EXPECT_GT(advance[c], 1) << c; // А..я
  EXPECT_GT(advance[0xA8], 1);                                        // Ё
  std::vector<std::string> lines = arcade::introductionLines();
  for (const std::string& l : arcade::helpLines()) lines.push_back(l);
  for (const std::string& utf8 : lines) {
    int width = 0;
    // The table is indexed by code page byte, hence the conversion from UTF-8; unsigned char keeps
    // Cyrillic letters at 192 to 255 instead of negative indices.
    for (unsigned char c : kit::fromUtf8(utf8, kit::codepage::Cyrillic)) width += advance[c];
    EXPECT_LT(width, 1024 - 8) << utf8;
  }
}

} // namespace
