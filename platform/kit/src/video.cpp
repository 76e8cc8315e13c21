/*
 * Starts SDL video, retrying with growing pauses when SDL falls back to the offscreen driver
 * although a display is named.
 */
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
} // namespace

bool initVideo() {
  auto named = [](const char* value) { return value && *value; };
  bool displayNamed = named(std::getenv("DISPLAY")) || named(std::getenv("WAYLAND_DISPLAY"));
  // An explicit driver choice is respected, and a video subsystem already running is not
  // restarted.
  bool mayRetry = displayNamed && !named(SDL_GetHint(SDL_HINT_VIDEODRIVER)) && !SDL_WasInit(SDL_INIT_VIDEO);
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (driverIs("x11")) endOnLostDisplay();
    if (!mayRetry || !driverIs("offscreen")) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(attempt);
  }
  // After ten offscreen results the next driver is accepted, whatever it is.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (driverIs("x11")) endOnLostDisplay();
  return true;
}

} // namespace kit
