// The OMEGA console typed at like a player would and worse: keys that edit the line and recall
// earlier ones, any characters, the wheel, Enter running whatever was typed, with the arcade's
// own commands registered (/setlvl n, /setpoint x y, /lvlup, /lvldown...) playing on a small
// data folder. It is drawn with a font now and then, as each frame does.
#include <kit/codepage.h>
#include <kit/vkeys.h>

#include <cstdint>
#include <string>

#include "arcade_data.h"
#include "console.h"
#include "omega_engine_up.h"

namespace {

arcade::Game gGame;
std::filesystem::path gDataDir;
int gFont = 0;

constexpr int kKeys[] = {kit::vk::Return, kit::vk::Back, kit::vk::Delete, kit::vk::Left, kit::vk::Right,
                         kit::vk::Home,   kit::vk::End,  kit::vk::Up,     kit::vk::Down, kit::vk::Prior,
                         kit::vk::Next,   kit::vk::Escape, 'A'};

void registerArcadeCommands(omega_engine::Console& console) {
  console.registerCommand("/lvlup", [] { arcade::CommandLevelUp(gGame); });
  console.registerCommand("/lvldown", [] { arcade::CommandLevelDown(gGame); });
  console.registerCommand("/menu", [] { gGame.screen = arcade::Menu; });
  console.registerCommand("/start", [] { gGame.screen = arcade::Play; });
  console.registerCommand("/help", [] {
    for (const std::string& line : arcade::helpLines()) Console_AddString(line.c_str());
  });
  console.registerProcedure("/setlvl", [](const char* argument) {
    arcade::CommandSetLevel(gGame, kit::toUtf8(argument, kit::codepage::Cyrillic));
  });
  console.registerProcedure("/setpoint", [](const char* argument) {
    arcade::CommandSetPoint(gGame, kit::toUtf8(argument, kit::codepage::Cyrillic));
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vsk::fuzz::startOmegaEngine(false);
  const std::filesystem::path dir = vsk::fuzz::scratchDir() / "arcade";
  vsk::fuzz::writeArcadeMaps(dir, 3);
  vsk::fuzz::writeFile(dir / "map" / "maps.ini", "[lvl]\r\ncount=3\r\n");
  gDataDir = dir;
  // A font of one 6 x 8 box for every byte, so long lines wrap.
  const std::string picture = (vsk::fuzz::scratchDir() / "font.bmp").string();
  kit::SurfacePtr surface = kit::surfaceFromImage(kit::Image(8, 8, 0xFFFFFFFF));
  SDL_SaveBMP(surface.get(), picture.c_str());
  std::string table = "ofi 1\nheight 8\n";
  for (int code = 0; code < 256; ++code) table += std::to_string(code) + " 0 0 6 8 0 6\n";
  const std::string tableFile = (vsk::fuzz::scratchDir() / "font.ofi").string();
  vsk::fuzz::writeFile(tableFile, table);
  gFont = Text_LoadFontFromFile(picture.c_str(), tableFile.c_str(), 0, 0);
  if (!gFont) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  omega_engine::Console& console = omega_engine::state().console;
  console = omega_engine::Console();
  console.setOptions(gFont, 0, 0, 1 + (size ? data[0] : 0) % 40, 0xFFFFFF, 200);
  console.setActive(true);
  registerArcadeCommands(console);
  gGame = arcade::Game();
  gGame.dataDir = gDataDir;
  arcade::Load(gGame);

  using Type = kit::InputEvent::Type;
  for (size_t i = 1; i < size; ++i) {
    const uint8_t b = data[i];
    kit::InputEvent event{Type::Char};
    if (b < 0x20) {
      event.type = Type::KeyDown;
      event.vk = kKeys[b % std::size(kKeys)];
    } else if (b == 0x7F) {
      event.type = Type::Wheel;
      event.wheelY = i + 1 < size ? int8_t(data[++i]) : 1;
    } else {
      event.byte = b;
    }
    console.handle(event);
    VSK_FUZZ_CHECK(console.caret() <= console.inputLine().size());
    VSK_FUZZ_CHECK(console.scroll() >= 0);
    if (i % 64 == 0) Console_Draw();
  }
  console.execute(std::string(reinterpret_cast<const char*>(data), size));
  Console_Draw();
  // As a frame ends: the renderer's queue of drawing commands is carried out and emptied.
  SDL_RenderPresent(omega_engine::renderer());
  VSK_FUZZ_CHECK(gGame.level >= 1);
  return 0;
}
