// Sprites, tiles, shapes and the blend mode.
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace omega_engine {

// Any stored mode other than multiply counts as normal.
kit::Blend currentBlend() { return state().blendMode == BLEND_MULTIPLY ? kit::Blend::Multiply : kit::Blend::Normal; }

void drawTexture(int tex, const SDL_Rect& source, const SDL_FRect& dest, int alpha, float angle, int fx,
                 SDL_Color modulate) {
  TextureSlot* slot = findTexture(tex);
  // Empty source rectangles end here, which is how frameRect() and CSprite_Draw get nothing drawn
  // for a frame or area outside the texture.
  if (!slot || !renderer() || alpha <= 0 || source.w <= 0 || source.h <= 0) return;
  SDL_Texture* t = slot->texture.sdl();
  // SDL keeps blend mode, alpha and colour with the texture, so all three are set on each draw.
  // Otherwise the tint of one text would carry over to the next draw from the same picture.
  SDL_SetTextureBlendMode(t, kit::toSdl(currentBlend()));
  SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::min(alpha, 255)));
  SDL_SetTextureColorMod(t, modulate.r, modulate.g, modulate.b);
  int flip = SDL_FLIP_NONE;
  if (fx & FX_FLIP_X) flip |= SDL_FLIP_HORIZONTAL;
  if (fx & FX_FLIP_Y) flip |= SDL_FLIP_VERTICAL;
  SDL_RenderCopyExF(renderer(), t, &source, &dest, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void fillRectangle(const SDL_FRect& rect, SDL_Color colour) {
  if (!renderer() || colour.a == 0) return;
  // Unlike a texture's settings, this mode and colour belong to the renderer and stay set for
  // later shapes, so each shape sets its own before drawing.
  SDL_SetRenderDrawBlendMode(renderer(), kit::toSdl(currentBlend()));
  SDL_SetRenderDrawColor(renderer(), colour.r, colour.g, colour.b, colour.a);
  SDL_RenderFillRectF(renderer(), &rect);
}

namespace {

SDL_Rect wholeTexture(const TextureSlot& slot) { return {0, 0, slot.width, slot.height}; }

// Frame n (from 1) of a texture cut into frames row by row; empty when out of range.
SDL_Rect frameRect(const TextureSlot& slot, int frame) {
  if (slot.frameWidth <= 0 || slot.frameHeight <= 0) return frame == 1 ? wholeTexture(slot) : SDL_Rect{};
  // Whole frames only: a strip at the right or bottom too small for a frame is left out. A 256 by
  // 128 texture with 64 by 64 frames has 4 columns and 2 rows.
  const int columns = slot.width / slot.frameWidth;
  const int rows = slot.height / slot.frameHeight;
  if (frame < 1 || columns <= 0 || frame > columns * rows) return {};
  // In that 4 by 2 texture, frame 6 has index 5, so column 1 and row 1, and its corner is at (64,
  // 64).
  const int index = frame - 1;
  return {(index % columns) * slot.frameWidth, (index / columns) * slot.frameHeight, slot.frameWidth,
          slot.frameHeight};
}

// Uses the renderer without a check, so callers must have made sure there is one.
void setDrawColour(uint32_t colour, int alpha) {
  const SDL_Color c = bgr(colour, alpha);
  SDL_SetRenderDrawBlendMode(renderer(), kit::toSdl(currentBlend()));
  SDL_SetRenderDrawColor(renderer(), c.r, c.g, c.b, c.a);
}

} // namespace

} // namespace omega_engine

using namespace omega_engine;

OMEGA_API void SSprite_Draw(int tex, float x, float y, float w, float h, int alpha, float angle, int fx) {
  if (TextureSlot* slot = findTexture(tex)) drawTexture(tex, wholeTexture(*slot), {x, y, w, h}, alpha, angle, fx);
}

OMEGA_API void ASprite_Draw(int tex, float x, float y, float w, float h, int frame, int alpha, float angle, int fx) {
  // A frame number out of range gives an empty rectangle, and nothing is drawn.
  if (TextureSlot* slot = findTexture(tex)) drawTexture(tex, frameRect(*slot, frame), {x, y, w, h}, alpha, angle, fx);
}

