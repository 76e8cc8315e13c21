// The input the game window records and passes on: the mouse position, the last key and
// character, the host's callbacks and the UI controls. The window turns SDL events into the
// handle… calls below, in back-buffer pixels and virtual-key codes.
#pragma once
#include <cstdint>
#include <string_view>

#include <vsk/vsk.h>

namespace vsk {

struct InputState {
  int32_t mouseX = 0, mouseY = 0;
  int32_t previousX = 0, previousY = 0; // for vskMouseOffsetX / Y
  uint8_t lastKey = 0;
  uint8_t lastChar = 0;
  vskKeyEventProc keyCallback = nullptr;
  vskMouseEventProc mouseCallback = nullptr;
};

InputState& input();

// The window-message code of a button event (0x201…0x209); 0 for buttons not reported.
// An even click count is the second press of a double click.
uint32_t mouseButtonMessage(uint8_t sdlButton, bool pressed, uint8_t clicks);

// The character a key types by itself through key translation (8, 9, 13, 27), else 0.
uint8_t keyCharacter(int vk);

// The 8-bit codes of UTF-8 text in the library's code page; '?' for characters it lacks.
std::string codePageText(std::string_view utf8);

// repeated: the key was down already (auto-repeat). The character the key types
// (keyCharacter) is the window's to pass on afterwards, as a message of its own.
void handleKeyDown(int vk, bool repeated);
void handleKeyUp(int vk);
void handleCharacter(uint8_t code);
void handleMouse(uint32_t message, int32_t x, int32_t y);
void handleWheel(int32_t notches);

} // namespace vsk
