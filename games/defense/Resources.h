// The pictures and the one sound the spine and the play screen load themselves (the field's
// are the rules' drawing unit's), the number display and the cursor.
#pragma once
#include <cstdint>
#include <string>

namespace defense {

struct TScreenTextures {
  int Cursor = 0, Logo = 0, MainMenuBG = 0, Noise = 0, RadioTree = 0, SelectedTile = 0, GoTile = 0;
  int BildImages = 0, Numbers = 0, NumbersTable = 0;
  int NoiseSound = 0;
};
extern TScreenTextures ScreenTextures;

void LoadScreenResources();

// The decimal value left-padded with "0" to digits characters in its frame.
void NumberDisplay(int32_t x, int32_t y, int32_t value, int32_t digits);

// The cursor frame: 1 normal, 2 build, 3 switch on, 4 retrain; back to 1 after each frame.
extern int32_t CursorFrame;
void DrawCursor();

// UTF-8 source text in the engine's code page.
std::string cp(const char* utf8);

}  // namespace defense
