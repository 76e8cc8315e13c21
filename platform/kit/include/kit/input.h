#pragma once
// Keyboard and mouse state tracked from SDL events, so events injected by the harness count
// exactly like real ones (SDL_GetKeyboardState and SDL_GetMouseState do not see those).
// Keys are Windows virtual-key codes; typed text is Unicode and, for 8-bit programs, bytes of
// a chosen Windows code page.
//
// Per frame: beginFrame(), then handle() for every event of the frame, then read the state.
// "Pressed"/"released" mean: during this frame; "down" means: held now.

#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

// SDL's numbering: SDL_BUTTON_LEFT..SDL_BUTTON_X2.
enum class MouseButton { Left = 1, Middle = 2, Right = 3, X1 = 4, X2 = 5 };

struct InputEvent {
  enum class Type { KeyDown, KeyUp, Char, MouseMove, MouseDown, MouseUp, Wheel };
  Type type;
  int vk = 0;          // key events: the generic code Windows reports (vk::Shift for either)
  int vkSided = 0;     // key events: the code of the very key (vk::LShift, vk::RShift...)
  bool repeat = false; // key down: auto-repeat
  char32_t ch = 0;     // Char: the character
  int byte = -1;       // Char: its byte in the input's code page, -1 when it has none
  int x = 0, y = 0;    // mouse events: the position
  MouseButton button = MouseButton::Left;
  int clicks = 0;      // MouseDown: 2 for a double click
  int wheelX = 0, wheelY = 0; // Wheel: steps, positive y away from the user
  uint16_t mods = 0;   // SDL_Keymod at the time of the event
};

class Input {
 public:
  // An unsupported code page is taken as 1252; with 65001 the bytes are UTF-8.
  explicit Input(int codepage = 1251);

  void beginFrame();
  // Updates the state from one event; returns true when it was an input event.
  bool handle(const SDL_Event& event);
  // Forgets everything held (focus lost): no key or button stays stuck down.
  void releaseAll();

  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }
  int mouseDeltaX() const { return deltaX_; } // movement during this frame
  int mouseDeltaY() const { return deltaY_; }
  bool mouseDown(MouseButton b) const { return buttonsDown_[index(b)]; }
  bool mousePressed(MouseButton b) const { return buttonsPressed_[index(b)]; }
  bool mouseReleased(MouseButton b) const { return buttonsReleased_[index(b)]; }
  int wheelX() const { return wheelX_; }
  int wheelY() const { return wheelY_; }

  // Both the generic and the sided code of a modifier work: keyDown(vk::Shift) and
  // keyDown(vk::LShift) are both true while the left Shift is held.
  bool keyDown(int vk) const { return valid(vk) && keysDown_[vk]; }
  bool keyPressed(int vk) const { return valid(vk) && keysPressed_[vk]; }
  bool keyReleased(int vk) const { return valid(vk) && keysReleased_[vk]; }
  bool shift() const;
  bool control() const;
  bool alt() const;
  uint16_t heldMods() const; // KMOD_SHIFT/CTRL/ALT from the keys held

  // Text typed during this frame.
  const std::u32string& text() const { return text_; }
  std::string textUtf8() const;
  std::string textBytes() const; // in codepage(), characters it lacks left out
  int codepage() const { return codepage_; }
  void setCodepage(int codepage);

  // The events of this frame in order, and a callback called as each one arrives.
  const std::vector<InputEvent>& events() const { return events_; }
  std::function<void(const InputEvent&)> onEvent;

 private:
  static constexpr int kKeys = 256;
  static constexpr int kButtons = 6;
  static bool valid(int vk) { return vk > 0 && vk < kKeys; }
  static int index(MouseButton b) { int i = static_cast<int>(b); return i > 0 && i < kButtons ? i : 0; }
  void setKey(int vk, bool down);
  void emit(const InputEvent& event);
  void moveMouse(int x, int y);

  int codepage_;
  int mouseX_ = 0, mouseY_ = 0, deltaX_ = 0, deltaY_ = 0, wheelX_ = 0, wheelY_ = 0;
  std::array<bool, kButtons> buttonsDown_{}, buttonsPressed_{}, buttonsReleased_{};
  std::array<bool, kKeys> keysDown_{}, keysPressed_{}, keysReleased_{};
  std::u32string text_;
  std::vector<InputEvent> events_;
};

} // namespace kit
