// The one game window: an SDL window whose client area shows the solid back buffer through a
// streaming texture, and the pump that turns its events into input.
#pragma once
#include <bitset>
#include <cstdint>

#include <SDL.h>

#include <vsk/vsk.h>

namespace vsk {

// How the back buffer is shown, from the normalised mode flags.
struct WindowMode {
  uint32_t flags = 0;
  bool fullScreen = false;
  bool doubleSize = false;
  bool stretch = false;
  bool smooth = false;
};

// Flag 2 clears every other flag; flag 4 clears 8 and 16.
WindowMode normaliseMode(uint32_t flags);

// Where a buffer of bw x bh goes in a client area of cw x ch: 1:1 at the corner, doubled,
// stretched over it, or (full screen on a larger screen) fitted into the middle.
SDL_Rect bufferPlacement(const WindowMode& mode, int bw, int bh, int cw, int ch);

// A client position in back-buffer pixels for that placement.
SDL_Point clientToBuffer(const SDL_Rect& placement, int bw, int bh, int x, int y);

class GameWindow {
public:
  GameWindow(SDL_Window* window, SDL_Renderer* renderer, const WindowMode& mode, vskHandle backBuffer);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  vskHandle backBuffer() const { return backBuffer_; }
  const WindowMode& mode() const { return mode_; }
  Uint32 id() const { return id_; }

  // Copies the back buffer to the screen; quietly nothing when it cannot.
  void present();
  void invalidate() { paintPending_ = true; }
  bool paintPending() const { return paintPending_; }
  void dropTexture();

  SDL_Point toBuffer(int x, int y) const;

  std::bitset<SDL_NUM_SCANCODES> keysDown; // to tell an auto-repeat from a first press

private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  WindowMode mode_;
  vskHandle backBuffer_;
  Uint32 id_;
  bool paintPending_ = true;
};

// The window, or nullptr.
GameWindow* gameWindow();
// Makes the window (destroying an existing one); ends the process if it cannot.
GameWindow& createGameWindow(int32_t width, int32_t height, uint32_t flags);
void destroyGameWindow();

// Handles every waiting event without waiting; presents if a paint is pending.
void processMessages();

// Whether a Shift or a Control key is down: as the game window's own key events left them
// (scripted events included) while there is a window, else as SDL's keyboard state has them
// (a host with a window of its own).
bool shiftDown();
bool controlDown();

} // namespace vsk
