// The output of the sound library: the kit's audio over SDL2_mixer.

#include <SDL_mixer.h>

#include <kit/audio.h>

#include <algorithm>
#include <map>

#include "bass/mixer.h"

namespace bass_detail {
namespace {

// Multiplies before dividing to keep the precision: with SDL_mixer's maximum of 128, 50 gives 64
// and 1 gives 1.
int toMix(int volume) { return std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100; }

// Sounds and musics draw their ids from one counter that starts at 1, leaving 0 free to mean a
// failed load.
class KitMixer : public Mixer {
 public:
  // Output::free() has closed the mixer already, so audio_.close() gets a second call here.
  ~KitMixer() override { close(); }

  bool open(int) override {
    // Enough channels for every playback the game can have at once; a sample's own limit
    // is kept above this.
    return audio_.open(256);
  }

  void close() override {
    audio_.close();
    sounds_.clear();
    musics_.clear();
  }

  int loadSound(std::span<const uint8_t> bytes) override {
    kit::Sound s = audio_.loadSoundFromMemory(bytes.data(), bytes.size());
    if (!s.chunk()) return 0;
    sounds_[++next_] = std::move(s);
    return next_;
  }

  // Mix_AllocateChannels(-1) just reports the channel count. Mix_GetChunk can still name a chunk
  // that has finished, hence the Mix_Playing test.
  void freeSound(int sound) override {
    auto it = sounds_.find(sound);
    if (it == sounds_.end()) return;
    // A chunk still playing must not go under the mixer.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
      if (Mix_GetChunk(c) == it->second.chunk() && Mix_Playing(c)) Mix_HaltChannel(c);
    sounds_.erase(it);
  }

  int play(int sound, bool loop) override {
    auto it = sounds_.find(sound);
    if (it == sounds_.end()) return -1;
    // Starts at full volume; Output::play() sets the real level straight after.
    return audio_.play(it->second, MIX_MAX_VOLUME, loop ? -1 : 0);
  }

  bool playing(int channel) const override { return audio_.playing(channel); }
  void stop(int channel) override { audio_.stop(channel); }
  void pause(int channel, bool paused) override {
    // SDL_mixer takes channel -1 as all channels, so a negative number must not get through.
    if (audio_.silent() || channel < 0) return;
    paused ? Mix_Pause(channel) : Mix_Resume(channel);
  }
  void setVolume(int channel, int volume) override { audio_.setChannelVolume(channel, toMix(volume)); }
  // Scales 100 to 127, cutting fractions towards zero: 50 gives 63 and -50 gives -63.
  void setPan(int channel, int pan) override { audio_.setPanning(channel, std::clamp(pan, -100, 100) * 127 / 100); }

  int loadMusic(std::span<const uint8_t> bytes) override {
    kit::Music m = audio_.loadMusicFromMemory(bytes.data(), bytes.size());
    if (!m.music()) return 0;
    musics_[++next_] = std::move(m);
    return next_;
  }

  void freeMusic(int music) override {
    auto it = musics_.find(music);
    if (it == musics_.end()) return;
    // Stopped first, so the music isn't destroyed while it is the current one.
    if (current_ == music) stopMusic();
    musics_.erase(it);
  }

  // False means an unknown id; the outcome of the start itself isn't reported.
  bool playMusic(int music, bool loop) override {
    auto it = musics_.find(music);
    if (it == musics_.end()) return false;
    audio_.playMusic(it->second, loop ? -1 : 1);
    current_ = music;
    return true;
  }

  void stopMusic() override {
    audio_.stopMusic();
    current_ = 0;
  }
  void pauseMusic(bool paused) override { audio_.pauseMusic(paused); }
  bool musicPlaying() const override { return audio_.musicPlaying(); }
  void setMusicVolume(int volume) override { audio_.setMusicVolume(toMix(volume)); }

 private:
  kit::Audio audio_;
  std::map<int, kit::Sound> sounds_;
  std::map<int, kit::Music> musics_;
  int next_ = 0;
  int current_ = 0;
};

}  // namespace

std::unique_ptr<Mixer> makeKitMixer() { return std::make_unique<KitMixer>(); }

}  // namespace bass_detail
