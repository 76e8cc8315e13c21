// Sounds and music through the kit's audio; without a device everything is silent.
#include "state.h"

#include <kit/paths.h>

#include <algorithm>
#include <cmath>

namespace omega_engine {

namespace {

// 1/100 dB (0 loudest, -10000 silent) to the mixer's 0..128.
int mixerVolume(int hundredthsDb) {
  // Above 0 the formula would exceed the mixer's top of 128, so it is cut there. In between, -600
  // gives 128 * 10^-0.3, about 64, and -2000 gives 13.
  if (hundredthsDb >= 0) return 128;
  if (hundredthsDb <= -10000) return 0;
  return static_cast<int>(std::lround(128.0 * std::pow(10.0, hundredthsDb / 2000.0)));
}

// Null until OE_Init has created the app, so sounds can be loaded from the loading procedures on,
// but not earlier.
kit::Audio* audio() { return state().app ? &state().app->audio() : nullptr; }

} // namespace

} // namespace omega_engine

using namespace omega_engine;

OMEGA_API int Snd_Init() { return audio() ? 1 : 0; }

OMEGA_API int Snd_LoadFromFile(const char* file, int copies) {
  kit::Audio* a = audio();
  if (!file || !a) return 0;
  kit::Sound sound = a->loadSound(kit::findFile(file));
  // A failed load returns before a handle is taken, and 0 is never a valid handle because they
  // count from 1.
  if (!sound) return 0;
  SoundSlot slot;
  slot.sound = sound;
  slot.copies = std::clamp(copies, 1, 16);
  const int handle = state().nextSound++;
  state().sounds[handle] = std::move(slot);
  return handle;
}

// At most `copies` of a sound overlap: one more stops the oldest.
OMEGA_API int Snd_Play(int snd, int loop, int volume, int pan, int frequency) {
  (void)frequency;
  kit::Audio* a = audio();
  auto found = state().sounds.find(snd);
  if (!a || found == state().sounds.end()) return 0;
  SoundSlot& slot = found->second;
  // Finished channels go first, so that only copies still playing count towards the limit. New
  // ones are added at the back, which keeps the oldest at the front.
  std::erase_if(slot.channels, [a](int channel) { return !a->playing(channel); });
  if (static_cast<int>(slot.channels.size()) >= slot.copies) {
    a->stop(slot.channels.front());
    slot.channels.erase(slot.channels.begin());
  }
  const int channel = a->play(slot.sound, mixerVolume(volume), loop ? -1 : 0);
  if (channel < 0) return 0;
  // Full balance of 10000 gives 125. The clamp matters only for values beyond the range, such as
  // 20000, which would give 250.
  a->setPanning(channel, std::clamp(pan / 80, -127, 127)); // 1/100 dB of balance, +-10000
  slot.channels.push_back(channel);
  return 1;
}

OMEGA_API int Media_Play(const char* file, int loop) {
  kit::Audio* a = audio();
  if (!file || !a) return 0;
  kit::Music music = a->loadMusic(kit::findFile(file));
  if (!music) return 0;
  a->playMusic(music, loop ? -1 : 1);
  // The old track's handle is replaced only once the new one has been started.
  state().music = music;
  return 1;
}

OMEGA_API void Media_SetVolume(int volume) {
  if (kit::Audio* a = audio()) a->setMusicVolume(mixerVolume(volume));
}

OMEGA_API void Media_Stop() {
  if (kit::Audio* a = audio()) a->stopMusic();
  state().music = {};
}
