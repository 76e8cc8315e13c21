// Level files from anywhere (512 bytes of cells, any values) loaded and played: the level is
// set up, the player gives orders, the computer answers and the round runs its ticks.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "scratch_dir.h"
#include "u_ai.h"
#include "u_var.h"

namespace {

// Plays one level from raw bytes: the first 512 go through a file into ReadLevelFile, the next
// picks the level number, the one after seeds the random numbers and the rest are orders. The
// game's state is global and outlives a call, so each input begins with ResetGame, and the map is
// put into LevelMaps before StartLevel.
constexpr size_t kLevelBytes = 512;

struct Quiet : tanks::Outside {
  void PlaySound(int, int, int) override {}
  void StopSound(int) override {}
  void PlayMusic(int) override {}
  void EnableButtons(bool) override {}
  void ShowLevelScreen() override {}
  tanks::ImageInfo Image(const std::string&) override { return {32, 32, 4}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = vsk::fuzz::scratchDir() / "level.lvl";
  vsk::fuzz::writeFile(file, data, std::min(size, kLevelBytes));
  tanks::Map map;
  try {
    map = tanks::ReadLevelFile(file);
  } catch (const std::runtime_error&) {
    // Only a file cut short may be refused; a full 512 bytes of any values must load.
    VSK_FUZZ_CHECK(size < kLevelBytes);
    return 0;
  }
  VSK_FUZZ_CHECK(size >= kLevelBytes);
  const uint8_t* orders = data + kLevelBytes;
  size_t count = size - kLevelBytes;
  const int level = count > 0 ? 1 + orders[0] % 32 : 1;

  static Quiet quiet;
  tanks::ResetGame();
  tanks::InitUnitTypes();
  tanks::SetOutside(&quiet);
  tanks::Randomize(count > 1 ? orders[1] : 7);
  for (auto& m : tanks::LevelMaps)
    for (auto& column : m) column.fill(0);
  tanks::LevelMaps[(level - 1) % tanks::kCells] = map;
  tanks::LevelNo = level;
  tanks::StartLevel(level);
  for (size_t i = 2; i < count && i < 40; ++i) {
    // Once the state is no longer 2, the same map goes into the slot of the current LevelNo and is
    // started, so later orders are not spent on an ended round.
    if (tanks::GameState != 2) {
      tanks::LevelMaps[(tanks::LevelNo - 1) % tanks::kCells] = map;
      tanks::StartLevel(tanks::LevelNo);
    }
    tanks::GiveOrder(static_cast<tanks::Order>(orders[i] % 9));
    for (int tick = 0; tick < tanks::kTurnTicks + 2; ++tick) tanks::TickRules(1);
  }
  tanks::ResetGame();
  tanks::SetOutside(nullptr);
  return 0;
}
