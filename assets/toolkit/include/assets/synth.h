// Sound synthesis: oscillators, pitch sweeps and envelopes.
#pragma once
#include <cstdint>
#include <functional>

#include "assets/random.h"
#include "assets/sound.h"

namespace assets {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// A running oscillator; each call advances it by one sample at the given frequency.
class Oscillator {
 public:
  explicit Oscillator(Waveform wave, uint64_t seed = 1, double phase = 0.0) : wave_(wave), phase_(phase), rng_(seed) {}
  float next(double frequency, int sampleRate);
  void setDuty(double duty) { duty_ = duty; }  // square waves: share of the period spent high
  double phase() const { return phase_; }

 private:
  Waveform wave_;
  double phase_;
  double duty_ = 0.5;
  Random rng_;
  float held_ = 0;  // noise keeps one value per period so its pitch means something
};

// A value moving from `from` to `to` over a time span, linearly or exponentially.
struct Sweep {
  double from = 0, to = 0;
  bool exponential = false;
  double at(double t01) const;
};

// Attack, decay and release in seconds; sustain as a level 0..1.
struct Adsr {
  double attack = 0.005, decay = 0.1;
  float sustain = 0.7f;
  double release = 0.2;

  // The level at time t of a note held for `held` seconds (release starts then).
  float level(double t, double held) const;
  // Shapes a sound in place; it is cut (or padded with silence) to held + release.
  void apply(Sound& s, double held) const;
};

// A tone of one waveform sweeping in pitch, at full level (shape it with an envelope).
Sound tone(Waveform wave, Sweep frequency, double seconds, int sampleRate = 44100, uint64_t seed = 1);
inline Sound tone(Waveform wave, double frequency, double seconds, int sampleRate = 44100, uint64_t seed = 1) {
  return tone(wave, Sweep{frequency, frequency}, seconds, sampleRate, seed);
}
// White noise (a fresh value every sample).
Sound noise(double seconds, int sampleRate = 44100, uint64_t seed = 1);
// Multiplies by an exponential decay reaching 1/e after `seconds` (drums, hits).
void decay(Sound& s, double seconds);
// Multiplies by fn(t) for t in seconds.
void shape(Sound& s, const std::function<float(double t)>& fn);

// Frequency in Hz of a MIDI note number (69 = A-4 = 440 Hz).
double noteFrequency(double midiNote);

}  // namespace assets
