// The library's two built-in pictures, kept as 4-bit pictures in the standard 16-colour
// palette, one letter per pixel, and handed out as paletted SDL surfaces like bitmaps loaded
// from the module.
#include <SDL.h>

#include <array>
#include <cstring>
#include <string_view>

#include "ui/skin.h"

namespace vsk {

namespace {

// The standard 16-colour palette, with the letters the pictures are written in.
struct PaletteEntry {
  char letter;
  uint8_t r, g, b;
};
constexpr std::array<PaletteEntry, 16> kPalette{{
    {'K', 0, 0, 0},       {'M', 128, 0, 0},   {'G', 0, 128, 0},     {'O', 128, 128, 0},
    {'N', 0, 0, 128},     {'U', 128, 0, 128}, {'T', 0, 128, 128},   {'S', 192, 192, 192},
    {'A', 128, 128, 128}, {'R', 255, 0, 0},   {'L', 0, 255, 0},     {'Y', 255, 255, 0},
    {'B', 0, 0, 255},     {'P', 255, 0, 255}, {'C', 0, 255, 255},   {'W', 255, 255, 255},
}};

// Skin cells: the button in its normal, highlighted, pressed and grey looks on top, the text
// box in its normal and focused looks below.
constexpr const char* kStdUi[] = {
    "PKKKKKPPKKKKKPPKKKKKPPKKKKKP",
    "KMMMMRKKOOOOYKKGGGGGKKSSSSAK",
    "KMRRRRKKOYYYYKKGLLLLKKSAAAAK",
    "KMRRRRKKOYYYYKKGLLLLKKSAAAAK",
    "KMRRRRKKOYYYYKKGLLLLKKSAAAAK",
    "KRRRRRKKYYYYYKKGLLLLKKAAAAAK",
    "PKKKKKPPKKKKKPPKKKKKPPKKKKKP",
    "PKKKKKPPKKKKKPPPPPPPPPPPPPPP",
    "KTTTTTKKMMMMRKPPPPPPPPPPPPPP",
    "KTCCCCKKMCCCRKPPPPPPPPPPPPPP",
    "KTCCCCKKMCCCRKPPPPPPPPPPPPPP",
    "KTCCCCKKMCCCRKPPPPPPPPPPPPPP",
    "KTCCCCKKRRRRRKPPPPPPPPPPPPPP",
    "PKKKKKPPKKKKKPPPPPPPPPPPPPPP",
};

// Four 16 x 16 arrows: up and right on top, down and left below.
constexpr const char* kArrows[] = {
    "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPKKPPPPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPKKKPPPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPKKKKPPPPPPPP",
    "PPPPPPPKKPPPPPPPPPPPKKKKKPPPPPPP",
    "PPPPPPKKKKPPPPPPPPPPKKKKKKPPPPPP",
    "PPPPPKKKKKKPPPPPPPPPKKKKKKKPPPPP",
    "PPPPKKKKKKKKPPPPPPPPKKKKKKKKPPPP",
    "PPPKKKKKKKKKKPPPPPPPKKKKKKKKPPPP",
    "PPKKKKKKKKKKKKPPPPPPKKKKKKKPPPPP",
    "PKKKKKKKKKKKKKKPPPPPKKKKKKPPPPPP",
    "PKKKKKKKKKKKKKKPPPPPKKKKKPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPKKKKPPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPKKKPPPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPKKPPPPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPPPKKPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPPKKKPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPKKKKPPPP",
    "PKKKKKKKKKKKKKKPPPPPPPPKKKKKPPPP",
    "PKKKKKKKKKKKKKKPPPPPPPKKKKKKPPPP",
    "PPKKKKKKKKKKKKPPPPPPPKKKKKKKPPPP",
    "PPPKKKKKKKKKKPPPPPPPKKKKKKKKPPPP",
    "PPPPKKKKKKKKPPPPPPPPKKKKKKKKPPPP",
    "PPPPPKKKKKKPPPPPPPPPPKKKKKKKPPPP",
    "PPPPPPKKKKPPPPPPPPPPPPKKKKKKPPPP",
    "PPPPPPPKKPPPPPPPPPPPPPPKKKKKPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPKKKKPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPPKKKPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPPPKKPPPP",
    "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP",
};

int paletteIndex(char letter) {
  for (size_t i = 0; i < kPalette.size(); ++i)
    if (kPalette[i].letter == letter)
      return int(i);
  return 0;
}

template <size_t Rows>
SDL_Surface* makeBitmap(const char* const (&rows)[Rows]) {
  int width = int(std::strlen(rows[0]));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, int(Rows), 8, SDL_PIXELFORMAT_INDEX8);
  if (!s)
    return nullptr;
  SDL_Color colours[kPalette.size()];
  for (size_t i = 0; i < kPalette.size(); ++i)
    colours[i] = SDL_Color{kPalette[i].r, kPalette[i].g, kPalette[i].b, 255};
  SDL_SetPaletteColors(s->format->palette, colours, 0, int(kPalette.size()));
  for (size_t y = 0; y < Rows; ++y) {
    auto* line = static_cast<uint8_t*>(s->pixels) + y * size_t(s->pitch);
    for (int x = 0; x < width; ++x)
      line[x] = uint8_t(paletteIndex(rows[y][x]));
  }
  return s;
}

} // namespace

SDL_Surface* loadLibraryBitmap(const char* name) {
  std::string_view n = name ? name : "";
  if (n == "STDUI")
    return makeBitmap(kStdUi);
  if (n == "ARROWS")
    return makeBitmap(kArrows);
  return nullptr;
}

} // namespace vsk
