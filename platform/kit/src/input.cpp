/*
 * Turns SDL events into the state of keyboard and mouse for one frame, plus a list of InputEvents
 * in order of arrival. handle() updates the held, pressed and released flags, the mouse position
 * and the wheel sums, collects typed text and hands the result to emit(). beginFrame() has to run
 * before a frame's events are handled: it clears what belongs to a single frame but leaves held
 * keys, held buttons and the mouse position alone.
 */
#include <kit/input.h>

#include <kit/codepage.h>
#include <kit/vkeys.h>

#include <algorithm>
#include <limits>

namespace kit {

void Input::beginFrame() {
  buttonsPressed_.fill(false);
  buttonsReleased_.fill(false);
  keysPressed_.fill(false);
  keysReleased_.fill(false);
  deltaX_ = deltaY_ = wheelX_ = wheelY_ = 0;
  text_.clear();
  events_.clear();
}

// Sets no released flags and emits no events. A key up that arrives later finds the key not held
// and sets no released flag either.
void Input::releaseAll() {
  buttonsDown_.fill(false);
  keysDown_.fill(false);
}

uint16_t Input::heldMods() const {
  return static_cast<uint16_t>((shift() ? KMOD_SHIFT : 0) | (control() ? KMOD_CTRL : 0) | (alt() ? KMOD_ALT : 0));
}

bool Input::shift() const { return keysDown_[vk::Shift]; }
bool Input::control() const { return keysDown_[vk::Control]; }
bool Input::alt() const { return keysDown_[vk::Menu]; }

std::string Input::textUtf8() const { return encodeUtf8(text_); }

Input::Input(int codepage) { setCodepage(codepage); }

void Input::setCodepage(int codepage) { codepage_ = isSupportedCodepage(codepage) ? codepage : codepage::Western; }

std::string Input::textBytes() const {
  if (codepage_ == codepage::Utf8) return textUtf8();
  std::string out;
  // Characters for which the code page yields no positive byte are left out.
  for (char32_t ch : text_)
    if (int b = fromUnicode(ch, codepage_); b > 0) out += static_cast<char>(b);
  return out;
}

void Input::emit(const InputEvent& event) {
  // The event is stored before the callback runs, so a callback that looks at the list already
  // finds it there.
  events_.push_back(event);
  if (onEvent) onEvent(event);
}

void Input::setKey(int code, bool down) {
  if (!valid(code)) return;
  // Pressed and released mark changes against the held state, so key repeat does not count as a
  // new press. A key that goes down and up within one frame has both flags set while it ends as
  // not held.
  if (down && !keysDown_[code]) keysPressed_[code] = true;
  if (!down && keysDown_[code]) keysReleased_[code] = true;
  keysDown_[code] = down;
}

namespace {
// Positions and steps may come from a script at either end of int's range: the sums a frame
// collects stop at the range's ends instead of overflowing.
int saturated(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

void Input::moveMouse(int x, int y) {
  // Steps add up over the frame: from x = 10, moves to 15 and then 12 give a delta of 5 and then
  // 2. The old position must still be in place here.
  deltaX_ = saturated(static_cast<long long>(deltaX_) + x - mouseX_);
  deltaY_ = saturated(static_cast<long long>(deltaY_) + y - mouseY_);
  mouseX_ = x;
  mouseY_ = y;
}

bool Input::handle(const SDL_Event& e) {
  InputEvent out{};
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      out.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      out.vkSided = vkFromScancode(e.key.keysym.scancode);
      out.vk = vkGeneric(out.vkSided);
      out.repeat = e.key.repeat != 0;
      out.mods = e.key.keysym.mod;
      if (out.vkSided == 0) return true; // a key Windows has no code for
      setKey(out.vkSided, down);
      if (out.vk != out.vkSided) {
        // The generic modifier is held while either side is.
        int left = out.vk == vk::Shift ? vk::LShift : out.vk == vk::Control ? vk::LControl : vk::LMenu;
        // Relies on each right-hand code following its left-hand one, and on the sided key being
        // set first. With both Shift keys down, letting go of one leaves the generic Shift held.
        setKey(out.vk, keysDown_[left] || keysDown_[left + 1]);
      }
      emit(out);
      return true;
    }
    case SDL_TEXTINPUT: {
      // One SDL event can carry several characters; each becomes its own Char event, with byte set
      // to -1 under UTF-8.
      for (char32_t ch : decodeUtf8(e.text.text)) {
        text_ += ch;
        out = {};
        out.type = InputEvent::Type::Char;
        out.ch = ch;
        out.byte = codepage_ == codepage::Utf8 ? -1 : fromUnicode(ch, codepage_);
        out.mods = heldMods();
        emit(out);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches. They are left unhandled, so a touch does not
      // move the mouse here.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      moveMouse(e.motion.x, e.motion.y);
      out.type = InputEvent::Type::MouseMove;
      out.x = e.motion.x;
      out.y = e.motion.y;
      emit(out);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      int i = e.button.button;
      // Keeps the index inside the button arrays; an unknown button counts as handled but changes
      // nothing.
      if (i <= 0 || i >= kButtons) return true;
      // A click can come from a place no motion event reported, so the position is brought up to
      // date before the event goes out.
      moveMouse(e.button.x, e.button.y);
      if (down && !buttonsDown_[i]) buttonsPressed_[i] = true;
      if (!down && buttonsDown_[i]) buttonsReleased_[i] = true;
      buttonsDown_[i] = down;
      out.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
      out.button = static_cast<MouseButton>(i);
      out.x = e.button.x;
      out.y = e.button.y;
      out.clicks = e.button.clicks;
      emit(out);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      out.type = InputEvent::Type::Wheel;
      // Widened before the sign is applied, because negating the lowest int would overflow.
      out.wheelX = saturated(static_cast<long long>(e.wheel.x) * sign);
      out.wheelY = saturated(static_cast<long long>(e.wheel.y) * sign);
      out.x = mouseX_;
      out.y = mouseY_;
      wheelX_ = saturated(static_cast<long long>(wheelX_) + out.wheelX);
      wheelY_ = saturated(static_cast<long long>(wheelY_) + out.wheelY);
      emit(out);
      return true;
    }
    case SDL_WINDOWEVENT:
      // Key up events may not arrive once the focus is gone, and held keys would then stick. The
      // result is still false, so the caller can act on the window event as well.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      return false;
    default:
      return false;
  }
}

} // namespace kit
