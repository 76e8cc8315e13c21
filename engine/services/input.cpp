/*
 * Records key, character and mouse input in one shared state, then passes it on: first to the
 * host's callback, then to the UI hook, each only if set. Characters and wheel notches have no
 * host callback, and key releases reach no UI hook. The conversion helpers touch no input state.
 */
#include "services/input.h"

#include <SDL.h>

#include <kit/codepage.h>
#include <kit/vkeys.h>

#include "core/code_page.h"
#include "services/ui_forward.h"

namespace vsk {

InputState& input() {
  static InputState state;
  return state;
}

uint32_t mouseButtonMessage(uint8_t sdlButton, bool pressed, uint8_t clicks) {
  uint32_t base;
  switch (sdlButton) {
  case SDL_BUTTON_LEFT: base = 0x201; break;
  case SDL_BUTTON_RIGHT: base = 0x204; break;
  case SDL_BUTTON_MIDDLE: base = 0x207; break;
  default: return 0;
  }
  if (!pressed)
    return base + 1;
  // SDL keeps counting rapid clicks, so left presses with clicks 1, 2, 3 give 0x201, 0x203, 0x201;
  // a release gives 0x202 whatever the count.
  bool doubleClick = clicks >= 2 && clicks % 2 == 0;
  return doubleClick ? base + 2 : base;
}

uint8_t keyCharacter(int vk) {
  switch (vk) {
  case kit::vk::Back: return 8;
  case kit::vk::Tab: return 9;
  case kit::vk::Return: return 13;
  case kit::vk::Escape: return 27;
  default: return 0;
  }
}

std::string codePageText(std::string_view utf8) {
  if (libraryTextIsUtf8())
    return kit::encodeUtf8(kit::decodeUtf8(utf8)); // checked: malformed input becomes U+FFFD
  std::string codes;
  for (char32_t ch : kit::decodeUtf8(utf8)) {
    int code = kit::fromUnicode(ch, libraryCodePage());
    // A negative code means the page lacks the character, which still yields one byte.
    codes += char(code < 0 ? '?' : code);
  }
  return codes;
}

void handleKeyDown(int vk, bool repeated) {
  InputState& in = input();
  // Stored before the callback runs, so a host reading the state from inside it sees this key.
  in.lastKey = uint8_t(vk);
  if (in.keyCallback) {
    vskKeyEvent event{};
    event.key = uint16_t(vk);
    event.state = repeated ? VSK_KEY_REPEATED : VSK_KEY_PRESSED;
    in.keyCallback(&event);
  }
  if (auto keyDown = uiForward().keyDown)
    keyDown(vk);
}

void handleKeyUp(int vk) {
  InputState& in = input();
  if (in.keyCallback) {
    vskKeyEvent event{};
    event.key = uint16_t(vk);
    event.state = VSK_KEY_RELEASED;
    in.keyCallback(&event);
  }
}

void handleCharacter(uint8_t code) {
  input().lastChar = code;
  if (auto character = uiForward().character)
    character(code);
}

void handleMouse(uint32_t message, int32_t x, int32_t y) {
  InputState& in = input();
  in.mouseX = x;
  in.mouseY = y;
  if (in.mouseCallback) {
    vskMouseEvent event{message, int16_t(x), int16_t(y)};
    in.mouseCallback(&event);
  }
  UiForward& ui = uiForward();
  // A double click (0x203) counts as another press for the controls; right and middle buttons stop
  // at the host's callback.
  if (message == 0x200 && ui.mouseMove)
    ui.mouseMove(x, y);
  else if ((message == 0x201 || message == 0x203) && ui.mouseDown)
    ui.mouseDown(x, y);
  else if (message == 0x202 && ui.mouseUp)
    ui.mouseUp(x, y);
}

void handleWheel(int32_t notches) {
  if (auto scroll = uiForward().mouseScroll)
    scroll(notches);
}

} // namespace vsk
