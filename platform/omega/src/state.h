#pragma once
// The engine's process-wide state: one window, one loop, the handle tables. Every entry point
// runs on the program's one thread.

#include <omega/entry_points.h>

#include "console.h"
#include "input_state.h"

#include <kit/app.h>
#include <kit/audio.h>
#include <kit/ini.h>
#include <kit/texture.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#define OMEGA_API extern "C" __attribute__((visibility("default")))

// Every entry point, declared once with its listed type, so the sources call one another.
#define OMEGA_DECLARE_ENTRY(ret, name, params) OMEGA_API ret name params;
OMEGA_ENTRY_POINTS(OMEGA_DECLARE_ENTRY)
#undef OMEGA_DECLARE_ENTRY

namespace omega_engine {

struct Screen {
  int width = 800, height = 600;
  bool fullscreen = false, vsync = true;
  std::string title = "OMEGA";
  bool cursor = true;
};

struct TextureSlot {
  kit::Texture texture;
  int width = 0, height = 0;
  int frameWidth = 0, frameHeight = 0; // 0: the whole texture is one frame
};

struct Glyph {
  int x = 0, y = 0, w = 0, h = 0; // in the picture
  int offsetX = 0;                // drawn this far right of the pen
  int advance = 0;
  bool present = false;
};

struct Font {
  int texture = 0;
  int lineHeight = 0;
  std::array<Glyph, 256> glyphs{};
};

struct SoundSlot {
  kit::Sound sound;
  int copies = 1;
  std::vector<int> channels; // the channels its copies last played on
};

struct PendingTimer {
  OE_Procedure procedure;
  int intervalMs;
};

struct State {
  Screen screen;
  std::vector<std::string> args{"omega"};
  std::array<OE_Procedure, 4> procedures{};
  std::vector<PendingTimer> pendingTimers;
  std::unique_ptr<kit::App> app;
  bool quitRequested = false;

  std::map<int, TextureSlot> textures;
  int nextTexture = 1;
  bool renderingIntoTexture = false;
  int blendMode = 0;

  std::map<int, Font> fonts;
  int nextFont = 1;

  std::map<int, SoundSlot> sounds;
  int nextSound = 1;
  kit::Music music;

  kit::IniFile ini;
  InputState input;
  Console console;
};

State& state();
SDL_Renderer* renderer(); // null before OE_Init (drawing is then ignored)

// Colours of the entry points are 0xBBGGRR.
inline SDL_Color bgr(uint32_t colour, int alpha) {
  auto clamp = [](int a) { return static_cast<Uint8>(a < 0 ? 0 : a > 255 ? 255 : a); };
  return SDL_Color{static_cast<Uint8>(colour & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                   static_cast<Uint8>((colour >> 16) & 0xFF), clamp(alpha)};
}

kit::Blend currentBlend();

} // namespace omega_engine
