// Levels from anywhere: a level picture (one pixel a cell, its colour what stands there) of any
// size up to 40 x 40 and any Config.ini text, built at any difficulty and then played for a
// while, the Artificial Intelligence switched on so that the radio, the robots and the enemies
// all get to run.
#include <cstdint>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "u_game.h"
#include "u_map.h"

namespace {

// The colours a level picture gives meaning to, and two it does not.
constexpr uint32_t kPalette[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF21, 0xFFD800,
                                 0x0094FF, 0xFF6A00, 0xFF006E, 0x123456, 0x7F7F7F};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int width = data[0] % 41, height = data[1] % 41, difficulty = int(data[2] % 5) - 1;
  size_t at = 3;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFFFFFFFFu);
  for (uint32_t& pixel : pixels) {
    if (at >= size) break;
    const uint8_t b = data[at++];
    pixel = (b < 0xF0 ? 0xFF000000u : uint32_t(b) << 24) | kPalette[b % std::size(kPalette)];
  }
  const std::string config(reinterpret_cast<const char*>(data) + at, size - at);

  defense::SetGameHost(nullptr);
  const defense::TLevelLoad load = defense::BuildLevel(width, height, pixels, config, difficulty);
  if (!load.ok) {
    VSK_FUZZ_CHECK(!load.message.empty());
    return 0;
  }
  VSK_FUZZ_CHECK(width >= 2 && height >= 2);
  for (int32_t unit = 1; unit <= defense::UnitCount; ++unit) defense::Activate(unit);
  for (int step = 0; step < 300; ++step) {
    defense::TStepInput input;
    input.MouseX = (step * 37) % 1024;
    input.MouseY = (step * 53) % 768;
    defense::GameStep(input);
  }
  return 0;
}
