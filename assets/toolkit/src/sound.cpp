/*
 * Edits sounds held as interleaved float samples, where frame i of channel c sits at i * channels
 * + c. mixInto does the adding for append and toStereo, and it is where rates and channel counts
 * are checked. normalize is built on peak and applyGain. Most functions change the sound in place,
 * while toStereo, toMono and resample return a new one.
 */
#include "assets/sound.h"

#include "assets/audio_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace assets {
namespace {
// Equal-power panning: pan -1..1 becomes an angle of 0 to a quarter turn, and the squares of the
// two gains add up to 2. The centre gives 1 on both sides, hard left gives about 1.414 and 0.
void panGains(float pan, float& left, float& right) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(std::numbers::pi) / 4.0f;
  left = std::cos(angle) * std::numbers::sqrt2_v<float>;
  right = std::sin(angle) * std::numbers::sqrt2_v<float>;
}
}  // namespace

Sound Sound::silence(double seconds, int sampleRate, int channels) {
  Sound s;
  s.sampleRate = sampleRate;
  s.channels = channels;
  // The cast cuts to whole frames before the channels are multiplied in, so the last frame is
  // never left incomplete.
  s.samples.assign(static_cast<size_t>(std::max(0.0, seconds) * sampleRate) * channels, 0.0f);
  return s;
}

void mixInto(Sound& dst, const Sound& src, double atSeconds, float gain, float pan) {
  if (src.samples.empty()) return;
  // An empty destination takes over the source's rate. Its channel count stays as it is and is
  // still checked below.
  if (dst.samples.empty() && dst.sampleRate != src.sampleRate) dst.sampleRate = src.sampleRate;
  if (src.sampleRate != dst.sampleRate) throw std::invalid_argument("mixing sounds of different rates");
  if (src.channels > dst.channels) throw std::invalid_argument("mixing stereo into mono");
  const size_t start = static_cast<size_t>(std::max(0.0, atSeconds) * dst.sampleRate);
  const size_t needed = (start + src.frames()) * dst.channels;
  // The destination grows when needed and is never shortened, so mixing into its middle leaves the
  // length alone.
  if (dst.samples.size() < needed) dst.samples.resize(needed, 0.0f);
  // With equal channel counts samples add one to one, and pan has no effect.
  if (src.channels == dst.channels) {
    float* out = dst.samples.data() + start * dst.channels;
    for (size_t i = 0; i < src.samples.size(); ++i) out[i] += src.samples[i] * gain;
    return;
  }
  float left, right;
  panGains(pan, left, right);
  // One source sample feeds two destination samples here, so this path works for mono into stereo.
  for (size_t i = 0; i < src.frames(); ++i) {
    dst.samples[(start + i) * 2] += src.samples[i] * gain * left;
    dst.samples[(start + i) * 2 + 1] += src.samples[i] * gain * right;
  }
}

void append(Sound& dst, const Sound& src) { mixInto(dst, src, dst.seconds()); }

void applyGain(Sound& s, float gain) {
  for (float& v : s.samples) v *= gain;
}

float peak(const Sound& s) {
  float p = 0;
  for (float v : s.samples) p = std::max(p, std::abs(v));
  return p;
}

float rms(const Sound& s) {
  if (s.samples.empty()) return 0;
  double sum = 0;
  for (float v : s.samples) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.samples.size())));
}

void normalize(Sound& s, float target) {
  const float p = peak(s);
  // Near silence is left alone, since dividing by a tiny peak would blow noise up to full level. A
  // peak of 0.5 with target 0.9 gives a gain of 1.8.
  if (p > 1e-9f) applyGain(s, target / p);
}

void fadeIn(Sound& s, double seconds) {
  // A fade longer than the sound shrinks to the whole sound. If n is 0 the loop doesn't run, so
  // nothing is divided by it.
  const size_t n = std::min(s.frames(), static_cast<size_t>(seconds * s.sampleRate));
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < s.channels; ++c) s.samples[i * s.channels + c] *= static_cast<float>(i) / n;
}

void fadeOut(Sound& s, double seconds) {
  const size_t frames = s.frames();
  const size_t n = std::min(frames, static_cast<size_t>(seconds * s.sampleRate));
  // Counts back from the end, so the very last frame is multiplied by 0.
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < s.channels; ++c) s.samples[(frames - 1 - i) * s.channels + c] *= static_cast<float>(i) / n;
}

