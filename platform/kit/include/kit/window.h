#pragma once
// The program's one window, with an SDL_Renderer for 2D drawing or an OpenGL context.
// Under the dummy video driver the renderer is SDL's software one, so drawing, render
// targets and reading pixels back work with no display.
//
// A scaled window (the default) keeps the program's picture at its own (logical) size
// whatever the window's size: the program draws into a picture of width x height, which
// present() scales into the window with its aspect kept, black bars around it, by a whole
// multiple when one fits (sharp pixels), smoothly otherwise. The player may resize the window
// and toggle desktop full screen with Alt+Enter or F11. Mouse positions are mapped back to the
// picture's pixels by handleEvent(); a click on the bars reaches nothing.
//
// What the program must keep to for this:
// - with a renderer, the picture is a target texture: return to it with useTarget() (or
//   SDL_SetRenderTarget(renderer, window.target())), never to nullptr;
// - with OpenGL, the picture is a framebuffer object: bind framebuffer() instead of 0, and
//   present with present(), not SDL_GL_SwapWindow;
// - pass every event through handleEvent() before handling it (kit::App does).

#include <kit/image.h>
#include <kit/scaling.h>
#include <kit/window_placement.h>

#include <SDL_events.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kit {

class GlPicture;

// The `which` of mouse events the harness injects: their positions are already the picture's.
inline constexpr Uint32 kScriptedMouse = 0x6B697400u;

struct WindowOptions {
  std::string title = "kit";
  int width = 640;           // the picture's (logical) size
  int height = 480;
  bool resizable = false;    // always so when scaled
  bool fullscreen = false;   // desktop-sized, the drawing scaled to width x height
  bool vsync = true;         // ignored under the harness, which runs as fast as it can
  // An OpenGL context (compatibility profile) instead of a renderer. Under the dummy video
  // driver SDL's offscreen driver is taken instead, if video is not initialised yet (else
  // call kit::useOpenGL() before SDL_Init).
  bool opengl = false;
  bool hidden = false;
  bool softwareRenderer = false;
  bool scaled = true;        // the picture scaled to the window (see above); false: drawn as is
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Where the window's size and full-screen state are read at open() and written at close();
  // an empty path remembers nothing.
  void setPlacementFile(const std::filesystem::path& file) { placementFile_ = file; }
  // From the command line: they win over the remembered placement, which wins over the
  // program's own WindowOptions::fullscreen. A size alone asks for a window.
  void setPlacementOverride(std::optional<WindowPlacement> size, bool fullscreen);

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

  bool scaled() const { return scaledTarget_ != nullptr || glPictureValid(); }
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on); // desktop-sized; the drawing keeps its own size, scaled
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  // The windowed size and full-screen state, as they would be remembered now.
  WindowPlacement placement() const;

  // The picture's place in the window, in window coordinates (those of mouse events).
  PictureRect pictureRect() const;
  // Handles the window's own keys and size changes, and maps mouse positions to the picture.
  // False when the program should not see the event: a full-screen toggle key, a click on
  // the bars.
  bool handleEvent(SDL_Event& event);

  // The renderer's drawing target: the picture's texture when scaled, else nullptr.
  SDL_Texture* target() const { return scaledTarget_; }
  void useTarget();
  // The OpenGL picture's framebuffer object (0 when not scaled).
  unsigned framebuffer() const;

  void clear(SDL_Color color);
  // Copies a software-drawn frame (ARGB8888, pitchBytes per row) to the whole picture, scaled
  // to it; the texture it goes through is kept for the next frame.
  bool blit(const uint32_t* argb, int width, int height, int pitchBytes);
  // The picture as it stands (before present), at the logical size, opaque.
  Image capture() const;
  // Presents the renderer's frame or swaps the OpenGL buffers, scaling the picture.
  void present();
  // Waits until the frame's drawing is done: the renderer's queued draws carried out, or the
  // OpenGL commands finished. Only for measuring where a frame's time goes (present does it
  // otherwise, as part of presenting).
  void finishDrawing();

 private:
  bool openRenderer();
  bool openGL();
  bool glPictureValid() const;
  WindowPlacement startPlacement() const;
  void savePlacement() const;
  bool isToggleKey(const SDL_KeyboardEvent& key) const;
  bool mapMouse(SDL_Event& event);

  WindowOptions options_;
  std::filesystem::path placementFile_;
  std::optional<WindowPlacement> sizeOverride_;
  bool fullscreenOverride_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  SDL_Texture* scaledTarget_ = nullptr;
  std::unique_ptr<GlPicture> glPicture_;
  SDL_Texture* frame_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0;
  bool initedVideo_ = false;
  bool fullscreen_ = false;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  SDL_Scancode swallowedKey_ = SDL_SCANCODE_UNKNOWN;
  Uint32 buttonsDown_ = 0; // pressed inside the picture, so their release belongs to the program
  int lastX_ = 0, lastY_ = 0;
};

} // namespace kit
