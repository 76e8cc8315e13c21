// Sound loaders only decode once a mixer is open, and the programs take SDL_AUDIODRIVER=dummy
// as "no sound" and open none. The sound targets open one on SDL's dummy driver all the same,
// chosen by a hint rather than the variable, so files are decoded but nothing is heard.
#pragma once

#include <SDL_hints.h>

#include <cstdlib>

namespace vsk::fuzz {

inline void useDummyAudioDevice() {
  unsetenv("SDL_AUDIODRIVER");
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

}  // namespace vsk::fuzz