void saturate(Sound& s, float drive) {
  if (drive <= 0) return;
  // Dividing by tanh(drive) keeps full scale at full scale while quiet samples rise: with drive 2
  // an input of 0.1 comes out near 0.205.
  const float norm = 1.0f / std::tanh(drive);
  for (float& v : s.samples) v = std::tanh(v * drive) * norm;
}

void makeSeamlessLoop(Sound& s, double crossfadeSeconds) {
  const size_t frames = s.frames();
  // Half the frames at most, so the tail that is read never overlaps the head being rewritten.
  const size_t n = std::min(frames / 2, static_cast<size_t>(crossfadeSeconds * s.sampleRate));
  if (n == 0) return;
  const size_t keep = frames - n;
  // The tail fades out over the head as it fades in: sample keep-1 runs on into sample 0. A
  // straight crossfade keeps the level of ends that are alike, as loops' ends mostly are.
  for (size_t i = 0; i < n; ++i) {
    const float in = static_cast<float>(i) / n;
    for (int c = 0; c < s.channels; ++c) {
      float& head = s.samples[i * s.channels + c];
      head = head * in + s.samples[(keep + i) * s.channels + c] * (1.0f - in);
    }
  }
  // The blended tail is cut off, which shortens the sound by n: 1000 frames with a crossfade of
  // 100 leave 900, and frame 0 now starts as old frame 900 did.
  s.samples.resize(keep * s.channels);
}

Sound toStereo(const Sound& s, float pan) {
  if (s.channels == 2) return s;
  Sound out;
  out.sampleRate = s.sampleRate;
  out.channels = 2;
  mixInto(out, s, 0.0, 1.0f, pan);
  return out;
}

Sound toMono(const Sound& s) {
  if (s.channels == 1) return s;
  Sound out;
  out.sampleRate = s.sampleRate;
  out.samples.resize(s.frames());
  for (size_t i = 0; i < out.samples.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < s.channels; ++c) sum += s.samples[i * s.channels + c];
    out.samples[i] = sum / static_cast<float>(s.channels);
  }
  return out;
}

Sound resample(const Sound& s, int sampleRate) {
  if (sampleRate < 1000 || sampleRate > 384000) throw std::invalid_argument("sample rate out of range");
  // Without samples just the rate changes. This also guarantees input for the inFrames - 1 below.
  if (sampleRate == s.sampleRate || s.samples.empty()) {
    Sound out = s;
    out.sampleRate = sampleRate;
    return out;
  }
  Sound source = s;
  if (sampleRate < s.sampleRate) {
    // Keep what the new rate cannot hold from folding back as noise.
    // Two Butterworth-like stages, 24 dB per octave.
    const double cutoff = sampleRate * 0.42;
    // From and to are the same, so the filter stays put. For a new rate of 22050 the cutoff is
    // 9261 Hz, below the 11025 Hz that rate can hold.
    resonantLowPass(source, Sweep{cutoff, cutoff}, 0.29);
    resonantLowPass(source, Sweep{cutoff, cutoff}, 0.29);
  }
  const size_t inFrames = source.frames();
  const double step = static_cast<double>(s.sampleRate) / sampleRate;
  // The last position must not pass the last input frame: 10 frames at step 2 give floor(4.5) + 1
  // = 5 frames, read at 0, 2, 4, 6 and 8.
  const size_t outFrames = static_cast<size_t>(std::floor((inFrames - 1) / step)) + 1;
  Sound out;
  out.sampleRate = sampleRate;
  out.channels = s.channels;
  out.samples.resize(outFrames * s.channels);
  auto at = [&](long i, int c) {
    // The curve needs one sample before and two after the position, so the edge samples are
    // repeated beyond both ends.
    i = std::clamp<long>(i, 0, static_cast<long>(inFrames) - 1);
    return source.samples[static_cast<size_t>(i) * s.channels + c];
  };
  for (size_t f = 0; f < outFrames; ++f) {
    const double pos = f * step;
    const long i = static_cast<long>(pos);
    const float t = static_cast<float>(pos - i);
    for (int c = 0; c < s.channels; ++c) {
      // Catmull-Rom through the four samples around the position.
      const float p0 = at(i - 1, c), p1 = at(i, c), p2 = at(i + 1, c), p3 = at(i + 2, c);
      out.samples[f * s.channels + c] =
          p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    }
  }
  return out;
}

}  // namespace assets
