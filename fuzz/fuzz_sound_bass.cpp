// Sound files from anywhere through tanks' BASS stand-in: samples and music modules loaded from
// memory and from files (at an offset and length as the callers may give), played on a channel
// for a moment and freed.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "bass/bass.h"
#include "dummy_audio.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vsk::fuzz::useDummyAudioDevice();
  if (!BASS_Init(1, 44100, 0, nullptr, nullptr)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The whole input is the file; its last two bytes also pick how and from where it is loaded.
  if (size < 2) return 0;
  const uint8_t how = data[size - 1], offset = how & 8 ? data[size - 2] : 0;
  const uint8_t* sound = data;
  const DWORD bytes = static_cast<DWORD>(size);
  static const std::string file = (vsk::fuzz::scratchDir() / "sound.bin").string();
  vsk::fuzz::writeFile(file, sound, bytes);
  const bool fromMemory = how & 1;
  const void* source = fromMemory ? static_cast<const void*>(sound) : static_cast<const void*>(file.c_str());
  // From memory the offset and length must lie inside the caller's bytes; from a file not.
  const QWORD at = fromMemory ? std::min<QWORD>(offset, bytes) : offset;
  const DWORD length = fromMemory ? bytes - static_cast<DWORD>(at) : (how & 2 ? offset : 0);
  if (how & 4) {
    // As tanks loads its music (looping, freed when stopped), or kept until freed.
    const bool autoFree = how & 0x10;
    const DWORD flags = autoFree ? 0x40804 : 0x804;
    const HMUSIC music = BASS_MusicLoad(fromMemory, source, at, length, flags, 0);
    if (music) {
      BASS_MusicSetAttribute(music, BASS_MUSIC_ATTRIB_VOL, how);
      BASS_ChannelPlay(music, BASS_TRUE);
      SDL_Delay(1);
      BASS_ChannelStop(music);
      VSK_FUZZ_CHECK(BASS_MusicFree(music) == !autoFree);
    }
  } else {
    const HSAMPLE sample = BASS_SampleLoad(fromMemory, source, at, length, 4, BASS_SAMPLE_OVER_POS);
    if (sample) {
      const HCHANNEL channel = BASS_SampleGetChannel(sample, BASS_TRUE);
      BASS_ChannelSetAttributes(channel, 0, how % 101, 0);
      BASS_ChannelPlay(channel, BASS_TRUE);
      SDL_Delay(1);
      BASS_ChannelStop(channel);
      VSK_FUZZ_CHECK(BASS_SampleFree(sample));
    }
  }
  return 0;
}
