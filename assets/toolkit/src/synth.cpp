/*
 * Generates raw sounds and shapes their loudness over time. tone asks a Sweep for the frequency at
 * every sample and lets an Oscillator advance by it. The phase carries over between samples, so a
 * sliding pitch doesn't click. Envelopes multiply a finished sound: Adsr::apply by level, and
 * decay through shape.
 */
#include "assets/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

float Oscillator::next(double frequency, int sampleRate) {
  // The phase counts cycles from 0 up to 1. The value returned belongs to the phase before the
  // step, so a new cycle isn't skipped into.
  const double p = phase_;
  phase_ += frequency / sampleRate;
  const bool wrapped = phase_ >= 1.0;
  phase_ -= std::floor(phase_);
  switch (wave_) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Waveform::Square:
      return p < duty_ ? 1.0f : -1.0f;
    case Waveform::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case Waveform::Triangle:
      // Rises from -1 at phase 0 to 1 at 0.5 and falls back: 0.25 and 0.75 both give 0.
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Waveform::Noise:
      // One random value is held for a whole cycle, so the frequency sets how coarse the noise is.
      // A held_ of 0 also causes a draw.
      if (wrapped || held_ == 0) held_ = rng_.bipolar();
      return held_;
  }
  return 0;
}

double Sweep::at(double t01) const {
  t01 = std::clamp(t01, 0.0, 1.0);
  // Equal ratios in equal times: 100 to 400 passes 200 halfway, where the straight line would give
  // 250. Ratios need both ends above zero, otherwise the straight line is used.
  if (exponential && from > 0 && to > 0) return from * std::pow(to / from, t01);
  return from + (to - from) * t01;
}

float Adsr::level(double t, double held) const {
  auto holding = [this](double u) -> double {
    if (u < attack) return attack > 0 ? u / attack : 1.0;
    u -= attack;
    if (u < decay) return 1.0 - (1.0 - sustain) * (decay > 0 ? u / decay : 1.0);
    return sustain;
  };
  if (t < 0) return 0;
  if (t < held) return static_cast<float>(holding(t));
  // Release starts from the level reached at that moment, which avoids a jump when a note ends
  // during its attack or decay.
  const double start = holding(held);
  if (release <= 0 || t >= held + release) return 0;
  return static_cast<float>(start * (1.0 - (t - held) / release));
}

void Adsr::apply(Sound& s, double held) const {
  const size_t frames = static_cast<size_t>((held + release) * s.sampleRate);
  // Sets the length to held plus release, cutting a longer sound and padding a shorter one with
  // silence.
  s.samples.resize(frames * s.channels, 0.0f);
  for (size_t i = 0; i < frames; ++i) {
    const float g = level(static_cast<double>(i) / s.sampleRate, held);
    for (int c = 0; c < s.channels; ++c) s.samples[i * s.channels + c] *= g;
  }
}

Sound tone(Waveform wave, Sweep frequency, double seconds, int sampleRate, uint64_t seed) {
  Sound s = Sound::silence(seconds, sampleRate);
  Oscillator osc(wave, seed);
  const size_t n = s.frames();
  // Dividing by n - 1 makes the last sample land on the sweep's end. A single sample uses the
  // start and avoids dividing by 0.
  for (size_t i = 0; i < n; ++i) s.samples[i] = osc.next(frequency.at(n > 1 ? static_cast<double>(i) / (n - 1) : 0), sampleRate);
  return s;
}

Sound noise(double seconds, int sampleRate, uint64_t seed) {
  Sound s = Sound::silence(seconds, sampleRate);
  Random rng(seed);
  for (float& v : s.samples) v = rng.bipolar();
  return s;
}

void decay(Sound& s, double seconds) {
  if (seconds <= 0) return;
  // After this many seconds the level is down to 1/e, about 0.37.
  shape(s, [seconds](double t) { return static_cast<float>(std::exp(-t / seconds)); });
}

void shape(Sound& s, const std::function<float(double)>& fn) {
  for (size_t i = 0; i < s.frames(); ++i) {
    const float g = fn(static_cast<double>(i) / s.sampleRate);
    for (int c = 0; c < s.channels; ++c) s.samples[i * s.channels + c] *= g;
  }
}

// Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
double noteFrequency(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

}  // namespace assets
