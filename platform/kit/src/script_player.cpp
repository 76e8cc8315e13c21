/*
 * Plays a script by pushing SDL events for one frame at a time into the event queue. Each script
 * event is translated into one or more SDL events, which all go through one function that stamps
 * them and counts those the queue refuses. Pointer position, held buttons and modifier keys are
 * remembered between events and between frames, so frames should be injected once each and in
 * ascending order. Pushed events do not change SDL's own keyboard and mouse state; a program sees
 * the scripted input only in the events.
 */
#include <kit/script_player.h>

#include <kit/vkeys.h>
#include <kit/window.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kit {

// Falls back from the given window to the one with keyboard focus, then mouse focus, then the
// window with ID 1, and gives 0 when there is none. It is looked up for each event, so a change of
// focus between frames is followed.
Uint32 ScriptPlayer::windowId() const {
  SDL_Window* window = window_ ? window_ : SDL_GetKeyboardFocus();
  if (!window) window = SDL_GetMouseFocus();
  if (!window) window = SDL_GetWindowFromID(1);
  return window ? SDL_GetWindowID(window) : 0;
}

void ScriptPlayer::push(SDL_Event& event) {
  event.common.timestamp = SDL_GetTicks();
  // Only a negative result is a loss. SDL returns 0 when an event filter drops the event, and that
  // still counts as injected.
  if (SDL_PushEvent(&event) < 0) ++lost_;
}

int ScriptPlayer::inject(long frame) {
  lost_ = 0;
  int count = injectEvents(frame);
  // A script's frame fits the queue; one left full by a program that does not read its events
  // loses them, which is said rather than passed over.
  if (lost_ > 0)
    std::fprintf(stderr, "script: %d events of frame %ld were lost (the event queue is full): %s\n", lost_, frame,
                 SDL_GetError());
  return count - lost_;
}

int ScriptPlayer::injectEvents(long frame) {
  int count = 0;
  for (const ScriptEvent& e : script_.at(frame)) {
    SDL_Event event{};
    Uint32 window = windowId();
    auto moveTo = [&](int x, int y) {
      SDL_Event motion{};
      motion.type = SDL_MOUSEMOTION;
      motion.motion.windowID = window;
      motion.motion.which = kScriptedMouse;
      // The buttons held so far go into the motion, so that a move between a mousedown and a
      // mouseup line reads as a drag.
      motion.motion.state = buttons_;
      motion.motion.x = x;
      motion.motion.y = y;
      // Across the whole int range the difference needs more than an int.
      auto relative = [](int to, int from) {
        // From -1 to 2147483647 the distance is 2147483648, which is clamped to 2147483647.
        return static_cast<Sint32>(std::clamp<long long>(static_cast<long long>(to) - from, INT32_MIN, INT32_MAX));
      };
      // Both distances must be taken before x_ and y_ are overwritten with the new position.
      motion.motion.xrel = relative(x, x_);
      motion.motion.yrel = relative(y, y_);
      x_ = x;
      y_ = y;
      push(motion);
      ++count;
    };
    switch (e.kind) {
      case ScriptEvent::Kind::KeyDown:
      case ScriptEvent::Kind::KeyUp: {
        bool down = e.kind == ScriptEvent::Kind::KeyDown;
        SDL_Scancode scancode = scancodeFromVk(e.vk);
        SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
        // Stays 0 for keys that are not modifiers, which leaves mods_ unchanged on press and on
        // release.
        uint16_t bit = 0;
        switch (scancode) {
          case SDL_SCANCODE_LSHIFT: bit = KMOD_LSHIFT; break;
          case SDL_SCANCODE_RSHIFT: bit = KMOD_RSHIFT; break;
          case SDL_SCANCODE_LCTRL: bit = KMOD_LCTRL; break;
          case SDL_SCANCODE_RCTRL: bit = KMOD_RCTRL; break;
          case SDL_SCANCODE_LALT: bit = KMOD_LALT; break;
          case SDL_SCANCODE_RALT: bit = KMOD_RALT; break;
          default: break;
        }
        // Updated before the event is filled in, so the press of left shift already carries
        // KMOD_LSHIFT and its release no longer does.
        mods_ = down ? (mods_ | bit) : (mods_ & ~bit);
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = window;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mods_;
        event.key.repeat = e.repeat ? 1 : 0;
        push(event);
        ++count;
        break;
      }
      case ScriptEvent::Kind::MouseMove:
        moveTo(e.x, e.y);
        break;
      case ScriptEvent::Kind::MouseDown:
      case ScriptEvent::Kind::MouseUp: {
        // The pointer arrives before the button changes, so the motion event still shows the old
        // button state. No motion is sent when the pointer is already there.
        if (e.hasPosition && (e.x != x_ || e.y != y_)) moveTo(e.x, e.y);
        bool down = e.kind == ScriptEvent::Kind::MouseDown;
        // SDL_BUTTON turns a button number into its bit: the right button, 3, becomes 4.
        Uint32 mask = SDL_BUTTON(e.button);
        buttons_ = down ? (buttons_ | mask) : (buttons_ & ~mask);
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = window;
        event.button.which = kScriptedMouse;
        event.button.button = static_cast<Uint8>(e.button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // This is 1 for every press, so two clicks in quick succession do not arrive marked as a
        // double click.
        event.button.clicks = 1;
        // When the line gave no position, this is where the last scripted move left the pointer.
        event.button.x = x_;
        event.button.y = y_;
        push(event);
        ++count;
        break;
      }
      case ScriptEvent::Kind::Wheel:
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = window;
        event.wheel.which = kScriptedMouse;
        event.wheel.x = e.wheelX;
        event.wheel.y = e.wheelY;
        event.wheel.preciseX = static_cast<float>(e.wheelX);
        event.wheel.preciseY = static_cast<float>(e.wheelY);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = x_;
        event.wheel.mouseY = y_;
        push(event);
        ++count;
        break;
      case ScriptEvent::Kind::Text:
        for (std::string_view piece : textPieces(e.text)) {
          SDL_Event typed{};
          typed.type = SDL_TEXTINPUT;
          typed.text.windowID = window;
          // A piece has at most 31 bytes and the event starts zeroed, so the 32-byte field keeps
          // its terminating zero.
          std::memcpy(typed.text.text, piece.data(), piece.size());
          push(typed);
          ++count;
        }
        break;
      // Held buttons and modifiers stay remembered, so they still need their own release lines.
      case ScriptEvent::Kind::FocusLost:
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(event);
        ++count;
        break;
      case ScriptEvent::Kind::Quit:
        event.type = SDL_QUIT;
        push(event);
        ++count;
        break;
    }
  }
  return count;
}


} // namespace kit
