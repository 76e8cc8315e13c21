// The defense sounds, voices and music as the engine will play them through SDL_mixer: every
// file decodes, has sound in it, does not clip, and the voices are long enough to be speech.
#include "../../toolkit/tests/mixer_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path dataDir() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return std::filesystem::path(root ? root : "data") / "defense" / "Data";
}

class DefenseSounds : public assets_test::MixerSamples {
 protected:
  static std::vector<float> load(const std::string& name) { return decode(dataDir() / name); }
};

struct Expected {
  const char* file;
  double minSeconds, maxSeconds;
};

using assets_test::rms;

}  // namespace

TEST_F(DefenseSounds, EverySoundDecodesIsAudibleAndDoesNotClip) {
  const Expected expected[] = {
      {"Sound/Noise.wav", 0.1, 1},        {"Sound/AddDevice.wav", 0.1, 1},    {"Sound/DeleteDevice.wav", 0.1, 1},
      {"Sound/IIArming.wav", 1, 3},       {"Sound/IIHiding.wav", 1, 3},       {"Sound/Explosion.wav", 0.5, 3},
      {"Sound/QSet.wav", 0.2, 1.5},       {"Sound/Beep.wav", 0.05, 0.5},      {"Sound/Weapon.wav", 0.05, 0.8},
      {"Sound/SelectDevice0.wav", 0.05, 1}, {"Sound/SelectDevice1.wav", 0.05, 1}, {"Sound/SelectDevice2.wav", 0.05, 1},
      {"Sound/SelectDevice3.wav", 0.05, 1}, {"Sound/SelectDevice4.wav", 0.05, 1}, {"GUI/buttonclick.wav", 0.01, 0.5},
      {"Voice/Bilding.wav", 0.6, 5},      {"Voice/BildingDone.wav", 0.6, 5},  {"Voice/BasePlaced.wav", 0.6, 6},
      {"Sound/Ok.ogg", 1, 8},             {"Sound/Fail.ogg", 1, 8},           {"Sound/Game.ogg", 30, 240},
      {"Sound/MainMenu.mp3", 30, 240},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    const std::vector<float> s = load(e.file);
    ASSERT_FALSE(s.empty());
    const double seconds = s.size() / 44100.0;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    EXPECT_GT(rms(s), 0.02);
    size_t clipped = 0;
    for (float v : s) clipped += std::abs(v) > 0.999f;
    EXPECT_LT(clipped, s.size() / 2000 + 1);
  }
}

TEST_F(DefenseSounds, LoopingMusicRunsOnAcrossItsSeam) {
  for (const char* file : {"Sound/Game.ogg", "Sound/MainMenu.mp3"}) {
    SCOPED_TRACE(file);
    const std::vector<float> s = load(file);
    ASSERT_GT(s.size(), 44100u);
    // Neither end falls silent: the tune goes straight on when it starts again.
    const std::vector<float> head(s.begin(), s.begin() + 4410), tail(s.end() - 4410, s.end());
    EXPECT_GT(rms(head), 0.01);
    EXPECT_GT(rms(tail), 0.01);
  }
}
