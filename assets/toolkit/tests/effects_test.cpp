/*
 * Runs the synthesised effects through one shared table of cases and checks length, loudness,
 * repeatability and how each sound ends. Both table tests call a case's maker for fresh samples,
 * so no sound is shared between them. Looping engine sounds are tested at their seam, the others
 * for a quiet last sample.
 */
#include "assets/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace assets;

namespace {

struct Case {
  const char* name;
  std::function<Sound()> make;
  double seconds;  // expected length
};

// Cases without arguments pin the default lengths, so changing a default in the effects means
// changing it here.
const Case kCases[] = {
    {"engine", [] { return effects::engineLoop(); }, 1.2},
    {"engine short", [] { return effects::engineLoop({.seconds = 0.5, .trackRate = 0}); }, 0.5},
    {"gunshot", [] { return effects::gunshot(); }, 0.62},
    {"explosion", [] { return effects::explosion(); }, 2.6},
    {"small explosion", [] { return effects::explosion({.seconds = 0.8, .debris = 5}); }, 0.8},
    {"pickup", [] { return effects::pickup(); }, 0.35},
    {"click", [] { return effects::click(); }, 0.03},
    {"laser", [] { return effects::laser(); }, 0.3},
    {"whoosh", [] { return effects::whoosh(0.4); }, 0.4},
};

float peakOf(const Sound& s) {
  float p = 0;
  for (float v : s.samples) p = std::max(p, std::abs(v));
  return p;
}

}  // namespace

TEST(Effects, EachHasItsLengthALevelAndNoClipping) {
  for (const Case& c : kCases) {
    const Sound s = c.make();
    EXPECT_EQ(s.channels, 1) << c.name;
    EXPECT_NEAR(s.seconds(), c.seconds, 0.01) << c.name;
    EXPECT_GT(peakOf(s), 0.5f) << c.name;
    EXPECT_LE(peakOf(s), 0.96f) << c.name;
    // A single spike could satisfy the peak check, so the average level is tested as well.
    EXPECT_GT(rms(s), 0.05f) << c.name;
    EXPECT_EQ(s.samples, c.make().samples) << c.name;  // seeded: the same every time
  }
}

TEST(Effects, OneShotsEndInSilenceAndTheEngineLoops) {
  for (const Case& c : kCases) {
    const Sound s = c.make();
    // The name picks the check: a looping case must start with "engine", or it is expected to fade
    // out.
    if (std::string(c.name).starts_with("engine")) {
      // The seam step is like the steps next to it.
      std::vector<float> seam(s.samples.end() - 100, s.samples.end());
      // The last 100 samples followed by the first 100, so the jump heard on looping lies between
      // index 99 and 100.
      seam.insert(seam.end(), s.samples.begin(), s.samples.begin() + 100);
      float around = 0;
      for (size_t i = 1; i < seam.size(); ++i)
        if (i != 100) around = std::max(around, std::abs(seam[i] - seam[i - 1]));
      // The small constant leaves room when the waveform is nearly flat around the seam.
      EXPECT_LE(std::abs(seam[100] - seam[99]), 1.5f * around + 0.002f) << c.name;
    } else {
      EXPECT_LT(std::abs(s.samples.back()), 0.02f) << c.name;
    }
  }
}

TEST(Effects, RefuseLengthsOutOfRange) {
  EXPECT_THROW(effects::engineLoop({.seconds = 0.01}), std::invalid_argument);
  EXPECT_THROW(effects::gunshot({.seconds = 100}), std::invalid_argument);
  EXPECT_THROW(effects::explosion({.seconds = 0}), std::invalid_argument);
  EXPECT_THROW(effects::whoosh(-1), std::invalid_argument);
}
