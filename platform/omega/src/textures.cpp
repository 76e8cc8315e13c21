// Textures: loading with a colour key, frames, empty textures and drawing into them.
#include "drawing.h"

#include <kit/image.h>
#include <kit/paths.h>

namespace omega_engine {

namespace {

// A picture with an alpha channel of its own keeps it; others take the colour key. A key
// of 0xFFFFFFFF or the TEX_NO_KEY flag means none.
bool hasOwnAlpha(const kit::Image& image) {
  for (uint32_t pixel : image.pixels)
    if (kit::alphaOf(pixel) != 255) return true;
  return false;
}

int addTexture(kit::Texture texture) {
  State& s = state();
  TextureSlot slot;
  slot.width = texture.width();
  slot.height = texture.height();
  slot.texture = std::move(texture);
  const int handle = s.nextTexture++;
  s.textures[handle] = std::move(slot);
  return handle;
}

} // namespace

TextureSlot* findTexture(int tex) {
  auto found = state().textures.find(tex);
  return found == state().textures.end() ? nullptr : &found->second;
}

} // namespace omega_engine

using namespace omega_engine;

OMEGA_API int Tex_LoadFromFile(const char* file, uint32_t colourKey, int flags) {
  if (!file || !renderer()) return 0;
  kit::Image image = kit::loadImage(kit::findFile(file));
  if (image.empty()) return 0;
  if (colourKey != 0xFFFFFFFFu && !(flags & TEX_NO_KEY) && !hasOwnAlpha(image)) {
    const SDL_Color key = bgr(colourKey, 255);
    kit::applyColorKey(image, (uint32_t(key.r) << 16) | (uint32_t(key.g) << 8) | key.b);
  }
  kit::Texture texture = kit::Texture::fromImage(renderer(), image);
  if (!texture) return 0;
  SDL_SetTextureScaleMode(texture.sdl(), SDL_ScaleModeLinear);
  return addTexture(std::move(texture));
}

OMEGA_API void Tex_SetFramesSize(int tex, int frameWidth, int frameHeight) {
  TextureSlot* slot = findTexture(tex);
  if (!slot || frameWidth <= 0 || frameHeight <= 0) return;
  slot->frameWidth = frameWidth;
  slot->frameHeight = frameHeight;
}

OMEGA_API int Tex_CreateZero(int width, int height, int flags) {
  (void)flags;
  if (!renderer() || width <= 0 || height <= 0 || width > 8192 || height > 8192) return 0;
  kit::Texture texture = kit::Texture::target(renderer(), width, height);
  if (!texture) return 0;
  SDL_SetTextureScaleMode(texture.sdl(), SDL_ScaleModeLinear);
  // Starts transparent black, not with whatever the driver left in the memory.
  kit::RenderTarget target(renderer(), texture);
  SDL_SetRenderDrawBlendMode(renderer(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer(), 0, 0, 0, 0);
  SDL_RenderClear(renderer());
  return addTexture(std::move(texture));
}

OMEGA_API void Tex_BeginRenderIn(int tex, int reserved, int clear, int reserved2) {
  (void)reserved;
  (void)reserved2;
  TextureSlot* slot = findTexture(tex);
  if (!slot || !renderer()) return;
  int access = 0;
  if (SDL_QueryTexture(slot->texture.sdl(), nullptr, &access, nullptr, nullptr) != 0 ||
      access != SDL_TEXTUREACCESS_TARGET)
    return;
  if (SDL_SetRenderTarget(renderer(), slot->texture.sdl()) != 0) return;
  state().renderingIntoTexture = true;
  if (clear) {
    SDL_SetRenderDrawBlendMode(renderer(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer(), 0, 0, 0, 0);
    SDL_RenderClear(renderer());
  }
}

OMEGA_API void Tex_EndRenderIn() {
  if (!renderer() || !state().renderingIntoTexture) return;
  // Back to the window's picture (not the window itself: the kit scales the picture into it).
  state().app->window().useTarget();
  state().renderingIntoTexture = false;
}

OMEGA_API void Tex_Free(int tex) {
  State& s = state();
  auto found = s.textures.find(tex);
  if (found == s.textures.end()) return;
  if (s.renderingIntoTexture) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer());
    if (target == found->second.texture.sdl()) Tex_EndRenderIn();
  }
  s.textures.erase(found);
}
