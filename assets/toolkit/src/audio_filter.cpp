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
      const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
      float& v = s.samples[i * s.channels + c];
      v = process(v, t);
    }
  }
}

}  // namespace

void LowPass::setCutoff(double cutoff, int sampleRate) {
  const double x = std::exp(-2.0 * std::numbers::pi * std::max(cutoff, 1.0) / sampleRate);
  coefficient_ = static_cast<float>(1.0 - x);
}

void HighPass::setCutoff(double cutoff, int sampleRate) {
  coefficient_ = static_cast<float>(1.0 / (1.0 + 2.0 * std::numbers::pi * std::max(cutoff, 1.0) / sampleRate));
}

void ResonantLowPass::set(double cutoff, double resonance, int sampleRate) {
  // Kept below a sixth of the rate, where this form stays stable.
  cutoff = std::clamp(cutoff, 10.0, sampleRate / 6.0);
  f_ = static_cast<float>(2.0 * std::sin(std::numbers::pi * cutoff / sampleRate));
  damping_ = static_cast<float>(2.0 * (1.0 - std::clamp(resonance, 0.0, 0.97)));
}

float ResonantLowPass::process(float x) {
  low_ += f_ * band_;
  const float high = x - low_ - damping_ * band_;
  band_ += f_ * high;
  return low_;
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
      filter.process(v);
      return filter.bandPass();
    };
  });
}

}  // namespace assets
