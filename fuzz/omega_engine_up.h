// The OMEGA engine with its window up but no loop running: the entry points that need a
// renderer or the audio (textures, fonts, sounds) work, and each input is fed to them directly.
#pragma once

#include <kit/app.h>

#include <cstdlib>
#include <memory>

#include "scratch_dir.h"
#include "state.h"

namespace vsk::fuzz {

inline void startOmegaEngine(bool audio) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("XDG_DATA_HOME", scratchDir().c_str(), 1);  // nothing of the user's is read or written
  const char* argv[] = {"omega_fuzz", "--frames", "1"};
  kit::AppOptions options;
  options.window = {.title = "fuzz", .width = 160, .height = 120};
  options.audio = audio;
  omega_engine::state().app = std::make_unique<kit::App>(3, argv, options);
  if (!omega_engine::state().app->ok()) std::abort();
  omega_engine::state().screen.width = 160;
  omega_engine::state().screen.height = 120;
}

}  // namespace vsk::fuzz
