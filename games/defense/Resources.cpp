/*
 * Loads the screen textures and the noise sound into ScreenTextures, and draws the number display
 * and the cursor from them. LoadScreenResources has to run before either is drawn. Other code sets
 * CursorFrame while a frame is being built, and DrawCursor uses it up at the end.
 */
#include "Resources.h"

#include <kit/codepage.h>
#include <kit/translation.h>

#include <string>

#include "omega.h"
#include "omegaGUI.h"

namespace defense {

TScreenTextures ScreenTextures;
int32_t CursorFrame = 1;

namespace {

using omega::oe;
constexpr uint32_t kNoKey = 0xFFFFFFFFu;

// Frame size is set only for a texture that loaded and is cut into frames; a picture used whole
// leaves out the last two arguments.
int Load(const char* name, uint32_t key, int frameW = 0, int frameH = 0) {
  const int tex = oe.Tex_LoadFromFile((std::string("Data/Textures/") + name).c_str(), key, 0);
  if (tex && frameW > 0) oe.Tex_SetFramesSize(tex, frameW, frameH);
  return tex;
}

}  // namespace

std::string cp(const char* utf8) { return kit::fromUtf8(utf8, kit::codepage::Cyrillic); }

void LoadScreenResources() {
  TScreenTextures& t = ScreenTextures;
  t.Cursor = Load("Cursor.tga", 0, 64, 64);
  // Load puts the texture folder in front itself, so only the file name of the localized path is
  // passed on.
  t.Logo = Load(kit::localizedFile("Data/Textures/Logo.jpg").filename().c_str(), 0);
  t.MainMenuBG = Load("MainMenuBG.jpg", 0, 128, 128);
  t.Noise = Load("Noise.jpg", 0, 128, 128);
  t.RadioTree = Load("RadioTree.tga", 0, 16, 16);
  t.SelectedTile = Load("SelectedTile.tga", 0);
  t.GoTile = Load("GoTile.tga", 0);
  t.BildImages = Load("BildImages.tga", 0, 64, 64);
  t.Numbers = Load("Numbers.jpg", kNoKey, 16, 26);
  t.NumbersTable = Load("NumbersTable.tga", kNoKey, 16, 46);
  t.NoiseSound = oe.Snd_LoadFromFile("Data/Sound/Noise.wav", 2);
}

void NumberDisplay(int32_t x, int32_t y, int32_t value, int32_t digits) {
  std::string s = std::to_string(value);
  // Pads but never cuts: 7 in four digits gives 0007, while 12345 stays five digits long and the
  // frame widens with it.
  if (static_cast<int32_t>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  const int32_t len = static_cast<int32_t>(s.size());
  const TScreenTextures& t = ScreenTextures;
  // Piece 1 closes the frame on the left, piece 3 on the right, and piece 2 is repeated behind
  // each digit.
  oe.ASprite_Draw(t.NumbersTable, x - 16, y - 10, 16, 46, 1, 255, 0, FX_BLEND);
  oe.ASprite_Draw(t.NumbersTable, x + 16 * len, y - 10, 16, 46, 3, 255, 0, FX_BLEND);
  for (int32_t i = 0; i < len; ++i) {
    oe.ASprite_Draw(t.NumbersTable, x + 16 * i, y - 10, 16, 46, 2, 255, 0, FX_BLEND);
    // A minus sign has no picture and is drawn as 0, so -5 in three digits shows 005. Digit
    // pictures count from 1, hence digit + 1 below.
    const int digit = s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
    oe.ASprite_Draw(t.Numbers, x + 16 * i, y, 16, 26, digit + 1, 255, 0, FX_BLEND);
  }
}

void DrawCursor() {
  // Centred on the pointer, in the drawing's own floats: a pointer at the end of int's range
  // (a scripted position far off the screen) must not overflow.
  oe.ASprite_Draw(ScreenTextures.Cursor, static_cast<float>(oe.Mouse_X()) - 32, static_cast<float>(oe.Mouse_Y()) - 32,
                  64, 64, CursorFrame, 255, 0, FX_BLEND);
  // A special cursor has to be asked for again in each frame, so it vanishes as soon as its cause
  // does.
  CursorFrame = 1;
}

}  // namespace defense
