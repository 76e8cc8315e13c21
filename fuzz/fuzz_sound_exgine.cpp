// Music files from anywhere through the eXgine stand-in's sound (Tarkelm's music), its window
// and audio up on the headless drivers.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include <kit/app.h>

#include <exgine/engine.h>
#include <exgine/sound.h>
#include <exgine/window.h>

#include "dummy_audio.h"
#include "scratch_dir.h"

namespace {

// Never destroyed: closing it unloads the OpenGL driver, whose allocations for the process
// could then no longer be told from leaks of ours.
exgine::Engine* gEngine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("XDG_DATA_HOME", vsk::fuzz::scratchDir().c_str(), 1);
  vsk::fuzz::useDummyAudioDevice();
  // The harness moves into --data; the corpus folders may be named from where the run began.
  const std::filesystem::path start = std::filesystem::current_path();
  gEngine = new exgine::Engine(
      "log.txt", 0, std::vector<std::string>{"exgine_fuzz", "--frames", "1", "--data", vsk::fuzz::scratchDir().string()});
  if (!gEngine->wnd()->SetMode(false, 64, 48, 32, 60) || gEngine->app()->audio().silent()) std::abort();
  std::filesystem::current_path(start);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The whole input is the file; its last byte also picks its name and whether it loops.
  if (size < 1) return 0;
  const uint8_t how = data[size - 1];
  static const char* const kNames[] = {"Theme.ogg", "Theme.mp3", "Theme.wav", "Theme.xm"};
  const std::string file = (vsk::fuzz::scratchDir() / kNames[how % std::size(kNames)]).string();
  vsk::fuzz::writeFile(file, data, size);
  if (gEngine->snd()->PlayMusic(file, how & 0x80)) SDL_Delay(1);
  gEngine->snd()->StopMusic();
  std::filesystem::remove(file);
  return 0;
}
