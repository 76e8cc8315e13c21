// A small arcade data folder for the targets that play levels: map/lvl1..3.map and maps.ini.
#pragma once

#include <string>

#include "arcade_rules.h"
#include "scratch_dir.h"

namespace vsk::fuzz {

inline void writeArcadeMaps(const std::filesystem::path& dataDir, int count) {
  std::filesystem::create_directories(dataDir / "map");
  for (int level = 1; level <= count; ++level) {
    arcade::Map map;
    map.walls = {{100.0f * level, 200, 40, 300}, {500, 100, 200, 40}};
    map.points = {{300, 300}, {600.0f, 100.0f + level * 50}};
    map.startX = 50;
    map.startY = 60;
    const std::vector<uint8_t> bytes = arcade::encodeMap(map);
    writeFile(dataDir / "map" / ("lvl" + std::to_string(level) + ".map"), bytes.data(), bytes.size());
  }
}

}  // namespace vsk::fuzz
