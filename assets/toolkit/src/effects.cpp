/*
 * Synthesizes sound effects at one fixed sample rate by layering tones and filtered noise. Each
 * function builds its layers as separate sounds, shapes them with filters and envelopes, and mixes
 * them into a single result. Normalizing comes last because mixing, filtering, saturating and
 * fading all change the peak. Noise and random variation draw on the caller's seed, with offsets
 * or multiples of it giving the layers different noise.
 */
#include "assets/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "assets/audio_filter.h"
#include "assets/random.h"
#include "assets/synth.h"

namespace assets::effects {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The nearest rate that fits a whole number of times into `seconds`.
double fitted(double rate, double seconds) { return std::max(1.0, std::round(rate * seconds)) / seconds; }

// The sharp onset of a shot or a blast: a short burst of bright noise dying away at once.
void addCrack(Sound& s, double seconds, double cutoffHz, double decaySeconds, float gain, uint64_t seed) {
  Sound crack = noise(seconds, kRate, seed);
  highPass(crack, cutoffHz);
  decay(crack, decaySeconds);
  mixInto(s, crack, 0.0, gain);
}

}  // namespace

Sound engineLoop(const EngineOptions& o) {
  if (o.seconds < 0.2 || o.seconds > 10) throw std::invalid_argument("engine loop must be 0.2..10 s");
  // Every repeating part fits a whole number of times into the loop, and the loop is closed by
  // folding a short tail over the start, so it repeats without a seam.
  const double fold = std::min(0.1, o.seconds / 4);
  // For example, 9.7 firings a second over 2.5 s is 24.25, so 24 are used and the rate becomes
  // 9.6.
  const double firing = fitted(o.firingRate, o.seconds);
  const int perLoop = static_cast<int>(std::lround(firing * o.seconds));
  Sound s = Sound::silence(o.seconds + fold, kRate);
  Random rng(o.seed);

  // Each firing: a short low thump with a breath of noise, a touch uneven like a real engine.
  std::vector<float> strength(static_cast<size_t>(perLoop));
  for (float& v : strength) v = static_cast<float>(rng.uniform(0.7, 1.0));
  // Runs past the loop's end to fill the fold as well. Taking p modulo perLoop gives those extra
  // firings the strength and noise seed of the ones at the start, so the folded tail matches what
  // it is laid over.
  for (int p = 0; p <= static_cast<int>((o.seconds + fold) * firing); ++p) {
    const size_t k = static_cast<size_t>(p % perLoop);
    Sound thump = tone(Waveform::Sine, Sweep{95, 55, true}, 0.05, kRate);
    decay(thump, 0.012);
    Sound breath = noise(0.03, kRate, o.seed * 1000 + k);
    lowPass(breath, 700);
    decay(breath, 0.008);
    mixInto(thump, breath, 0.0, 0.6f);
    mixInto(s, thump, p / firing, strength[k]);
  }
  // Pins the length to loop plus fold, whatever mixing the last thumps left it at; the drone below
  // runs over every frame.
  s.samples.resize(static_cast<size_t>((o.seconds + fold) * kRate));

  // The drone: the firing rate as a low saw, and its half as a sine.
  for (size_t i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // fmod gives the position within a firing, 0 to 1, stretched here to a ramp from -1 to 1.
    const double saw = 2.0 * std::fmod(t * firing, 1.0) - 1.0;
    s.samples[i] += static_cast<float>(0.25 * saw + 0.3 * std::sin(kTwoPi * firing / 2 * t));
  }

  // Track links clanking, dull and quiet under the engine.
  if (o.trackRate > 0) {
    const double links = fitted(o.trackRate, o.seconds);
    const int linksPerLoop = static_cast<int>(std::lround(links * o.seconds));
    Sound tracks = Sound::silence(o.seconds + fold, kRate);
    for (int k = 0; k <= static_cast<int>((o.seconds + fold) * links); ++k) {
      // The modulo again makes links in the fold reuse the noise of those at the loop's start.
      Sound clank = noise(0.04, kRate, o.seed * 2000 + static_cast<uint64_t>(k % linksPerLoop));
      bandPass(clank, Sweep{1400, 900}, 0.6);
      decay(clank, 0.01);
      mixInto(tracks, clank, k / links, 0.35f);
    }
    tracks.samples.resize(s.samples.size());
    mixInto(s, tracks);
  }

  lowPass(s, o.brightness);
  highPass(s, 25);
  saturate(s, 1.5f);
  // Filtering and saturation come before this so the folded tail has had the same treatment as the
  // rest; normalizing follows because folding changes the level.
  makeSeamlessLoop(s, fold);
  normalize(s, o.peak);
  return s;
}

