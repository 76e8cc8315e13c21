/*
 * Creates SDL textures from surfaces, images or nothing, and draws them, rectangles and lines to a
 * renderer. The factories return an empty Texture on failure, and the drawing functions skip an
 * empty texture or a null renderer. Per-draw options are written into the SDL texture before each
 * copy, and RenderTarget redirects drawing to a texture for as long as it lives.
 */
#include <kit/texture.h>

namespace kit {

SDL_BlendMode toSdl(Blend blend) {
  switch (blend) {
    case Blend::None: return SDL_BLENDMODE_NONE;
    case Blend::Additive: return SDL_BLENDMODE_ADD;
    case Blend::Multiply: return SDL_BLENDMODE_MOD;
    case Blend::Normal: break;
  }
  return SDL_BLENDMODE_BLEND;
}

Texture Texture::fromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  Texture t;
  if (!renderer || !surface) return t;
  t.texture_.reset(SDL_CreateTextureFromSurface(renderer, surface), Deleter{});
  if (t.texture_) {
    t.width_ = surface->w;
    t.height_ = surface->h;
    SDL_SetTextureBlendMode(t.sdl(), SDL_BLENDMODE_BLEND);
  }
  return t;
}

Texture Texture::fromImage(SDL_Renderer* renderer, const Image& image) {
  // An image without width or height is turned away in create, which gives an empty texture.
  Texture t = streaming(renderer, image.width, image.height);
  // A texture whose upload failed would show undefined content, so it is dropped.
  if (t.valid() && !t.update(image)) return {};
  return t;
}

Texture Texture::create(SDL_Renderer* renderer, int width, int height, SDL_TextureAccess access) {
  Texture t;
  if (!renderer || width <= 0 || height <= 0) return t;
  t.texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height), Deleter{});
  if (!t.texture_) return {};
  t.width_ = width;
  t.height_ = height;
  SDL_SetTextureBlendMode(t.sdl(), SDL_BLENDMODE_BLEND);
  return t;
}

Texture Texture::target(SDL_Renderer* renderer, int width, int height) {
  Texture t = create(renderer, width, height, SDL_TEXTUREACCESS_TARGET);
  if (!t) return t;
  // A new target starts transparent, not with whatever memory it got.
  RenderTarget into(renderer, t);
  Uint8 r, g, b, a;
  // SDL_RenderClear uses the draw colour, so the caller's colour is saved and put back; the
  // previous target returns when into is destroyed.
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  return t;
}

Texture Texture::streaming(SDL_Renderer* renderer, int width, int height) {
  return create(renderer, width, height, SDL_TEXTUREACCESS_STREAMING);
}

bool Texture::update(const uint32_t* argb, int pitchBytes) {
  return valid() && argb && SDL_UpdateTexture(sdl(), nullptr, argb, pitchBytes) == 0;
}

bool Texture::update(const Image& image) {
  // The upload replaces the whole texture, so a different size would read past the image or
  // misplace rows.
  if (image.width != width_ || image.height != height_) return false;
  return update(image.pixels.data(), image.width * 4);
}

namespace {

void prepare(const Texture& texture, const DrawOptions& o) {
  // Blend, alpha and colour stay set on the SDL texture, so all three are written for each draw;
  // otherwise one draw's options would affect the next.
  SDL_SetTextureBlendMode(texture.sdl(), toSdl(o.blend));
  SDL_SetTextureAlphaMod(texture.sdl(), o.alpha);
  SDL_SetTextureColorMod(texture.sdl(), o.color.r, o.color.g, o.color.b);
}

void render(SDL_Renderer* renderer, const Texture& texture, const SDL_FRect& dest, const DrawOptions& o) {
  prepare(texture, o);
  // To SDL a null source means the whole texture, and a null pivot below means the centre of dest.
  const SDL_Rect* source = o.source ? &*o.source : nullptr;
  int flip = (o.flipX ? SDL_FLIP_HORIZONTAL : 0) | (o.flipY ? SDL_FLIP_VERTICAL : 0);
  const SDL_FPoint* pivot = o.pivot ? &*o.pivot : nullptr;
  SDL_RenderCopyExF(renderer, texture.sdl(), source, &dest, o.angleDegrees, pivot, static_cast<SDL_RendererFlip>(flip));
}

} // namespace

void draw(SDL_Renderer* renderer, const Texture& texture, float x, float y, const DrawOptions& o) {
  if (!renderer || !texture) return;
  // The size follows the source part if there is one: a 32x16 part at scale 2 covers 64x32.
  float w = static_cast<float>(o.source ? o.source->w : texture.width());
  float h = static_cast<float>(o.source ? o.source->h : texture.height());
  render(renderer, texture, SDL_FRect{x, y, w * o.scaleX, h * o.scaleY}, o);
}

void drawStretched(SDL_Renderer* renderer, const Texture& texture, const SDL_FRect& dest, const DrawOptions& o) {
  if (!renderer || !texture) return;
  render(renderer, texture, dest, o);
}

void fillRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color, Blend blend) {
  if (!renderer) return;
  // Blend mode and colour are left set on the renderer, as in the two functions below.
  SDL_SetRenderDrawBlendMode(renderer, toSdl(blend));
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer, &rect);
}

void drawRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color) {
  if (!renderer) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderDrawRectF(renderer, &rect);
}

void drawLine(SDL_Renderer* renderer, float x1, float y1, float x2, float y2, SDL_Color color) {
  if (!renderer) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderDrawLineF(renderer, x1, y1, x2, y2);
}

// previous_ must be initialised before ok_, which switches the target; members follow their
// declaration order in the class, not this list.
RenderTarget::RenderTarget(SDL_Renderer* renderer, const Texture& texture)
    : renderer_(renderer), previous_(renderer ? SDL_GetRenderTarget(renderer) : nullptr),
      ok_(renderer && texture && SDL_SetRenderTarget(renderer, texture.sdl()) == 0) {}

RenderTarget::~RenderTarget() {
  // Restores even if the switch failed. Nested targets must end in reverse order, or the wrong one
  // is restored.
  if (renderer_) SDL_SetRenderTarget(renderer_, previous_);
}

} // namespace kit
