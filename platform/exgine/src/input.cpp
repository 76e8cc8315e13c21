/*
 * Answers key, button and mouse queries from the app's input state, giving false or zero while the
 * engine has no app. Presses latched since the last update also count as down, until updateDone()
 * clears them together with the last key.
 */
#include <exgine/engine.h>
#include <exgine/input.h>

#include <kit/app.h>

#include <SDL.h>

namespace exgine {

bool Input::Down(int code) const {
  kit::App* app = engine_.app();
  if (!app) return false;
  // A press that is already released still reads as down here.
  if (code > 0 && code < kCodes && pressedSinceUpdate_[code]) return true;
  const kit::Input& in = app->input();
  switch (code) {
    case M_BTN_L: return in.mouseDown(kit::MouseButton::Left);
    case M_BTN_R: return in.mouseDown(kit::MouseButton::Right);
    case M_BTN_M: return in.mouseDown(kit::MouseButton::Middle);
    default: return in.keyDown(code);
  }
}

void Input::updateDone() {
  lastKey_ = 0;
  pressedSinceUpdate_.fill(false);
}

void Input::MCapture(bool capture) {
  if (!engine_.app()) return;
  SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(capture ? SDL_DISABLE : SDL_ENABLE);
}

int Input::MouseX() const { return engine_.app() ? engine_.app()->input().mouseX() : 0; }
int Input::MouseY() const { return engine_.app() ? engine_.app()->input().mouseY() : 0; }

} // namespace exgine
