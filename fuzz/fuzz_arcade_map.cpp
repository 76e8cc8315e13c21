// Map files from anywhere: read whole or refused, then played for a while with the mouse
// dragging and turning arrows as the rest of the input says.
#include <cstdint>
#include <vector>

#include "arcade_rules.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::optional<arcade::Map> map = arcade::parseMap(bytes);
  if (!map) return 0;
  VSK_FUZZ_CHECK(arcade::encodeMap(*map) == bytes);
  arcade::Game game;
  game.dataDir = vsk::fuzz::scratchDir(); // no maps.ini: the level count reads 0
  game.map = *map;
  game.mapLevel = 1;
  arcade::InitPoints(game);
  arcade::InitFish(game);
  arcade::InitArrows(game);
  game.screen = arcade::Play;
  for (size_t step = 0; step < 200; ++step) {
    const uint8_t b = data[step % size];
    arcade::StepInput input;
    input.mouseX = (b * 7) % 1024;
    input.mouseY = (b * 13) % 768;
    input.leftDown = b & 1;
    input.leftReleased = b & 2;
    input.rightClicked = b & 4;
    arcade::ArcadeTick(game, input);
  }
  return 0;
}
