/*
 * Filters a sound in place, one channel after another, with a cutoff that can sweep over the
 * sound's length. The shared loop asks for a new filter per channel, so no state leaks between
 * channels, then feeds it samples in time order. Coefficients follow the sweep at each sample
 * while the filter's memory carries over.
 */
#include "assets/audio_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {
namespace {

template <typename Step>
void perChannel(Sound& s, Step step) {
  const size_t frames = s.frames();
  for (int c = 0; c < s.channels; ++c) {
    auto process = step();
    for (size_t i = 0; i < frames; ++i) {
      // Five frames give 0, 0.25, 0.5, 0.75 and 1; a single frame gets 0 instead of dividing by
      // zero.
      const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
      float& v = s.samples[i * s.channels + c];
      v = process(v, t);
    }
  }
}

}  // namespace

void LowPass::setCutoff(double cutoff, int sampleRate) {
  // At 44100 Hz, a 1000 Hz cutoff gives x of about 0.867 and a coefficient of about 0.133.
  const double x = std::exp(-2.0 * std::numbers::pi * std::max(cutoff, 1.0) / sampleRate);
  coefficient_ = static_cast<float>(1.0 - x);
}

void HighPass::setCutoff(double cutoff, int sampleRate) {
  coefficient_ = static_cast<float>(1.0 / (1.0 + 2.0 * std::numbers::pi * std::max(cutoff, 1.0) / sampleRate));
}

void ResonantLowPass::set(double cutoff, double resonance, int sampleRate) {
  // The tangent below blows up at half the sample rate, so the cutoff stays under it.
  cutoff = std::clamp(cutoff, 10.0, sampleRate * 0.49);
  const double g = std::tan(std::numbers::pi * cutoff / sampleRate);
  // Resonance 0 gives k = 2; the 0.97 cap leaves 0.06, so damping never reaches zero.
  const double k = 2.0 * (1.0 - std::clamp(resonance, 0.0, 0.97));  // 1 / Q
  const double a1 = 1.0 / (1.0 + g * (g + k));
  a1_ = static_cast<float>(a1);
  a2_ = static_cast<float>(g * a1);
  a3_ = static_cast<float>(g * g * a1);
}

float ResonantLowPass::process(float x) {
  const float v3 = x - s2_;
  const float v1 = a1_ * s1_ + a2_ * v3;
  const float v2 = s2_ + a2_ * s1_ + a3_ * v3;
  // Both states change only after v1 and v2 have been computed from the old ones.
  s1_ = 2 * v1 - s1_;
  s2_ = 2 * v2 - s2_;
  band_ = v1;
  return v2;
}

void lowPass(Sound& s, Sweep cutoff) {
  perChannel(s, [&] {
    return [&s, cutoff, filter = LowPass(cutoff.at(0), s.sampleRate)](float v, double t) mutable {
      filter.setCutoff(cutoff.at(t), s.sampleRate);
      return filter.process(v);
    };
  });
}

void highPass(Sound& s, Sweep cutoff) {
  perChannel(s, [&] {
    return [&s, cutoff, filter = HighPass(cutoff.at(0), s.sampleRate)](float v, double t) mutable {
      filter.setCutoff(cutoff.at(t), s.sampleRate);
      return filter.process(v);
    };
  });
}

void resonantLowPass(Sound& s, Sweep cutoff, double resonance) {
  perChannel(s, [&] {
    return [&s, cutoff, resonance, filter = ResonantLowPass(cutoff.at(0), resonance, s.sampleRate)](
               float v, double t) mutable {
      filter.set(cutoff.at(t), resonance, s.sampleRate);
      return filter.process(v);
    };
  });
}

void bandPass(Sound& s, Sweep centre, double resonance) {
  perChannel(s, [&] {
    return [&s, centre, resonance, filter = ResonantLowPass(centre.at(0), resonance, s.sampleRate)](
               float v, double t) mutable {
      filter.set(centre.at(t), resonance, s.sampleRate);
      // Run for its effect on the filter's state; the low-pass result is dropped.
      filter.process(v);
      return filter.bandPass();
    };
  });
}

}  // namespace assets
