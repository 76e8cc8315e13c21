// What the command interpreter needs from an audio back end: decoded clips and voices
// (one mixer channel each) that play them. The SDL2_mixer back end is the real one; tests
// put a recording one in its place.
#ifndef MCI_AUDIO_OUTPUT_H
#define MCI_AUDIO_OUTPUT_H

#include <cstdint>
#include <memory>
#include <string>

namespace mci {

class Clip {
 public:
  virtual ~Clip() = default;
  virtual uint32_t lengthMs() const = 0;
};

enum class VoiceState { stopped, playing, paused };

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Called before the first device opens; false when there is no output at all.
  virtual bool start() = 0;
  // Called after the last device closed; every clip and voice is gone by then.
  virtual void stop() = 0;
  // Decodes a file for a device type ("waveaudio" or "mpegvideo"); null if it does not decode.
  virtual std::shared_ptr<Clip> load(const std::string& path, const std::string& type) = 0;
  virtual int openVoice() = 0;
  virtual void closeVoice(int voice) = 0;  // halts it first
  // Starts the clip on the voice at fromMs, replacing whatever the voice was playing.
  virtual void play(int voice, std::shared_ptr<Clip> clip, uint32_t fromMs, bool repeat) = 0;
  virtual void halt(int voice) = 0;
  virtual void pause(int voice) = 0;
  virtual void resume(int voice) = 0;
  virtual VoiceState state(int voice) = 0;
};

// The process-wide SDL2_mixer output (falls back to SDL's silent dummy driver).
AudioOutput& mixerOutput();

}  // namespace mci

#endif
