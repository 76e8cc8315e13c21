#include "assets/instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/audio_filter.h"
#include "assets/random.h"

namespace assets::instruments {
namespace {

constexpr int kRate = 44100;
constexpr int kC4 = 49;  // XM note number of C-4
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One band-limited cycle value at phase p (0..1) with harmonics up to maxHarmonic.
double bandLimited(Waveform wave, double p, int maxHarmonic) {
  double v = 0;
  for (int k = 1; k <= maxHarmonic; ++k) {
    switch (wave) {
      case Waveform::Saw:
        v += std::sin(kTwoPi * k * p) / k;
        break;
      case Waveform::Square:
        if (k % 2) v += std::sin(kTwoPi * k * p) / k;
        break;
      case Waveform::Triangle:
        if (k % 2) v += ((k / 2) % 2 ? -1.0 : 1.0) * std::sin(kTwoPi * k * p) / (static_cast<double>(k) * k);
        break;
      case Waveform::Sine:
      case Waveform::Noise:
        return std::sin(kTwoPi * p);
    }
  }
  return v;
}

std::vector<int16_t> toPcm16(const Sound& s, float target = 0.95f) {
  float p = 0;
  for (float v : s.samples) p = std::max(p, std::abs(v));
  const float gain = p > 1e-9f ? target / p : 0.0f;
  std::vector<int16_t> out(s.samples.size());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(s.samples[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return out;
}

xm::Envelope holdAndRelease(double attackSeconds, float sustain, double releaseSeconds) {
  // Envelope ticks run at 50 per second at 125 BPM, the usual song speed.
  const auto ticks = [](double seconds) { return static_cast<uint16_t>(std::clamp(seconds * 50.0, 1.0, 400.0)); };
  const uint16_t a = ticks(attackSeconds);
  const uint16_t s = static_cast<uint16_t>(std::lround(64 * sustain));
  xm::Envelope e;
  e.points = {{0, static_cast<uint16_t>(attackSeconds < 0.01 ? 64 : 0)}, {a, 64}, {static_cast<uint16_t>(a + 8), s},
              {static_cast<uint16_t>(a + 8 + ticks(releaseSeconds)), 0}};
  e.sustainPoint = 2;
  return e;
}

// A looped instrument: `attackCycles` cycles played once, then `loopCycles` repeated. The cycle
// is `period` samples long at 44.1 kHz, so the loop holds whole cycles.
xm::Instrument looped(const std::string& name, const Sound& s, int period, int attackCycles, int loopCycles,
                      xm::Envelope envelope, uint16_t fadeout, double toneHz = 0) {
  xm::Sample sample;
  sample.name = name;
  sample.data = toPcm16(s, 0.9f);
  sample.loop = xm::Loop::Forward;
  sample.loopStart = static_cast<uint32_t>(period * attackCycles);
  sample.loopLength = static_cast<uint32_t>(period * loopCycles);
  xm::tuneSample(sample, kRate, toneHz > 0 ? toneHz : static_cast<double>(kRate) / period, kC4);
  xm::Instrument ins;
  ins.name = name;
  ins.samples.push_back(std::move(sample));
  ins.volumeEnvelope = std::move(envelope);
  ins.fadeout = fadeout;
  return ins;
}

xm::Instrument oneShot(const std::string& name, const Sound& s) {
  xm::Sample sample;
  sample.name = name;
  sample.data = toPcm16(s, 0.95f);
  // C-4 plays the sound at the rate it was made.
  xm::tuneSample(sample, s.sampleRate, noteFrequency(60), kC4);
  xm::Instrument ins;
  ins.name = name;
  ins.samples.push_back(std::move(sample));
  return ins;
}

}  // namespace

xm::Instrument bass(const BassOptions& o) {
  constexpr int kPeriod = 512;  // 86 Hz: low notes keep their harmonics
  constexpr int kAttack = 24, kLoop = 4;
  Sound s = Sound::silence(static_cast<double>(kPeriod * (kAttack + kLoop)) / kRate, kRate);
  const int harmonics = 40;
  for (size_t i = 0; i < s.frames(); ++i) {
    const double p = static_cast<double>(i % kPeriod) / kPeriod;
    s.samples[i] = static_cast<float>(0.75 * bandLimited(o.wave, p, harmonics) + 0.5 * std::sin(kTwoPi * p));
  }
  // The filter opens on the attack and settles before the loop, so the loop is steady.
  const double settled = 250 + 1200 * std::clamp(o.brightness, 0.0, 1.0);
  const double open = settled + 3000 * std::clamp(o.pluck, 0.0, 1.0);
  const double attackSeconds = static_cast<double>(kPeriod * kAttack) / kRate;
  ResonantLowPass filter(open, 0.35, kRate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double cutoff = settled + (open - settled) * std::exp(-t / (attackSeconds * 0.25));
    filter.set(cutoff, 0.35, kRate);
    s.samples[i] = filter.process(s.samples[i]);
  }
  return looped("bass", s, kPeriod, kAttack, kLoop, holdAndRelease(0.0, 0.85f, 0.15), 2048);
}

xm::Instrument lead(const LeadOptions& o) {
  constexpr int kPeriod = 256;  // 172 Hz
  constexpr int kAttack = 16, kLoop = 2;
  const int harmonics = 6 + static_cast<int>(18 * std::clamp(o.brightness, 0.0, 1.0));
  Sound s = Sound::silence(static_cast<double>(kPeriod * (kAttack + kLoop)) / kRate, kRate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const double p = static_cast<double>(i % kPeriod) / kPeriod;
    // A touch of the octave thickens the tone.
    s.samples[i] = static_cast<float>(bandLimited(o.wave, p, harmonics) + 0.25 * bandLimited(o.wave, 2 * p, harmonics / 2));
  }
  // A brighter first few cycles give the note a bite.
  const double attackSeconds = static_cast<double>(kPeriod * kAttack) / kRate;
  LowPass soften(2500 + 4000 * o.brightness, kRate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float dry = s.samples[i];
    const float wet = soften.process(dry);
    const float mixAmount = static_cast<float>(std::min(1.0, t / attackSeconds));
    s.samples[i] = dry + (wet - dry) * mixAmount;
  }
  // By the loop the filter has long settled, so every looped cycle is the same.
  xm::Instrument ins = looped("lead", s, kPeriod, kAttack, kLoop, holdAndRelease(0.01, 0.7f, o.release), 1024);
  if (o.vibratoDepth > 0) {
    ins.vibratoType = 0;
    ins.vibratoSweep = 40;
    ins.vibratoDepth = static_cast<uint8_t>(std::clamp(o.vibratoDepth, 0, 15));
    ins.vibratoRate = 10;
  }
  return ins;
}

xm::Instrument pad(const PadOptions& o) {
  // Three voices whose cycle counts differ by a little over the loop: they drift against each
  // other (the chorus) and meet again exactly at the loop's end.
  constexpr int kPeriod = 256;
  const double ratio = std::pow(2.0, o.detuneCents / 1200.0) - 1.0;
  const int cycles = std::clamp(static_cast<int>(std::lround(1.0 / std::max(ratio, 1e-3))), 16, 200);
  const int length = kPeriod * cycles;
  const int harmonics = 4 + static_cast<int>(20 * std::clamp(o.brightness, 0.0, 1.0));
  Sound s = Sound::silence(static_cast<double>(length) / kRate, kRate);
  const int voices[3] = {cycles, cycles + 1, cycles - 1};
  for (int i = 0; i < length; ++i) {
    double v = 0;
    for (int voice : voices) v += bandLimited(o.wave, std::fmod(static_cast<double>(i) * voice / length, 1.0), harmonics);
    s.samples[static_cast<size_t>(i)] = static_cast<float>(v / 3.0);
  }
  return looped("pad", s, length, 0, 1, holdAndRelease(o.attack, 0.9f, o.release), 512,
                static_cast<double>(kRate) / kPeriod);
}

xm::Instrument pluck(uint64_t seed, double decaySeconds) {
  // A delay line of `period` samples fed by its own averaged output: the averaging dulls the
  // tone cycle by cycle as a string does. The averaging delays half a sample more.
  constexpr int kPeriod = 200;  // about 220 Hz
  const size_t length = static_cast<size_t>(kRate * std::max(0.2, decaySeconds * 1.5));
  Sound s = Sound::silence(static_cast<double>(length) / kRate, kRate);
  Random rng(seed);
  for (int i = 0; i < kPeriod; ++i) s.samples[i] = rng.bipolar();
  const double loss = std::exp(-1.0 / (decaySeconds * kRate));
  for (size_t i = kPeriod; i < s.samples.size(); ++i)
    s.samples[i] = static_cast<float>(0.5 * (s.samples[i - kPeriod] + s.samples[i - kPeriod - (i > kPeriod ? 1 : 0)]) * loss);
  highPass(s, 40);
  fadeOut(s, 0.05);
  xm::Instrument ins = oneShot("pluck", s);
  xm::tuneSample(ins.samples[0], kRate, kRate / (kPeriod + 0.5), kC4);
  return ins;
}

xm::Instrument bell(double ringSeconds) {
  constexpr double kTone = 440.0;
  const double seconds = std::max(0.3, ringSeconds * 1.5);
  Sound s = Sound::silence(seconds, kRate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The modulator at 3.5 times the carrier gives the bell's inharmonic partials; its depth
    // falls faster than the ring, so the strike is brighter than the tail.
    const double index = 2.5 * std::exp(-t / (ringSeconds * 0.25));
    const double modulator = index * std::sin(kTwoPi * kTone * 3.5 * t);
    s.samples[i] = static_cast<float>(std::sin(kTwoPi * kTone * t + modulator) * std::exp(-t / ringSeconds * 1.5));
  }
  fadeIn(s, 0.002);
  fadeOut(s, 0.1);
  xm::Instrument ins = oneShot("bell", s);
  xm::tuneSample(ins.samples[0], kRate, kTone, kC4 + 9);  // recorded as A-4
  return ins;
}

xm::Instrument organ() {
  constexpr int kPeriod = 256;
  constexpr int kAttack = 4, kLoop = 2;
  // Drawbars: the fundamental, octave, twelfth, fifteenth, seventeenth and nineteenth.
  const double bars[][2] = {{1, 1.0}, {2, 0.7}, {3, 0.45}, {4, 0.35}, {5, 0.15}, {6, 0.2}, {8, 0.12}};
  Sound s = Sound::silence(static_cast<double>(kPeriod * (kAttack + kLoop)) / kRate, kRate);
  for (size_t i = 0; i < s.frames(); ++i) {
    const double p = static_cast<double>(i % kPeriod) / kPeriod;
    double v = 0;
    for (const auto& bar : bars) v += bar[1] * std::sin(kTwoPi * bar[0] * p);
    s.samples[i] = static_cast<float>(v);
  }
  xm::Instrument ins = looped("organ", s, kPeriod, kAttack, kLoop, holdAndRelease(0.01, 1.0f, 0.08), 4096);
  ins.vibratoSweep = 0;
  ins.vibratoDepth = 2;
  ins.vibratoRate = 14;
  return ins;
}

xm::Instrument kick(uint64_t seed) {
  Sound body = tone(Waveform::Sine, Sweep{160, 42, true}, 0.45, kRate, seed);
  shape(body, [](double t) { return static_cast<float>(std::exp(-t / 0.16)); });
  Sound click = noise(0.012, kRate, seed);
  lowPass(click, 3000);
  fadeOut(click, 0.012);
  mixInto(body, click, 0.0, 0.35f);
  saturate(body, 1.6f);
  fadeOut(body, 0.03);
  return oneShot("kick", body);
}

xm::Instrument snare(uint64_t seed) {
  Sound rattle = noise(0.28, kRate, seed);
  bandPass(rattle, Sweep{4000, 2500}, 0.3);
  highPass(rattle, 400);
  decay(rattle, 0.07);
  Sound body = tone(Waveform::Triangle, Sweep{240, 160, true}, 0.15, kRate);
  decay(body, 0.04);
  mixInto(rattle, body, 0.0, 0.9f);
  fadeOut(rattle, 0.04);
  return oneShot("snare", rattle);
}

xm::Instrument hat(uint64_t seed, bool open) {
  const double length = open ? 0.4 : 0.07;
  Sound s = noise(length, kRate, seed);
  highPass(s, 7000);
  highPass(s, 7000);
  decay(s, open ? 0.12 : 0.018);
  fadeOut(s, 0.01);
  return oneShot(open ? "open hat" : "hat", s);
}

xm::Instrument crash(uint64_t seed) {
  Sound s = noise(1.6, kRate, seed);
  highPass(s, 3500);
  bandPass(s, Sweep{7000, 5000}, 0.2);
  Sound air = noise(1.6, kRate, seed + 7);
  highPass(air, 9000);
  mixInto(s, air, 0.0, 0.6f);
  decay(s, 0.5);
  fadeOut(s, 0.2);
  return oneShot("crash", s);
}

xm::Instrument tom(uint64_t seed) {
  Sound body = tone(Waveform::Sine, Sweep{140, 90, true}, 0.4, kRate, seed);
  decay(body, 0.12);
  Sound hit = noise(0.03, kRate, seed);
  lowPass(hit, 2000);
  decay(hit, 0.008);
  mixInto(body, hit, 0.0, 0.3f);
  fadeOut(body, 0.05);
  return oneShot("tom", body);
}

xm::Instrument fromSound(const std::string& name, const Sound& sound) {
  Sound mono = sound;
  if (sound.channels == 2) {
    mono.channels = 1;
    mono.samples.resize(sound.frames());
    for (size_t i = 0; i < mono.samples.size(); ++i)
      mono.samples[i] = 0.5f * (sound.samples[2 * i] + sound.samples[2 * i + 1]);
  }
  return oneShot(name, mono);
}

}  // namespace assets::instruments
