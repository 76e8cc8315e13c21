#include <kit/video.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace kit {

bool initVideo() {
  auto named = [](const char* value) { return value && *value; };
  bool displayNamed = named(std::getenv("DISPLAY")) || named(std::getenv("WAYLAND_DISPLAY"));
  bool mayRetry = displayNamed && !named(SDL_GetHint(SDL_HINT_VIDEODRIVER)) && !SDL_WasInit(SDL_INIT_VIDEO);
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!mayRetry || !driver || std::strcmp(driver, "offscreen") != 0) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(attempt);
  }
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace kit