Sound gunshot(const ShotOptions& o) {
  if (o.seconds < 0.1 || o.seconds > 10) throw std::invalid_argument("shot must be 0.1..10 s");
  Sound s = Sound::silence(o.seconds, kRate);
  addCrack(s, 0.03, 1500, 0.006, 0.9f, o.seed);

  const double tail = o.seconds * 0.2;  // decay time of boom and blast
  Sound boom = tone(Waveform::Sine, Sweep{o.boomHz, o.boomHz / 3.5, true}, o.seconds * 0.8, kRate);
  decay(boom, tail);
  mixInto(s, boom, 0.0, 1.0f);

  // The shifted seed keeps the blast's noise from being the same as the crack's.
  Sound blast = noise(o.seconds * 0.9, kRate, o.seed + 1);
  lowPass(blast, Sweep{5000, 250, true});
  // A second identical pass steepens the cutoff.
  lowPass(blast, Sweep{5000, 250, true});
  decay(blast, tail);
  mixInto(s, blast, 0.003, 1.2f);

  if (o.echo > 0) {
    // Copies the blast after its filtering and decay, so the echo is a duller repeat of what was
    // heard. In a 1 s shot it starts at 0.26 s and would run to 1.16 s, past the end.
    Sound echo = blast;
    lowPass(echo, 600);
    mixInto(s, echo, o.seconds * 0.26, static_cast<float>(o.echo));
  }
  // The length is fixed before the fade so that the fade lands on the real end.
  s.samples.resize(static_cast<size_t>(o.seconds * kRate));
  saturate(s, 2.0f);
  fadeOut(s, o.seconds * 0.4);
  normalize(s, 0.95f);
  return s;
}

Sound explosion(const ExplosionOptions& o) {
  if (o.seconds < 0.3 || o.seconds > 20) throw std::invalid_argument("explosion must be 0.3..20 s");
  Sound s = Sound::silence(o.seconds, kRate);
  addCrack(s, 0.05, 800, 0.012, 0.8f, o.seed);

  Sound boom = tone(Waveform::Sine, Sweep{o.boomHz, o.boomHz / 3.2, true}, o.seconds * 0.55, kRate);
  decay(boom, o.seconds * 0.13);
  mixInto(s, boom, 0.0, 1.0f);

  Sound rumble = noise(o.seconds * 0.96, kRate, o.seed + 1);
  lowPass(rumble, Sweep{2500, 150, true});
  lowPass(rumble, Sweep{1500, 120, true});
  const double fall = o.seconds * 0.23;
  // Rises linearly over the first 10 ms while an exponential falls; after `fall` seconds that
  // exponential is down to about 37 percent.
  shape(rumble, [fall](double t) { return static_cast<float>(std::min(1.0, t / 0.01) * std::exp(-t / fall)); });
  mixInto(s, rumble, 0.0, 2.2f);

  // Debris: short bright bursts thinning out over the first half or so.
  Random rng(o.seed + 2);
  const double spread = o.seconds * 0.58;
  for (int k = 0; k < o.debris; ++k) {
    // The power crowds the bursts towards the start: in a 2 s explosion spread is 1.16, and a draw
    // of 0.5 gives 0.05 + 1.16 * 0.287, about 0.38 s, instead of 0.63 s. The draws for time, pitch
    // and level share one generator, so reordering them changes the sound of every seed.
    const double at = 0.05 + spread * std::pow(rng.uniform(), 1.8);
    Sound bit = noise(0.02, kRate, o.seed * 3000 + static_cast<uint64_t>(k));
    bandPass(bit, Sweep{rng.uniform(1500, 5000), 1200}, 0.5);
    decay(bit, 0.004);
    // Later bursts are quieter, on top of a random level for each.
    mixInto(s, bit, at, static_cast<float>(0.5 * std::exp(-at / (spread * 0.45)) * rng.uniform(0.4, 1.0)));
  }
  s.samples.resize(static_cast<size_t>(o.seconds * kRate));
  saturate(s, 2.2f);
  fadeOut(s, o.seconds * 0.23);
  normalize(s, 0.95f);
  return s;
}

