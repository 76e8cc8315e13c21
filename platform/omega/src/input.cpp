// Mouse and keyboard entry points.
#include "state.h"

#include <cstring>

using namespace omega_engine;

OMEGA_API int Mouse_X() { return state().input.mouseX(); }
OMEGA_API int Mouse_Y() { return state().input.mouseY(); }
OMEGA_API int Mouse_Down(int button) { return state().input.mouseDown(button) ? 1 : 0; }
OMEGA_API int Mouse_Click(int button) { return state().input.takeClick(button) ? 1 : 0; }
OMEGA_API int Mouse_Press(int button) { return state().input.takePress(button) ? 1 : 0; }
OMEGA_API int Key_Down(int vk) { return state().input.keyDown(vk) ? 1 : 0; }
OMEGA_API int Key_Press(int vk) { return state().input.takeKeyPress(vk) ? 1 : 0; }

OMEGA_API void Key_BeginReadText(const char* text) { state().input.beginReadText(text ? text : ""); }

// The text read so far; reading goes on (a later call gets what was typed since, too).
OMEGA_API const char* Key_EndReadText() { return state().input.text().c_str(); }

// Windows keyboard layout names: "00000419" Russian, "00000409" English (US).
OMEGA_API void Key_LoadLayout(const char* layout) {
  if (!layout) return;
  if (std::strcmp(layout, "00000419") == 0) state().input.setLayout(Layout::Russian);
  else if (std::strcmp(layout, "00000409") == 0) state().input.setLayout(Layout::English);
}
