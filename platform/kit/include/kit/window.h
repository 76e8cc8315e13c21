#pragma once
// The program's one window, with an SDL_Renderer for 2D drawing or an OpenGL context.
// Under the dummy video driver the renderer is SDL's software one, so drawing, render
// targets and reading pixels back work with no display.

#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdint>
#include <string>

namespace kit {

struct WindowOptions {
  std::string title = "kit";
  int width = 640;
  int height = 480;
  bool resizable = false;
  bool fullscreen = false;   // desktop-sized, the drawing scaled to width x height
  bool vsync = true;         // ignored under the harness, which runs as fast as it can
  // An OpenGL context (compatibility profile) instead of a renderer. Under the dummy video
  // driver SDL's offscreen driver is taken instead, if video is not initialised yet (else
  // call kit::useOpenGL() before SDL_Init).
  bool opengl = false;
  bool hidden = false;
  bool softwareRenderer = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Initialises SDL's video if needed. False on failure, with SDL_GetError() telling why.
  bool open(const WindowOptions& options);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  SDL_Window* sdl() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_GLContext glContext() const { return gl_; }
  // The drawing size (the logical size of a scaled window).
  int width() const { return options_.width; }
  int height() const { return options_.height; }
  void setTitle(const std::string& utf8Title);

  void setFullscreen(bool on); // desktop-sized; the drawing keeps its own size, scaled

  void clear(SDL_Color color);
  // Copies a software-drawn frame (ARGB8888, pitchBytes per row) to the whole window, scaled
  // to it; the texture it goes through is kept for the next frame.
  bool blit(const uint32_t* argb, int width, int height, int pitchBytes);
  // Presents the renderer's frame or swaps the OpenGL buffers.
  void present();

 private:
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0;
  bool initedVideo_ = false;
};

} // namespace kit
