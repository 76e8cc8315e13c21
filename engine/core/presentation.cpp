// Presenting a solid buffer on an SDL renderer (the device context of these exports).
#include <cstdint>

#include <SDL.h>

#include <vsk/vsk.h>

#include "core/export_helpers.h"

using namespace vsk;

namespace {

tSolidBuffer* solidOrFail(vskHandle buffer, SDL_Renderer* dc) {
  tSolidBuffer* b = lookUpAs<tSolidBuffer>(buffer);
  if (!b || !dc) {
    setLastError(kErrorHandle);
    return nullptr;
  }
  return b;
}

// Copies the buffer to the rectangle (x, y, w, h) of the renderer; a negative width or height
// mirrors the picture, as a stretched blit does.
bool present(SDL_Renderer* dc, tSolidBuffer* b, int x, int y, int w, int h, bool smooth) {
  if (b->fWidth == 0 || b->fHeight == 0 || w == 0 || h == 0)
    return true;
  SDL_Texture* texture = SDL_CreateTexture(dc, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           b->fWidth, b->fHeight);
  if (!texture)
    return false;
  // The alpha bytes are not a presentation mask: the picture is shown as it is.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  bool ok = SDL_UpdateTexture(texture, nullptr, b->pBuffer, b->fWidth * 4) == 0;
  int flip = SDL_FLIP_NONE;
  // In 64 bits: mirroring moves the corner by the size, and neither may overflow.
  int64_t dx = x, dy = y, dw = w, dh = h;
  if (dw < 0) {
    dx += dw;
    dw = -dw;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (dh < 0) {
    dy += dh;
    dh = -dh;
    flip |= SDL_FLIP_VERTICAL;
  }
  auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  if (!fits(dx) || !fits(dy) || !fits(dw) || !fits(dh)) {
    SDL_DestroyTexture(texture);
    return ok; // a rectangle no screen can show
  }
  SDL_Rect dst{int(dx), int(dy), int(dw), int(dh)};
  ok = ok && SDL_RenderCopyEx(dc, texture, nullptr, &dst, 0.0, nullptr, SDL_RendererFlip(flip)) == 0;
  SDL_DestroyTexture(texture);
  return ok;
}

} // namespace

extern "C" {

VSK_API vskBool32 vskRenderBuffer2dc(SDL_Renderer* dc, vskHandle buffer, int32_t x, int32_t y) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    tSolidBuffer* b = solidOrFail(buffer, dc);
    if (!b)
      return VSK_FALSE;
    if (!present(dc, b, x, y, b->fWidth, b->fHeight, false)) {
      setLastError(kErrorConstruction);
      return VSK_FALSE;
    }
    return VSK_TRUE;
  });
}

VSK_API vskBool32 vskScaleBuffer2dc(SDL_Renderer* dc, vskHandle buffer, int32_t x, int32_t y,
                                    int32_t width, int32_t height, uint32_t smooth) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    tSolidBuffer* b = solidOrFail(buffer, dc);
    if (!b)
      return VSK_FALSE;
    if (!present(dc, b, x, y, width, height, (smooth & 0xFF) != 0)) {
      setLastError(kErrorConstruction);
      return VSK_FALSE;
    }
    return VSK_TRUE;
  });
}

}
