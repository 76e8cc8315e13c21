// The game window and input exports.
#include <vsk/vsk.h>

#include "services/input.h"
#include "services/window.h"

using namespace vsk;

extern "C" {

// Ends the life of any earlier window, so its pointer and back-buffer handle must not be used
// after this call.
VSK_API void* vskCreateWindow(int32_t width, int32_t height, uint32_t flags) {
  return createGameWindow(width, height, flags).sdlWindow();
}

VSK_API void* vskWindow(void) {
  GameWindow* window = gameWindow();
  return window ? window->sdlWindow() : nullptr;
}

VSK_API vskHandle vskWindowBuffer(void) {
  GameWindow* window = gameWindow();
  return window ? window->backBuffer() : 0;
}

VSK_API void vskDestroyWindow(void) { destroyGameWindow(); }

// The repaint is only requested here; the pump presents after draining the queue, so a handler
// that closes the window leaves nothing to present.
VSK_API void vskFlipWindow(void) {
  if (GameWindow* window = gameWindow())
    window->invalidate();
  processMessages();
}

VSK_API void vskProcessMessages(void) { processMessages(); }

VSK_API int32_t vskMouseX(void) { return input().mouseX; }

VSK_API int32_t vskMouseY(void) { return input().mouseY; }

// Measures from the previous call, not the previous mouse event: reads at 100, 130 and 130 give 30
// and then 0 for the last two.
VSK_API int32_t vskMouseOffsetX(void) {
  InputState& in = input();
  int32_t offset = in.mouseX - in.previousX;
  in.previousX = in.mouseX;
  return offset;
}

VSK_API int32_t vskMouseOffsetY(void) {
  InputState& in = input();
  int32_t offset = in.mouseY - in.previousY;
  in.previousY = in.mouseY;
  return offset;
}

// Each pump clears this on entry, so read it before the next one.
VSK_API uint32_t vskGetKey(void) { return input().lastKey; }

VSK_API uint32_t vskGetChar(void) { return input().lastChar; }

VSK_API void vskSetKeyEvent(vskKeyEventProc callback) { input().keyCallback = callback; }

VSK_API void vskSetMouseEvent(vskMouseEventProc callback) { input().mouseCallback = callback; }

} // extern "C"
