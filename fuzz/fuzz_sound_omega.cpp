// Sound files from anywhere through the OMEGA engine's entry points: a sound loaded with a
// number of copies and played over itself, and the same file as music.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "dummy_audio.h"
#include "omega_engine_up.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vsk::fuzz::useDummyAudioDevice();
  vsk::fuzz::startOmegaEngine(true);
  if (!Snd_Init() || omega_engine::state().app->audio().silent()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The whole input is the file; its last byte also picks its name and how it plays.
  if (size < 1) return 0;
  const uint8_t how = data[size - 1];
  static const char* const kNames[] = {"Shot.wav", "Game.ogg", "MainMenu.mp3"};
  const std::string file = (vsk::fuzz::scratchDir() / kNames[how % std::size(kNames)]).string();
  vsk::fuzz::writeFile(file, data, size);
  if (how & 0x80) {
    if (Media_Play(file.c_str(), how & 1)) {
      Media_SetVolume(-(how * 40));
      SDL_Delay(1);
    }
    Media_Stop();
  } else if (const int sound = Snd_LoadFromFile(file.c_str(), how % 5)) {
    for (int i = 0; i < 3; ++i) Snd_Play(sound, 0, -i * 500, (i - 1) * 10000, 0);
    SDL_Delay(1);
    omega_engine::state().app->audio().stopAll();
    omega_engine::state().sounds.erase(sound);
  }
  std::filesystem::remove(file);
  return 0;
}
