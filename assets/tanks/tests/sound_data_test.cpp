// The tanks sounds and music as the game will play them: WAV samples through SDL_mixer, the
// modules through libxmp and through SDL_mixer's music decoder.
#include "../../toolkit/tests/mixer_samples.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <xmp.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::filesystem::path soundDir() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return std::filesystem::path(root ? root : "data") / "tanks" / "sound";
}

using assets_test::rms;

class TankSounds : public assets_test::MixerSamples {
 protected:
  // Mono samples at 44.1 kHz as the mixer decodes the file.
  static std::vector<float> load(const std::string& name) { return decode(soundDir() / name); }
};

}  // namespace

TEST_F(TankSounds, EngineIsALowRumbleThatLoopsWithoutASeam) {
  const std::vector<float> s = load("1.wav");
  ASSERT_FALSE(s.empty());
  const double seconds = s.size() / 44100.0;
  EXPECT_GE(seconds, 1.0);
  EXPECT_LE(seconds, 2.0);
  EXPECT_GT(rms(s), 0.1);
  // Low: sample-to-sample steps are small next to the level.
  std::vector<float> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(s[i] - s[i - 1]);
  EXPECT_LT(rms(steps) / rms(s), 0.15);
  // The end runs on into the start: the step across the seam is no bigger than the steps
  // around it, and the loudness is the same either side.
  std::vector<float> seam(s.end() - 100, s.end());
  seam.insert(seam.end(), s.begin(), s.begin() + 100);
  float around = 0;
  for (size_t i = 1; i < seam.size(); ++i)
    if (i != 100) around = std::max(around, std::abs(seam[i] - seam[i - 1]));
  EXPECT_LE(std::abs(seam[100] - seam[99]), 1.5f * around + 0.002f);
  const size_t window = 44100 / 20;
  const double head = rms(s, 0, window), tail = rms(s, s.size() - window);
  EXPECT_LT(std::max(head, tail) / std::min(head, tail), 1.6);
}

TEST_F(TankSounds, ShotAndExplosionHitHardAndDieAway) {
  // The shot must end within a turn at the normal speed (33 ticks of 20 ms): the game drops a
  // shot asked for while its slot still plays.
  struct Case {
    const char* file;
    double minSeconds, maxSeconds;
  } cases[] = {{"2.wav", 0.3, 0.66}, {"3.wav", 1.0, 4.0}};
  for (const Case& c : cases) {
    const std::vector<float> s = load(c.file);
    ASSERT_FALSE(s.empty()) << c.file;
    EXPECT_GE(s.size() / 44100.0, c.minSeconds) << c.file;
    EXPECT_LE(s.size() / 44100.0, c.maxSeconds) << c.file;
    float loudest = 0;
    size_t at = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::abs(s[i]) > loudest) {
        loudest = std::abs(s[i]);
        at = i;
      }
    EXPECT_GT(loudest, 0.7f) << c.file;
    EXPECT_LT(loudest, 1.0f) << c.file;          // not clipped
    EXPECT_LT(at, 44100u / 5) << c.file;          // the hit comes first
    const double start = rms(s, 0, 44100 / 5), end = rms(s, s.size() - s.size() / 10);
    EXPECT_LT(end, start * 0.05) << c.file;       // and fades to nothing
    EXPECT_LT(std::abs(s.back()), 0.01f) << c.file;
  }
}

