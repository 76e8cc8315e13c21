// The defense pictures as the engine cuts them: every file of the game at a size that holds its
// frames, the skin's parts where the widgets take them, and frames that are not left empty.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <string>

namespace {

std::filesystem::path dataDir() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return std::filesystem::path(root ? root : "data") / "defense" / "Data";
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface load(const std::string& name) {
  SDL_Surface* raw = IMG_Load((dataDir() / name).c_str());
  SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  return Surface(rgba, SDL_FreeSurface);
}

SDL_Color pixel(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Visible pixels in a rectangle.
int inked(const SDL_Surface* s, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += pixel(s, x, y).a > 32;
  return n;
}

struct Picture {
  const char* file;
  int frameW, frameH;  // 0: the whole picture is one frame
  int frames;
};

// The frames the game asks for, numbered from 1 row by row.
const Picture kPictures[] = {
    {"Textures/Ground.tga", 64, 64, 20},      {"Textures/BG.jpg", 0, 0, 1},
    {"Textures/Cursor.tga", 64, 64, 4},       {"Textures/Logo.jpg", 0, 0, 1},
    {"Textures/MainMenuBG.jpg", 128, 128, 4}, {"Textures/Noise.jpg", 128, 128, 4},
    {"Textures/Enemy.tga", 0, 0, 1},          {"Textures/Bullet.tga", 0, 0, 1},
    {"Textures/Explosion.tga", 48, 48, 18},   {"Textures/RadioTree.tga", 16, 16, 7},
    {"Textures/Signal.tga", 16, 16, 4},       {"Textures/SelectedTile.tga", 0, 0, 1},
    {"Textures/GoTile.tga", 0, 0, 1},         {"Textures/Track.tga", 0, 0, 1},
    {"Textures/Build.tga", 0, 0, 1},          {"Textures/BildImages.tga", 64, 64, 2},
    {"Textures/QPlatform.tga", 64, 64, 16},   {"Textures/Grass.tga", 64, 64, 3},
    {"Textures/Weapons.tga", 32, 32, 3},      {"Textures/Shadow.tga", 0, 0, 1},
    {"Textures/Numbers.jpg", 16, 26, 10},     {"Textures/NumbersTable.tga", 16, 46, 3},
    {"Textures/Platform.tga", 0, 0, 1},       {"Textures/CCPlatform.tga", 0, 0, 1},
    {"Textures/MainPlatform.tga", 64, 64, 20}, {"Textures/Signals.tga", 7, 7, 2},
    {"GUI/Thefont.tga", 7, 10, 224},
};

}  // namespace

TEST(DefensePictures, EveryPictureHoldsItsFramesAndNoneIsBlank) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.file);
    Surface s = load(p.file);
    ASSERT_TRUE(s) << IMG_GetError();
    if (p.frameW == 0) {
      EXPECT_GT(inked(s.get(), 0, 0, s->w, s->h), s->w * s->h / 50);
      continue;
    }
    ASSERT_EQ(s->w % p.frameW, 0);
    const int columns = s->w / p.frameW;
    ASSERT_GE(columns * (s->h / p.frameH), p.frames);
    for (int f = 0; f < p.frames; ++f) {
      const int x = (f % columns) * p.frameW, y = (f / columns) * p.frameH;
      // Glyphs: the space is empty, and so are the control and unassigned codes of the code
      // page; every printable ASCII character and every Cyrillic letter has ink.
      if (std::string(p.file) == "GUI/Thefont.tga") {
        const int code = f + 32;
        const bool letter = (code > 32 && code < 127) || code >= 0xC0 || code == 0xA8 || code == 0xB8;
        if (code == 32) {
          EXPECT_EQ(inked(s.get(), x, y, p.frameW, p.frameH), 0);
        }
        if (!letter) continue;
      }
      EXPECT_GT(inked(s.get(), x, y, p.frameW, p.frameH), 0) << "frame " << f + 1;
    }
  }
}

TEST(DefensePictures, MachinesFaceLeftWhereTheyMoveAtAngleZero) {
  // The robot's sensor head and the enemy's head are on the left: more ink left of centre
  // than right of it at the level of the nose.
  for (const char* file : {"Textures/Enemy.tga", "Textures/Bullet.tga"}) {
    SCOPED_TRACE(file);
    Surface s = load(file);
    ASSERT_TRUE(s);
    const int mid = s->h / 2;
    const int left = inked(s.get(), 0, mid - 2, s->w / 4, 4), right = inked(s.get(), s->w * 3 / 4, mid - 2, s->w / 4, 4);
    EXPECT_GT(left, right);
  }
}

TEST(DefensePictures, SkinHasEveryWidgetPartWhereTheWidgetsCutIt) {
  Surface s = load("GUI/Gui.tga");
  ASSERT_TRUE(s);
  struct Part {
    const char* name;
    int x, y, w, h;
  };
  const Part parts[] = {
      {"window", 64, 0, 48, 48},       {"frame", 112, 0, 32, 32},        {"button", 0, 0, 32, 24},
      {"button hovered", 0, 24, 32, 24}, {"button pressed", 0, 48, 32, 24}, {"tabs", 72, 65, 96, 24},
      {"edit box", 64, 48, 6, 17},     {"caret", 109, 48, 3, 17},        {"selection", 168, 34, 5, 13},
      {"progress", 0, 72, 8, 17},      {"layout RU", 8, 72, 16, 10},     {"layout EN", 24, 72, 16, 10},
      {"actions", 40, 72, 16, 10},     {"hovered", 56, 72, 16, 10},      {"pop-up row", 112, 32, 32, 16},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    ASSERT_LE(p.x + p.w, s->w);
    ASSERT_LE(p.y + p.h, s->h);
    EXPECT_GT(inked(s.get(), p.x, p.y, p.w, p.h), std::min(p.w, p.h) * 3 / 2);
  }
  // The stretched parts: the window's inside, the edit box's middle, the bar's two fills.
  EXPECT_GT(pixel(s.get(), 88, 24).a, 200);
  for (int y = 49; y < 64; ++y) EXPECT_GT(pixel(s.get(), 67, y).a, 200);
  const SDL_Color done = pixel(s.get(), 3, 80), todo = pixel(s.get(), 4, 80);
  EXPECT_GT(done.g, todo.g + 60) << "the done part of a bar stands out from the rest";
}
