// Where the game window hands its input to the UI controls. The control layer fills the
// entries in when the library loads; until then they do nothing. All run on the window's
// thread, from inside vskProcessMessages / vskFlipWindow.
#pragma once
#include <cstdint>

#include <vsk/vsk.h>

namespace vsk {

struct UiForward {
  void (*mouseMove)(int32_t x, int32_t y);        // back-buffer pixels
  vskBool32 (*mouseDown)(int32_t x, int32_t y);   // left press and left double click
  vskBool32 (*mouseUp)(int32_t x, int32_t y);     // left release
  void (*mouseScroll)(int32_t notches);           // wheel: positive away from the user
  void (*keyDown)(int32_t key);                   // virtual-key code, also on auto-repeat
  void (*character)(int32_t code);                // 8-bit code-page code of the character
  void (*about)(void* window);                    // the about box, over the game window
};

UiForward& uiForward();

} // namespace vsk
