/*
 * Turns input events into state the game can poll: held keys and buttons, one-shot latches for
 * clicks and key presses, and typed text. handle records events, the take methods read a latch and
 * clear it, and timerStepRan and frameDrawn age what was not taken. The loop must bracket each
 * timer procedure with timerStepBegins and timerStepRan, since mouseDown answers differently
 * inside a step. The layout tables at the top serve translateToLayout, which handle applies to
 * text as it is typed.
 */
#include "input_state.h"

#include <kit/vkeys.h>

#include <cstring>

namespace omega_engine {

namespace {

// The same physical keys on the US and the Russian layout, unshifted then shifted. The
// Russian row is in Windows-1251.
constexpr const char* kEnglishKeys = "`qwertyuiop[]asdfghjkl;'zxcvbnm,./~QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?@#$^&";
// Position i here is the same key as position i in kEnglishKeys. The two strings must keep equal
// length and order, because an index found in one is used unchecked in the other.
constexpr const char* kRussianKeys =
    "\xB8\xE9\xF6\xF3\xEA\xE5\xED\xE3\xF8\xF9\xE7\xF5\xFA\xF4\xFB\xE2\xE0\xEF\xF0\xEE\xEB\xE4\xE6\xFD"
    "\xFF\xF7\xF1\xEC\xE8\xF2\xFC\xE1\xFE."
    "\xA8\xC9\xD6\xD3\xCA\xC5\xCD\xC3\xD8\xD9\xC7\xD5\xDA\xD4\xDB\xC2\xC0\xCF\xD0\xCE\xCB\xC4\xC6\xDD"
    "\xDF\xD7\xD1\xCC\xC8\xD2\xDC\xC1\xDE,\"\xB9;:?";

// Compares as unsigned char so that bytes above 127 match a positive byte. The terminating zero is
// not searched, so 0 gives -1.
int indexIn(const char* keys, int byte) {
  const size_t n = std::strlen(keys);
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(keys[i]) == byte) return static_cast<int>(i);
  return -1;
}

} // namespace

int translateToLayout(int byte, Layout layout) {
  // Typed characters come in the system's layout, taken to be the US one unless they are
  // Russian letters already.
  const int english = indexIn(kEnglishKeys, byte);
  if (layout == Layout::Russian && english >= 0) return static_cast<unsigned char>(kRussianKeys[english]);
  // A character found in the English table is kept as it is, even if it is in the Russian one too.
  // Layout::System reaches the last line and changes nothing.
  if (layout == Layout::English && english < 0) {
    const int russian = indexIn(kRussianKeys, byte);
    if (russian >= 0) return static_cast<unsigned char>(kEnglishKeys[russian]);
  }
  return byte;
}

// The indices must agree with mouseIndex in handle, which fills the arrays these are used on.
int InputState::buttonIndex(int button) {
  switch (button) {
    case 1: return 0;
    case 0: return 1;
    case 2: return 2;
    default: return -1;
  }
}

void InputState::handle(const kit::InputEvent& event, bool keyboardForGame) {
  using Type = kit::InputEvent::Type;
  auto mouseIndex = [](kit::MouseButton b) {
    return b == kit::MouseButton::Left ? 0 : b == kit::MouseButton::Right ? 1 : b == kit::MouseButton::Middle ? 2 : -1;
  };
  switch (event.type) {
    case Type::MouseMove:
      mouseX_ = event.x;
      mouseY_ = event.y;
      break;
    case Type::MouseDown: {
      mouseX_ = event.x;
      mouseY_ = event.y;
      const int i = mouseIndex(event.button);
      if (i >= 0) {
        buttons_[i] = true;
        // Set apart from buttons_ so that a release before the next step or frame does not hide
        // the press.
        unseenPresses_[i] = {true, true};
      }
      break;
    }
    case Type::MouseUp: {
      mouseX_ = event.x;
      mouseY_ = event.y;
      const int i = mouseIndex(event.button);
      if (i >= 0) {
        buttons_[i] = false;
        clicks_[i] = {true, false};
        presses_[i] = {true, false};
      }
      break;
    }
    case Type::KeyDown:
      if (!keyboardForGame) break;
      // The general and the sided code are both recorded, so a query by either finds the key.
      // Codes outside 1 to 255 would miss the arrays, and auto-repeat keeps a key held without
      // latching a new press.
      for (int code : {event.vk, event.vkSided}) {
        if (code <= 0 || code > 255) continue;
        keys_[code] = true;
        if (!event.repeat) keyPresses_[code] = {true, false};
      }
      if (event.vk == kit::vk::Back && !text_.empty()) text_.pop_back();
      break;
    case Type::KeyUp:
      // Releases count even when the keyboard is not the game's, or a key could stay held.
      for (int code : {event.vk, event.vkSided})
        if (code > 0 && code <= 255) keys_[code] = false;
      break;
    case Type::Char:
      // Typing goes on while no game field listens; what a field could hold is kept.
      if (!keyboardForGame || event.byte < 32 || text_.size() >= kMaxText) break;
      text_.push_back(static_cast<char>(translateToLayout(event.byte, layout_)));
      break;
    default:
      break;
  }
}

void InputState::releaseKeys() {
  keys_.fill(false);
  for (Latch& latch : keyPresses_) latch = {};
}

bool InputState::mouseDown(int button) const {
  const int i = buttonIndex(button);
  if (i < 0) return false;
  // After a tap shorter than a frame buttons_ is false again, but byFrame keeps the answer true
  // until frameDrawn clears it; byStep does the same for timer steps.
  return buttons_[i] || (inTimerStep_ ? unseenPresses_[i].byStep : unseenPresses_[i].byFrame);
}

bool InputState::take(Latch& latch) {
  const bool was = latch.set;
  latch = {};
  return was;
}

bool InputState::takeClick(int button) {
  const int i = buttonIndex(button);
  return i >= 0 && take(clicks_[i]);
}

bool InputState::takePress(int button) {
  const int i = buttonIndex(button);
  return i >= 0 && take(presses_[i]);
}

bool InputState::keyDown(int vk) const { return vk > 0 && vk < 256 && keys_[vk]; }

bool InputState::takeKeyPress(int vk) { return vk > 0 && vk < 256 && take(keyPresses_[vk]); }

// Ageing takes two calls: a step marks the latch, and a later frame drops it if marked. For a
// click followed by frame, step, frame, the first frame leaves it and the second clears it.
template <size_t N> void InputState::age(std::array<Latch, N>& latches, bool drop) {
  for (Latch& latch : latches) {
    if (!latch.set) continue;
    if (drop) {
      if (latch.stepped) latch = {};
    } else {
      latch.stepped = true;
    }
  }
}

void InputState::timerStepRan() {
  inTimerStep_ = false;
  for (UnseenPress& press : unseenPresses_) press.byStep = false;
  age(clicks_, false);
  age(presses_, false);
  age(keyPresses_, false);
}

void InputState::frameDrawn() {
  for (UnseenPress& press : unseenPresses_) {
    press.byFrame = false;
    if (!timerSteps_) press.byStep = false; // nothing would take it
  }
  age(clicks_, true);
  age(presses_, true);
  age(keyPresses_, true);
}

} // namespace omega_engine
