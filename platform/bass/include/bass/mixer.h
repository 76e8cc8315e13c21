#pragma once
// What the sound library needs of an output: sounds played on numbered channels, one music
// at a time, volumes 0..100. The real one is the kit's audio; tests put in one of their own
// (setMixerFactory) to hear what a program plays without a sound device.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace bass_detail {

class Mixer {
 public:
  virtual ~Mixer() = default;

  // False when there is no output device (nothing plays then).
  virtual bool open(int frequency) = 0;
  virtual void close() = 0;

  // An id above 0, or 0 when the bytes hold no sound.
  virtual int loadSound(std::span<const uint8_t> bytes) = 0;
  virtual void freeSound(int sound) = 0;
  // The channel the sound now plays on (a busy one may be taken), or -1.
  virtual int play(int sound, bool loop) = 0;
  virtual bool playing(int channel) const = 0;
  virtual void stop(int channel) = 0;
  virtual void pause(int channel, bool paused) = 0;
  virtual void setVolume(int channel, int volume) = 0;
  virtual void setPan(int channel, int pan) = 0;  // -100..100

  // The bytes stay alive while the music exists.
  virtual int loadMusic(std::span<const uint8_t> bytes) = 0;
  virtual void freeMusic(int music) = 0;
  virtual bool playMusic(int music, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic(bool paused) = 0;
  virtual bool musicPlaying() const = 0;
  virtual void setMusicVolume(int volume) = 0;
};

std::unique_ptr<Mixer> makeKitMixer();

// The mixer BASS_Init opens from now on (nullptr: the kit's again).
void setMixerFactory(std::function<std::unique_ptr<Mixer>()> factory);

}  // namespace bass_detail
