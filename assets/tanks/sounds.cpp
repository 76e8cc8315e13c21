// The three sound effects: the engine (looped while a tank drives), the cannon and the
// explosion of a destroyed tank.
#include <cmath>
#include <numbers>

#include "assets/audio_filter.h"
#include "assets/generator.h"
#include "assets/random.h"
#include "assets/sound.h"
#include "assets/sound_file.h"
#include "assets/synth.h"

using namespace assets;

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A diesel engine under load: firing pulses, the low drone they make together and the rattle of
// the tracks. Every repeating part fits a whole number of times into the loop, and the loop is
// closed by folding a short tail over the start, so it repeats without a seam.
Sound engine() {
  constexpr double kLoop = 1.2;    // seconds
  constexpr double kFiring = 30;   // pulses a second: 36 in the loop
  constexpr double kTracks = 7.5;  // track links a second: 9 in the loop
  constexpr double kFold = 0.1;
  Sound s = Sound::silence(kLoop + kFold, kRate);
  Random rng(11);

  // Each firing: a short low thump with a little breath of noise, a touch uneven like a real engine.
  const int pulses = static_cast<int>((kLoop + kFold) * kFiring) + 1;
  std::vector<float> strength(static_cast<size_t>(kLoop * kFiring));
  for (float& v : strength) v = static_cast<float>(rng.uniform(0.7, 1.0));
  for (int p = 0; p < pulses; ++p) {
    const double at = p / kFiring;
    const float level = strength[static_cast<size_t>(p) % strength.size()];
    Sound thump = tone(Waveform::Sine, Sweep{95, 55, true}, 0.05, kRate);
    decay(thump, 0.012);
    Sound breath = noise(0.03, kRate, 100 + static_cast<uint64_t>(p % strength.size()));
    lowPass(breath, 700);
    decay(breath, 0.008);
    mixInto(thump, breath, 0.0, 0.6f);
    mixInto(s, thump, at, level);
  }
  s.samples.resize(static_cast<size_t>((kLoop + kFold) * kRate));

  // The drone: the firing rate and its half, as a low saw and a sine.
  for (size_t i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double saw = 2.0 * std::fmod(t * kFiring, 1.0) - 1.0;
    s.samples[i] += static_cast<float>(0.25 * saw + 0.3 * std::sin(kTwoPi * kFiring / 2 * t));
  }

  // Track links clanking, dull and quiet under the engine.
  Sound tracks = Sound::silence(kLoop + kFold, kRate);
  for (int k = 0; k < static_cast<int>((kLoop + kFold) * kTracks) + 1; ++k) {
    Sound clank = noise(0.04, kRate, 300 + static_cast<uint64_t>(k % 9));
    bandPass(clank, Sweep{1400, 900}, 0.6);
    decay(clank, 0.01);
    mixInto(tracks, clank, k / kTracks, 0.35f);
  }
  tracks.samples.resize(s.samples.size());
  mixInto(s, tracks);

  lowPass(s, 900);
  highPass(s, 25);
  saturate(s, 1.5f);
  makeSeamlessLoop(s, kFold);
  normalize(s, 0.8f);
  return s;
}

// The cannon: a crack, a deep boom falling in pitch, a blast of noise closing down and a short
// slap back from the field. Kept under the 0.66 s of a turn at the normal speed: the game drops a
// shot asked for while the last one still plays, so a longer tail would silence the next volley.
Sound cannon() {
  constexpr double kLength = 0.62;
  Sound s = Sound::silence(kLength, kRate);
  Sound crack = noise(0.03, kRate, 21);
  highPass(crack, 1500);
  decay(crack, 0.006);
  mixInto(s, crack, 0.0, 0.9f);

  Sound boom = tone(Waveform::Sine, Sweep{140, 40, true}, 0.5, kRate);
  decay(boom, 0.12);
  mixInto(s, boom, 0.0, 1.0f);

  Sound blast = noise(0.55, kRate, 22);
  lowPass(blast, Sweep{5000, 250, true});
  lowPass(blast, Sweep{5000, 250, true});
  decay(blast, 0.12);
  mixInto(s, blast, 0.003, 1.2f);

  Sound echo = blast;
  lowPass(echo, 600);
  mixInto(s, echo, 0.16, 0.25f);

  s.samples.resize(static_cast<size_t>(kLength * kRate));
  saturate(s, 2.0f);
  fadeOut(s, 0.25);
  normalize(s, 0.95f);
  return s;
}

// The explosion: a heavier boom, a long rumble and crackling debris.
Sound explosion() {
  Sound s = Sound::silence(2.6, kRate);
  Sound crack = noise(0.05, kRate, 31);
  highPass(crack, 800);
  decay(crack, 0.012);
  mixInto(s, crack, 0.0, 0.8f);

  Sound boom = tone(Waveform::Sine, Sweep{90, 28, true}, 1.4, kRate);
  decay(boom, 0.35);
  mixInto(s, boom, 0.0, 1.0f);

  Sound rumble = noise(2.5, kRate, 32);
  lowPass(rumble, Sweep{2500, 150, true});
  lowPass(rumble, Sweep{1500, 120, true});
  shape(rumble, [](double t) { return static_cast<float>(std::min(1.0, t / 0.01) * std::exp(-t / 0.6)); });
  mixInto(s, rumble, 0.0, 2.2f);

  // Debris: short bright bursts thinning out over the first second and a half.
  Random rng(33);
  for (int k = 0; k < 70; ++k) {
    const double at = 0.05 + 1.5 * std::pow(rng.uniform(), 1.8);
    Sound bit = noise(0.02, kRate, 400 + static_cast<uint64_t>(k));
    bandPass(bit, Sweep{rng.uniform(1500, 5000), 1200}, 0.5);
    decay(bit, 0.004);
    mixInto(s, bit, at, static_cast<float>(0.5 * std::exp(-at / 0.7) * rng.uniform(0.4, 1.0)));
  }

  saturate(s, 2.2f);
  fadeOut(s, 0.6);
  normalize(s, 0.95f);
  return s;
}

}  // namespace

ASSET_GENERATOR(sounds) {
  writeWav(outDir / "sound/1.wav", engine());
  writeWav(outDir / "sound/2.wav", cannon());
  writeWav(outDir / "sound/3.wav", explosion());
}
