#pragma once
// Drawing shared by the entry points, the text and the console.

#include "state.h"

#include <string_view>

namespace omega_engine {

// Draws part of a texture into dest with alpha, angle (degrees about dest's centre), effect
// bits and a colour that multiplies it. Nothing without a renderer or with a bad handle.
void drawTexture(int tex, const SDL_Rect& source, const SDL_FRect& dest, int alpha, float angle, int fx,
                 SDL_Color modulate = {255, 255, 255, 255});
void fillRectangle(const SDL_FRect& rect, SDL_Color colour);
TextureSlot* findTexture(int tex);

const Font* findFont(int font);
float textWidth(int font, std::string_view text, float scale, int spacing);
// Characters 13 and 10 start a new line (a 13 10 pair only one).
void drawText(int font, float x, float y, std::string_view text, float scale, int spacing, int alpha,
              uint32_t colour);
int lineHeight(int font);

} // namespace omega_engine
