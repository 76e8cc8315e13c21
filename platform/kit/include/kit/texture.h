#pragma once
// Textures of an SDL_Renderer and drawing them: alpha and colour modulation, rotation,
// scaling, flipping and the blend modes the games use. Also render targets, so a program
// can draw into a texture and then draw that texture.

#include <kit/image.h>

#include <SDL_render.h>

#include <memory>
#include <optional>

namespace kit {

enum class Blend {
  None,     // copy, alpha ignored
  Normal,   // alpha blending
  Additive, // dst + src * alpha
  Multiply, // dst * src
};

SDL_BlendMode toSdl(Blend blend);

struct DrawOptions {
  std::optional<SDL_Rect> source;   // part of the texture; all of it when empty
  float scaleX = 1.0f, scaleY = 1.0f;
  double angleDegrees = 0;          // clockwise, about the centre of the drawn rectangle
  std::optional<SDL_FPoint> pivot;  // about this point of the drawn rectangle instead
  bool flipX = false, flipY = false;
  uint8_t alpha = 255;
  SDL_Color color{255, 255, 255, 255}; // multiplies the texture's colours
  Blend blend = Blend::Normal;
};

class Texture {
 public:
  Texture() = default;
  static Texture fromImage(SDL_Renderer* renderer, const Image& image);
  static Texture fromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
  // A texture to draw into (setTarget) and then draw.
  static Texture target(SDL_Renderer* renderer, int width, int height);
  // A texture whose pixels are replaced often (update()).
  static Texture streaming(SDL_Renderer* renderer, int width, int height);

  bool valid() const { return texture_ != nullptr; }
  explicit operator bool() const { return valid(); }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Texture* sdl() const { return texture_.get(); }

  // ARGB8888 pixels, pitchBytes per row.
  bool update(const uint32_t* argb, int pitchBytes);
  bool update(const Image& image);

 private:
  // An ARGB texture that blends, with the given SDL access.
  static Texture create(SDL_Renderer* renderer, int width, int height, SDL_TextureAccess access);

  struct Deleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  std::shared_ptr<SDL_Texture> texture_;
  int width_ = 0, height_ = 0;
};

// Draws at (x, y), the top left of the drawn (scaled) rectangle.
void draw(SDL_Renderer* renderer, const Texture& texture, float x, float y, const DrawOptions& options = {});
// Draws into dest, stretched.
void drawStretched(SDL_Renderer* renderer, const Texture& texture, const SDL_FRect& dest, const DrawOptions& options = {});

void fillRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color, Blend blend = Blend::Normal);
void drawRect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color);
void drawLine(SDL_Renderer* renderer, float x1, float y1, float x2, float y2, SDL_Color color);

// Draws into texture while alive; the previous target comes back after.
class RenderTarget {
 public:
  RenderTarget(SDL_Renderer* renderer, const Texture& texture);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  bool ok() const { return ok_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* previous_;
  bool ok_;
};

} // namespace kit
