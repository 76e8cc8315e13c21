#include <kit/window.h>

#include <kit/harness.h>
#include <kit/video.h>

#include <SDL.h>

namespace kit {

Window::~Window() { close(); }

bool Window::open(const WindowOptions& options) {
  close();
  options_ = options;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (options.opengl) useOpenGL();
    if (!initVideo()) return false;
    initedVideo_ = true;
  }
  Uint32 flags = 0;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.opengl) {
    flags |= SDL_WINDOW_OPENGL;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) return false;

  if (options.opengl) {
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
      close();
      return false;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return true;
  }

  Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!options.softwareRenderer)
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags | SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    close();
    return false;
  }
  // Fullscreen and resized windows keep the program's own coordinates.
  SDL_RenderSetLogicalSize(renderer_, options.width, options.height);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void Window::close() {
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  frameWidth_ = frameHeight_ = 0;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  gl_ = nullptr;
  window_ = nullptr;
  if (initedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  initedVideo_ = false;
}

void Window::setTitle(const std::string& utf8Title) {
  if (window_) SDL_SetWindowTitle(window_, utf8Title.c_str());
}

void Window::setFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::blit(const uint32_t* argb, int width, int height, int pitchBytes) {
  if (!renderer_ || !argb || width <= 0 || height <= 0) return false;
  if (!frame_ || frameWidth_ != width || frameHeight_ != height) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!frame_) return false;
    frameWidth_ = width;
    frameHeight_ = height;
  }
  if (SDL_UpdateTexture(frame_, nullptr, argb, pitchBytes) != 0) return false;
  SDL_SetRenderTarget(renderer_, nullptr);
  return SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) == 0;
}

void Window::clear(SDL_Color color) {
  if (!renderer_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
}

void Window::present() {
  if (renderer_) SDL_RenderPresent(renderer_);
  else if (gl_) SDL_GL_SwapWindow(window_);
}

} // namespace kit
