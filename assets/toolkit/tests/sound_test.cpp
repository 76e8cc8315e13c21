/*
 * Checks sound generation and processing by measuring the results instead of comparing them with
 * stored audio. Pitch is measured by counting zero crossings, loudness by RMS and peak, and timing
 * by length in seconds. The tests go from oscillators and envelopes through filters, mixing,
 * looping and resampling to synthesised speech. Most bounds leave room for edge effects, so a
 * failure points to a real change in the sound.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "assets/audio_filter.h"
#include "assets/sound.h"
#include "assets/speech.h"
#include "assets/synth.h"

using namespace assets;

namespace {

// Counts steps from below zero to zero or above, about one per cycle, so a one-second tone gives
// its frequency. Neighbouring samples must belong to the same channel, so the sound has to be
// mono.
int risingZeroCrossings(const Sound& s) {
  int n = 0;
  for (size_t i = 1; i < s.samples.size(); ++i) n += s.samples[i - 1] < 0 && s.samples[i] >= 0;
  return n;
}

}  // namespace

TEST(Oscillator, EveryWaveformHasItsPitchAndRange) {
  for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
    const Sound s = tone(w, 441.0, 1.0);
    // At 44.1 kHz a 441 Hz cycle is exactly 100 samples. The tolerance of 2 covers the cycles cut
    // at either end.
    EXPECT_NEAR(risingZeroCrossings(s), 441, 2) << static_cast<int>(w);
    EXPECT_LE(peak(s), 1.0f);
    EXPECT_GT(peak(s), 0.95f);
  }
  // Noise has no pitch to count, so only its loudness and range are checked.
  const Sound n = tone(Waveform::Noise, 2000.0, 1.0);
  EXPECT_GT(rms(n), 0.3f);
  EXPECT_LE(peak(n), 1.0f);
}

TEST(Oscillator, SweepChangesPitchOverTime) {
  const Sound s = tone(Waveform::Sine, Sweep{200, 800, true}, 1.0);
  Sound first = s, last = s;
  first.samples.resize(s.samples.size() / 4);
  last.samples.erase(last.samples.begin(), last.samples.begin() + static_cast<long>(3 * s.samples.size() / 4));
  // With equal ratios in equal times, 200 to 800 Hz gives about 60 cycles in the first quarter
  // second and 169 in the last. That is a factor of 2.8 against the 2.5 asked for.
  EXPECT_GT(risingZeroCrossings(last), 5 * risingZeroCrossings(first) / 2);
  // The flag selects a geometric sweep, whose midpoint is sqrt(100 * 400) = 200. Without it the
  // midpoint is the plain mean, 250.
  EXPECT_DOUBLE_EQ((Sweep{100, 400, true}).at(0.5), 200.0);
  EXPECT_DOUBLE_EQ((Sweep{100, 400, false}).at(0.5), 250.0);
}

TEST(Envelope, AdsrLevelsAtEachStage) {
  // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s. The second argument of level() is
  // when the note is let go: at 1.1 s, half the release has passed and 0.5 has fallen to 0.25. Let
  // go at 0.05 s, the level is 0.5, and a quarter of the release later it is 0.375.
  const Adsr env{0.1, 0.1, 0.5f, 0.2};
  EXPECT_FLOAT_EQ(env.level(0.0, 1.0), 0.0f);
  EXPECT_NEAR(env.level(0.05, 1.0), 0.5f, 1e-6);
  EXPECT_NEAR(env.level(0.1, 1.0), 1.0f, 1e-6);
  EXPECT_NEAR(env.level(0.15, 1.0), 0.75f, 1e-6);
  EXPECT_NEAR(env.level(0.5, 1.0), 0.5f, 1e-6);
  EXPECT_NEAR(env.level(1.1, 1.0), 0.25f, 1e-6);
  EXPECT_FLOAT_EQ(env.level(1.3, 1.0), 0.0f);
  // Released during the attack: the release starts from where the level was.
  EXPECT_NEAR(env.level(0.1, 0.05), 0.375f, 1e-6);

  Sound s = tone(Waveform::Square, 100.0, 3.0);
  env.apply(s, 1.0);
  // apply() also cuts the sound where the release ends: 1.0 s held plus 0.2 s, out of 3 s.
  EXPECT_NEAR(s.seconds(), 1.2, 1e-3);
}

TEST(Filters, PassAndStopWhereTheyShould) {
  // Returns the filter's gain at one frequency: the RMS after filtering over that of a full-scale
  // sine, so 1 means passed unchanged.
  auto after = [](double hz, auto filter) {
    Sound s = tone(Waveform::Sine, hz, 1.0);
    filter(s);
    s.samples.erase(s.samples.begin(), s.samples.begin() + 4410);  // past the settling
    return rms(s) / std::sqrt(0.5f);
  };
  const auto low = [](Sound& s) { lowPass(s, 500); };
  const auto high = [](Sound& s) { highPass(s, 2000); };
  // Equal ends make the sweep a fixed cutoff of 1000 Hz.
  const auto resonant = [](Sound& s) { resonantLowPass(s, Sweep{1000, 1000}, 0.8); };
  EXPECT_GT(after(100, low), 0.9f);
  EXPECT_LT(after(8000, low), 0.1f);
  EXPECT_LT(after(100, high), 0.1f);
  EXPECT_GT(after(10000, high), 0.8f);
  EXPECT_GT(after(1000, resonant), 1.5f);  // the resonance lifts the cutoff
  EXPECT_LT(after(8000, resonant), 0.05f);
}

TEST(Mixing, MixAppendGainNormalise) {
  Sound a = tone(Waveform::Sine, 100.0, 0.5);
  const Sound b = tone(Waveform::Sine, 100.0, 0.5);
  // Starts b at 0.25 s at half gain. It runs past the end of a, which has to grow to 0.75 s.
  mixInto(a, b, 0.25, 0.5f);
  EXPECT_NEAR(a.seconds(), 0.75, 1e-3);
  normalize(a, 0.5f);
  EXPECT_NEAR(peak(a), 0.5f, 1e-6);
  append(a, b);
  EXPECT_NEAR(a.seconds(), 1.25, 1e-3);

  const Sound stereo = toStereo(b, -1.0f);
  EXPECT_EQ(stereo.channels, 2);
  // Samples are interleaved, so frame 100 sits at 200 (left) and 201 (right). The factor of
  // sqrt(2) gives one channel the power of two at the original level.
  EXPECT_NEAR(stereo.samples[200], b.samples[100] * std::sqrt(2.0f), 1e-5);  // all left
  EXPECT_NEAR(stereo.samples[201], 0.0f, 1e-5);

  Sound mono = Sound::silence(1.0);
  EXPECT_THROW(mixInto(mono, stereo), std::invalid_argument);
  Sound other = Sound::silence(0.1, 22050);
  other.samples[0] = 1;
  EXPECT_THROW(mixInto(mono, other), std::invalid_argument);
  Sound silent = Sound::silence(0.1);
  // Silence has a peak of 0, so there is no gain that reaches the target; it must stay silent.
  normalize(silent);
  EXPECT_EQ(peak(silent), 0.0f);
}

TEST(Mixing, SeamlessLoopJoinsEndToStart) {
  // A tone whose length is not a whole number of cycles clicks at the loop point until folded.
  Sound s = tone(Waveform::Sine, 110.0, 1.013);
  // 110 Hz for 1.013 s is 111.43 cycles, so the tone stops part way through a cycle, well away
  // from its starting value.
  const float jumpBefore = std::abs(s.samples.front() - s.samples.back());
  makeSeamlessLoop(s, 0.05);
  const float jumpAfter = std::abs(s.samples.front() - s.samples.back());
  const float step = static_cast<float>(2 * M_PI * 110.0 / 44100);  // largest step inside the tone
  EXPECT_GT(jumpBefore, 0.2f);
  EXPECT_LT(jumpAfter, 2 * step);
  // The fold uses up its own 0.05 s: 1.013 becomes 0.963.
  EXPECT_NEAR(s.seconds(), 0.963, 1e-3);
}

TEST(Mixing, ResampleKeepsPitchAndLength) {
  for (int rate : {22050, 48000, 11025}) {
    const Sound s = tone(Waveform::Sine, 441.0, 1.0);
    const Sound r = resample(s, rate);
    EXPECT_EQ(r.sampleRate, rate);
    // Allows two samples of rounding at the new rate.
    EXPECT_NEAR(r.seconds(), 1.0, 2.0 / rate) << rate;
    EXPECT_NEAR(risingZeroCrossings(r), 441, 2) << rate;
    EXPECT_NEAR(rms(r), rms(s), 0.02) << rate;
  }
  // What the lower rate cannot hold is filtered away, not folded down.
  const Sound high = resample(tone(Waveform::Sine, 9000.0, 0.5), 11025);
  // At 11025 Hz nothing above 5512.5 Hz can be held. Unfiltered, the 9000 Hz tone would come back
  // as a loud one at 2025 Hz.
  EXPECT_LT(rms(high), 0.1f);
  const Sound stereo = resample(toStereo(tone(Waveform::Sine, 100.0, 0.1)), 22050);
  EXPECT_EQ(stereo.channels, 2);
  EXPECT_EQ(toMono(stereo).channels, 1);
  // Both channels are equal here, so their mono mix at frame 500 equals the left value at index
  // 1000.
  EXPECT_NEAR(toMono(stereo).samples[500], stereo.samples[1000], 1e-6);
  EXPECT_THROW(resample(stereo, 10), std::invalid_argument);
}

TEST(Speech, RussianLineIsSpoken) {
  const Sound s = speak("Привет, камрад. Танки готовы.");
  EXPECT_EQ(s.channels, 1);
  EXPECT_GT(s.sampleRate, 8000);
  // The length is only bracketed, since the engine's timing is not exactly repeatable.
  EXPECT_GT(s.seconds(), 1.0);
  EXPECT_LT(s.seconds(), 6.0);
  EXPECT_GT(rms(s), 0.02f);
  // eSpeak NG carries a little state from line to line (its pitch flutter), so a repeat is
  // alike but not equal; a generator's fixed order of lines keeps its output the same.
  EXPECT_NEAR(speak("Огонь!").seconds(), speak("Огонь!").seconds(), 0.05);
  EXPECT_THROW(speak("text", SpeechOptions{.voice = "no-such-voice"}), std::runtime_error);
  EXPECT_LT(speak("").seconds(), 0.3);  // nothing to say: next to nothing comes out
}