namespace {

struct Module {
  xmp_context ctx = xmp_create_context();
  bool loaded = false;
  explicit Module(const std::filesystem::path& file) { loaded = xmp_load_module(ctx, file.c_str()) == 0; }
  ~Module() {
    if (loaded) xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
  xmp_module* mod() {
    xmp_module_info info;
    xmp_get_module_info(ctx, &info);
    return info.mod;
  }
};

bool hasInstrument(xmp_module* m, const std::string& name) {
  for (int i = 0; i < m->ins; ++i)
    if (name == m->xxi[i].name) return true;
  return false;
}

// Channels that carry at least one note somewhere in the song.
int channelsWithNotes(xmp_module* m) {
  std::set<int> used;
  for (int o = 0; o < m->len; ++o) {
    const xmp_pattern* p = m->xxp[m->xxo[o]];
    for (int c = 0; c < m->chn; ++c) {
      const xmp_track* t = m->xxt[p->index[c]];
      for (int r = 0; r < t->rows; ++r)
        if (t->event[r].note > 0 && t->event[r].note != XMP_KEY_OFF) used.insert(c);
    }
  }
  return static_cast<int>(used.size());
}

}  // namespace

TEST(TankMusic, EveryTuneIsARealModuleThatLoopsAfterHalfAMinuteOrMore) {
  std::set<std::vector<char>> distinct;
  for (int n = 0; n <= 4; ++n) {
    const auto file = soundDir() / (std::to_string(n) + ".xm");
    Module m(file);
    ASSERT_TRUE(m.loaded) << file;
    xmp_module* mod = m.mod();
    EXPECT_GE(mod->chn, 6) << n;
    EXPECT_GE(channelsWithNotes(mod), 6) << n;
    for (const char* name : {"lead", "bass", "kick", "snare", "hat"}) EXPECT_TRUE(hasInstrument(mod, name)) << n << name;
    EXPECT_GE(mod->len, 4) << n;
    EXPECT_GT(mod->rst, 0) << n;  // loops back past the intro
    EXPECT_LT(mod->rst, mod->len) << n;

    // One pass of the order, as libxmp measures it, and audible all through.
    ASSERT_EQ(xmp_start_player(m.ctx, 44100, XMP_FORMAT_MONO), 0);
    xmp_frame_info fi;
    double sum = 0;
    long count = 0, clipped = 0;
    while (xmp_play_frame(m.ctx) == 0) {
      xmp_get_frame_info(m.ctx, &fi);
      if (fi.loop_count > 0) break;
      const auto* pcm = static_cast<const int16_t*>(fi.buffer);
      for (int i = 0; i < fi.buffer_size / 2; ++i) {
        sum += static_cast<double>(pcm[i]) * pcm[i];
        clipped += std::abs(pcm[i]) >= 32767;
      }
      count += fi.buffer_size / 2;
    }
    xmp_end_player(m.ctx);
    const double seconds = count / 44100.0;
    EXPECT_GE(seconds, 30.0) << n;
    EXPECT_LE(seconds, 90.0) << n;
    EXPECT_GT(std::sqrt(sum / std::max(1l, count)) / 32768.0, 0.05) << n;
    EXPECT_LT(clipped, count / 1000) << n;

    std::ifstream in(file, std::ios::binary);
    distinct.insert(std::vector<char>(std::istreambuf_iterator<char>(in), {}));
  }
  EXPECT_EQ(distinct.size(), 5u);
}

namespace {
std::atomic<double> mixedEnergy{0};
std::atomic<long> mixedSamples{0};

void measureMix(void*, Uint8* stream, int len) {
  const auto* pcm = reinterpret_cast<const int16_t*>(stream);
  double sum = 0;
  for (int i = 0; i < len / 2; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
  mixedEnergy = mixedEnergy + sum;
  mixedSamples += len / 2;
}
}  // namespace

// As the game plays them: SDL_mixer's module decoder, looping, heard after its mixing.
TEST_F(TankSounds, SdlMixerPlaysEveryTune) {
  for (int n = 0; n <= 4; ++n) {
    const auto file = soundDir() / (std::to_string(n) + ".xm");
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    ASSERT_NE(music, nullptr) << file << ": " << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD) << n;
    const double length = Mix_MusicDuration(music);
    EXPECT_GE(length, 30.0) << n;
    EXPECT_LE(length, 90.0) << n;

    mixedEnergy = 0;
    mixedSamples = 0;
    Mix_SetPostMix(&measureMix, nullptr);
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixedSamples < 44100 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    ASSERT_GE(mixedSamples.load(), 44100) << "the audio device did not run";
    EXPECT_GT(std::sqrt(mixedEnergy / mixedSamples) / 32768.0, 0.02) << n;
  }
}