OMEGA_API void CSprite_Draw(int tex, float x, float y, float w, float h, OE_Rect source, int alpha, float angle,
                            int fx) {
  TextureSlot* slot = findTexture(tex);
  if (!slot) return;
  // Only the part of the rectangle inside the texture.
  const int sx = std::clamp(static_cast<int>(std::lround(source.x)), 0, slot->width);
  const int sy = std::clamp(static_cast<int>(std::lround(source.y)), 0, slot->height);
  // The width is limited to what is left to the right of sx. In a texture 100 wide, a source at x
  // 90 with width 30 becomes 10 wide, and that part is stretched over the whole destination.
  const int sw = std::clamp(static_cast<int>(std::lround(source.w)), 0, slot->width - sx);
  const int sh = std::clamp(static_cast<int>(std::lround(source.h)), 0, slot->height - sy);
  drawTexture(tex, {sx, sy, sw, sh}, {x, y, w, h}, alpha, angle, fx);
}

OMEGA_API void STile_Draw(int tex, float x, float y, int tileWidth, int tileHeight, int nx, int ny, int alpha,
                          int fx) {
  TextureSlot* slot = findTexture(tex);
  if (!slot || tileWidth <= 0 || tileHeight <= 0) return;
  // The caps bound the work a huge count could cause. A count of zero or less simply draws no
  // tiles.
  nx = std::min(nx, 4096);
  ny = std::min(ny, 4096);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      drawTexture(tex, wholeTexture(*slot),
                  {x + static_cast<float>(i * tileWidth), y + static_cast<float>(j * tileHeight),
                   static_cast<float>(tileWidth), static_cast<float>(tileHeight)},
                  alpha, 0, fx);
}

OMEGA_API void Pr2D_Rect(float x, float y, float w, float h, uint32_t colour, int alpha, int fill) {
  if (!renderer() || alpha <= 0) return;
  if (fill) {
    // fillRectangle() sets its own colour and blend mode; only the outline below needs
    // setDrawColour().
    fillRectangle({x, y, w, h}, bgr(colour, alpha));
    return;
  }
  setDrawColour(colour, alpha);
  const SDL_FRect rect{x, y, w, h};
  SDL_RenderDrawRectF(renderer(), &rect);
}

OMEGA_API void Pr2D_Pixel(float x, float y, uint32_t colour, int alpha) {
  if (!renderer() || alpha <= 0) return;
  setDrawColour(colour, alpha);
  SDL_RenderDrawPointF(renderer(), x, y);
}

OMEGA_API void Pr2D_Circle(float x, float y, float radius, uint32_t colour, int alpha, int quality, int fill) {
  (void)quality; // the outline always has enough points for its size
  // Written as a negation so that a radius that is not a number is turned away as well.
  if (!renderer() || alpha <= 0 || !(radius > 0) || radius > 4096) return;
  setDrawColour(colour, alpha);
  if (fill) {
    // One row of pixels per scan line, so no pixel is covered twice (alpha stays even).
    std::vector<SDL_FRect> rows;
    const int top = static_cast<int>(std::floor(y - radius));
    const int bottom = static_cast<int>(std::ceil(y + radius));
    for (int row = top; row <= bottom; ++row) {
      // The distance is taken at the middle of the pixel row. With y 10 and radius 2, row 8 has dy
      // -1.5 and a half width of about 1.32, while row 12 has dy 2.5 and is skipped.
      const float dy = static_cast<float>(row) + 0.5f - y;
      if (std::fabs(dy) > radius) continue;
      const float half = std::sqrt(radius * radius - dy * dy);
      rows.push_back({x - half, static_cast<float>(row), 2 * half, 1});
    }
    SDL_RenderFillRectsF(renderer(), rows.data(), static_cast<int>(rows.size()));
    return;
  }
  // About one point per pixel of the circumference: radius 100 gives 630. Small circles get at
  // least 16, as radius 2 alone would give 12.
  const int points = std::max(16, static_cast<int>(radius * 6.3f));
  // The extra point falls on the angle of the first one, which closes the outline.
  std::vector<SDL_FPoint> outline(points + 1);
  for (int i = 0; i <= points; ++i) {
    const double a = 2 * M_PI * i / points;
    outline[i] = {x + static_cast<float>(radius * std::cos(a)), y + static_cast<float>(radius * std::sin(a))};
  }
  SDL_RenderDrawLinesF(renderer(), outline.data(), static_cast<int>(outline.size()));
}

// drawFrame() sets the mode back to normal before each draw procedure, so a game that wants
// multiply must ask for it again in every frame.
OMEGA_API void FX_SetBlendMode(int mode) { state().blendMode = mode == BLEND_MULTIPLY ? BLEND_MULTIPLY : BLEND_NORMAL; }
