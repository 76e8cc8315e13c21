// Events for the start-up dialog tests: left-button mouse events, a key press and a whole click.
#pragma once
#include <SDL.h>

#include <array>

namespace dialogtest {

inline SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

inline SDL_Event key(SDL_Keycode sym, SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  return e;
}

// Move onto (x, y), press and release there.
inline std::array<SDL_Event, 3> click(int x, int y) {
  return {mouse(SDL_MOUSEMOTION, x, y), mouse(SDL_MOUSEBUTTONDOWN, x, y),
          mouse(SDL_MOUSEBUTTONUP, x, y)};
}

} // namespace dialogtest
