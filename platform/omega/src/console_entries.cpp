// The console's entry points.
#include "drawing.h"

using namespace omega_engine;

// Held keys and unread key presses are dropped on closing as well as on opening, so a key held
// across the call reads as up until its next key-down event.
OMEGA_API void Console_Active(int active) {
  state().console.setActive(active != 0);
  state().input.releaseKeys();
}

OMEGA_API int Console_IsActive() { return state().console.active() ? 1 : 0; }

OMEGA_API void Console_SetOptions(int font, int x, int y, int lines, uint32_t colour, int backgroundAlpha) {
  state().console.setOptions(font, x, y, lines, colour, backgroundAlpha);
}

OMEGA_API void Console_RegCommand(const char* name, OE_Procedure procedure) {
  if (name) state().console.registerCommand(name, procedure);
}

OMEGA_API void Console_RegProcedure(const char* name, OE_TextProcedure procedure) {
  if (name) state().console.registerProcedure(name, procedure);
}

OMEGA_API void Console_AddString(const char* text) {
  if (text) state().console.addString(text);
}

OMEGA_API void Console_Draw() {
  const Screen& screen = state().screen;
  // The panel is drawn with normal blending whatever mode the game has set; the game's mode comes
  // back afterwards.
  const int saved = state().blendMode;
  state().blendMode = BLEND_NORMAL;
  state().console.draw(screen.width, screen.height);
  state().blendMode = saved;
}