Sound pickup(double baseHz, uint64_t seed) {
  Sound s = Sound::silence(0.35, kRate);
  const double notes[] = {baseHz, baseHz * 1.5};  // a fifth up
  for (int i = 0; i < 2; ++i) {
    Sound n = tone(Waveform::Square, notes[i], 0.25, kRate, seed);
    // Adds the octave above: a base of 800 Hz plays 800 with 1600, then 1200 with 2400.
    Sound sine = tone(Waveform::Sine, notes[i] * 2, 0.25, kRate);
    mixInto(n, sine, 0.0, 0.5f);
    lowPass(n, 4000);
    Adsr{0.003, 0.05, 0.4f, 0.15}.apply(n, 0.08);
    mixInto(s, n, i * 0.07, 0.5f);
  }
  s.samples.resize(static_cast<size_t>(0.35 * kRate));
  fadeOut(s, 0.02);
  normalize(s, 0.8f);
  return s;
}

Sound click(uint64_t seed) {
  Sound s = noise(0.03, kRate, seed);
  bandPass(s, Sweep{3000, 2000}, 0.5);
  Sound body = tone(Waveform::Sine, Sweep{900, 500, true}, 0.03, kRate);
  mixInto(s, body, 0.0, 0.6f);
  // Decays noise and body together, after mixing, so both die away at the same rate.
  decay(s, 0.005);
  fadeOut(s, 0.005);
  normalize(s, 0.7f);
  return s;
}

Sound laser(double fromHz, double toHz) {
  Sound s = tone(Waveform::Square, Sweep{fromHz, toHz, true}, 0.3, kRate);
  // Slightly more than half the frequency, so the lower voice beats gently against the square
  // instead of locking an exact octave below.
  Sound sub = tone(Waveform::Saw, Sweep{fromHz * 0.501, toHz * 0.501, true}, 0.3, kRate);
  mixInto(s, sub, 0.0, 0.5f);
  // The cutoff falls along with the pitch: a sweep from 1200 to 200 Hz moves it from 3600 to 400.
  resonantLowPass(s, Sweep{fromHz * 3, toHz * 2, true}, 0.6);
  Adsr{0.002, 0.08, 0.5f, 0.15}.apply(s, 0.15);
  normalize(s, 0.8f);
  return s;
}

Sound whoosh(double seconds, uint64_t seed) {
  if (seconds < 0.05 || seconds > 10) throw std::invalid_argument("whoosh must be 0.05..10 s");
  Sound s = noise(seconds, kRate, seed);
  bandPass(s, Sweep{400, 2500, true}, 0.55);
  // Half a sine wave: silent at both ends and loudest in the middle, so no separate fade is
  // needed.
  shape(s, [seconds](double t) { return static_cast<float>(std::sin(std::numbers::pi * t / seconds)); });
  normalize(s, 0.7f);
  return s;
}

}  // namespace assets::effects
