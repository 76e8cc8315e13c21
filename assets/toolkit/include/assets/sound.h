// A sound as float samples in [-1, 1] (interleaved when stereo), and the edits a mix needs.
#pragma once
#include <cstddef>
#include <vector>

namespace assets {

struct Sound {
  int sampleRate = 44100;
  int channels = 1;  // 1 or 2
  std::vector<float> samples;

  static Sound silence(double seconds, int sampleRate = 44100, int channels = 1);
  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// Adds src into dst starting at `atSeconds`, growing dst as needed. Rates must match; a mono
// source mixed into stereo is panned (-1 left .. 1 right).
void mixInto(Sound& dst, const Sound& src, double atSeconds = 0.0, float gain = 1.0f, float pan = 0.0f);
// Appends src after dst.
void append(Sound& dst, const Sound& src);
void applyGain(Sound& s, float gain);
// Scales so that the loudest sample is `target` (nothing for silence).
void normalize(Sound& s, float target = 0.9f);
float peak(const Sound& s);
float rms(const Sound& s);
void fadeIn(Sound& s, double seconds);
void fadeOut(Sound& s, double seconds);
// Clips softly (tanh) to add weight without harsh clipping.
void saturate(Sound& s, float drive);
// Folds the last `crossfadeSeconds` over the start so the sound loops without a click; the sound
// gets that much shorter.
void makeSeamlessLoop(Sound& s, double crossfadeSeconds);
// Mono to stereo with equal-power panning, or stereo returned as it is.
Sound toStereo(const Sound& s, float pan = 0.0f);
// Stereo folded to mono (the mean of the channels), or mono returned as it is.
Sound toMono(const Sound& s);
// At another sample rate (cubic interpolation; low-passed first when the rate drops), e.g. to
// mix 22 050 Hz speech with 44 100 Hz effects.
Sound resample(const Sound& s, int sampleRate);

}  // namespace assets
