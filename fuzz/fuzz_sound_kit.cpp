// Sound files from anywhere through the kit's audio, which every game's sounds and music go
// through: as a sample and as music, from a file and from memory, played for a moment.
#include <kit/audio.h>

#include <SDL.h>

#include <cstdint>

#include "dummy_audio.h"
#include "scratch_dir.h"

namespace {

kit::Audio gAudio;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vsk::fuzz::useDummyAudioDevice();
  if (!gAudio.open(8)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The whole input is the file; its last byte also picks how it is loaded.
  if (size < 1) return 0;
  const uint8_t how = data[size - 1];
  const uint8_t* sound = data;
  const size_t bytes = size;
  static const char* const kNames[] = {"sound.wav", "music.ogg", "tune.xm", "song.mp3", "noise"};
  const std::filesystem::path file = vsk::fuzz::scratchDir() / kNames[how % std::size(kNames)];
  vsk::fuzz::writeFile(file, sound, bytes);
  const bool fromMemory = how & 0x10;
  if (how & 0x20) {
    kit::Music music = fromMemory ? gAudio.loadMusicFromMemory(sound, bytes) : gAudio.loadMusic(file);
    if (music) {
      gAudio.playMusic(music, 1);
      SDL_Delay(1);
      gAudio.stopMusic();
    }
  } else {
    kit::Sound sample = fromMemory ? gAudio.loadSoundFromMemory(sound, bytes) : gAudio.loadSound(file);
    if (sample) {
      const int channel = gAudio.play(sample, 100, how & 0x40 ? 1 : 0);
      SDL_Delay(1);
      if (channel >= 0) gAudio.stop(channel);
    }
  }
  std::filesystem::remove(file);
  return 0;
}
