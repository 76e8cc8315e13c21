#include <kit/video.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "display_loss.h"

namespace kit {

namespace {
bool driverIs(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, name) == 0;
}
bool named(const char* value) { return value && *value; }

// Without a display SDL would fall back to a window nobody sees and the program would run
// unseen; it is asked for by name only (SDL_VIDEODRIVER=dummy or offscreen) for headless runs.
bool refuseWithoutDisplay() {
  SDL_SetError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set (start it in a graphical session; "
               "SDL_VIDEODRIVER=dummy runs it without a window)");
  return false;
}

} // namespace

bool initVideo() {
  bool displayNamed = named(std::getenv("DISPLAY")) || named(std::getenv("WAYLAND_DISPLAY"));
  bool driverAsked = named(SDL_GetHint(SDL_HINT_VIDEODRIVER));
  // Not even tried: the attempt would only print the display libraries' own complaints.
  // (A console's KMS/DRM display is asked for by name: SDL_VIDEODRIVER=kmsdrm.)
  if (!displayNamed && !driverAsked && !SDL_WasInit(SDL_INIT_VIDEO)) return refuseWithoutDisplay();
  bool mayRetry = displayNamed && !driverAsked && !SDL_WasInit(SDL_INIT_VIDEO);
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (driverIs("x11")) endOnLostDisplay();
    if (!mayRetry || !driverIs("offscreen")) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(attempt);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (driverIs("x11")) endOnLostDisplay();
  return true;
}

} // namespace kit
