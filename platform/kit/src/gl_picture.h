#pragma once
// The OpenGL side of a scaled window: a framebuffer of the picture's own size that the
// program draws into, blitted letterboxed into the window's back buffer at present. The
// functions come through SDL_GL_GetProcAddress, so the kit does not link OpenGL itself.

#include <kit/scaling.h>

#include <SDL_video.h>

namespace kit {

class GlPicture {
 public:
  // With the window's context current; false when the driver has no framebuffer objects.
  bool create(int width, int height);
  void destroy();
  bool valid() const { return framebuffer_ != 0; }
  unsigned framebuffer() const { return framebuffer_; }
  // Blits the picture into the window's back buffer at rect (window pixels, top-left origin),
  // black bars around it, swaps, and binds the picture again for the next frame.
  void present(SDL_Window* window, const PictureRect& rect, int outHeight);

 private:
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

} // namespace kit
