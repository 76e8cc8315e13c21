// The arcade's level list ("map/maps.ini", its [lvl] count) from anywhere, over a folder of
// three maps: the game loads, and the levels are stepped through up, down and by number past
// both ends, as the console's commands and winning a level do.
#include <cstdint>
#include <string>

#include "arcade_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = vsk::fuzz::scratchDir() / "arcade";
    vsk::fuzz::writeArcadeMaps(d, 3);
    return d;
  }();
  vsk::fuzz::writeFile(dir / "map" / "maps.ini", data, size);
  arcade::Game game;
  game.dataDir = dir;
  arcade::Load(game);
  const int count = game.levelCount;
  for (const char* level : {"1", "3", "4", "0", "-1", "2147483647", "-2147483648", "99999999999"}) {
    arcade::CommandSetLevel(game, level);
    VSK_FUZZ_CHECK(game.level >= 1 && (count < 1 || game.level <= std::max(count, 1)));
  }
  for (int i = 0; i < 5; ++i) arcade::CommandLevelUp(game);
  for (int i = 0; i < 7; ++i) arcade::CommandLevelDown(game);
  VSK_FUZZ_CHECK(game.level >= 1);
  return 0;
}
