/*
 * Writes generated tones as WAV, Ogg and MP3 files and decodes them again with SDL_mixer, so the
 * writers are checked by a decoder other than their own code. The mixer fixture adds an audio
 * device to the scratch folder, and its load() turns a file back into floats for comparison. WAV
 * is compared sample by sample, the lossy formats by length and loudness. The last test needs no
 * audio device and checks which exceptions bad input raises.
 */
#include "assets/sound_file.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "assets/synth.h"
#include "scratch_dir.h"

using namespace assets;

namespace {

// The mixer opened at 44.1 kHz 16-bit mono on SDL's dummy audio driver.
class MixerTest : public ScratchDir {
 protected:
  // The folder comes first and the device second; TearDown undoes them in reverse. If an ASSERT
  // fails here, GoogleTest skips the test body but still runs TearDown.
  void SetUp() override {
    ScratchDir::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ScratchDir::TearDown();
  }
  // Decoded samples in [-1, 1].
  std::vector<float> load(const std::filesystem::path& file) {
    // Despite its name, this call also decodes Ogg and MP3. It converts to the format of the open
    // device, which is why the buffer can be read as 16-bit mono below.
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      ADD_FAILURE() << "SDL_mixer: " << Mix_GetError();
      return {};
    }
    // alen counts bytes, and a sample takes two.
    std::vector<float> out(chunk->alen / 2);
    const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
    for (size_t i = 0; i < out.size(); ++i) out[i] = pcm[i] / 32768.0f;
    Mix_FreeChunk(chunk);
    return out;
  }
};

float rmsOf(const std::vector<float>& v) {
  double sum = 0;
  for (float x : v) sum += static_cast<double>(x) * x;
  return v.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(v.size())));
}

}  // namespace

TEST_F(MixerTest, WavDecodesToTheSameSamples) {
  Sound s = tone(Waveform::Saw, 220.0, 0.25);
  applyGain(s, 0.5f);
  // Far outside [-1, 1]: the file should hold the largest 16-bit value, 32767, at this index.
  s.samples[10] = 3.0f;  // clipped, not wrapped
  // SetUp does not create "sub", so this also checks that the writer makes missing parent folders.
  writeWav(path("sub/a.wav"), s);
  const std::vector<float> back = load(path("sub/a.wav"));
  ASSERT_EQ(back.size(), s.samples.size());
  EXPECT_NEAR(back[10], 32767 / 32768.0f, 1e-4);
  for (size_t i = 0; i < back.size(); i += 97) {
    if (i != 10) {
      // The tolerance is just over one 16-bit step, 1/32768.
      EXPECT_NEAR(back[i], s.samples[i], 1.0 / 32000) << i;
    }
  }
}

TEST_F(MixerTest, StereoWavHeaderAndLength) {
  const Sound s = toStereo(tone(Waveform::Sine, 440.0, 0.5), 0.3f);
  const std::vector<uint8_t> bytes = encodeWav(s);
  // A 44-byte header, then two bytes per value. Half a second of stereo is 22050 frames or 44100
  // values, so 88244 bytes.
  ASSERT_EQ(bytes.size(), 44 + s.samples.size() * 2);
  EXPECT_EQ(bytes[22], 2);                         // channels
  EXPECT_EQ(bytes[24] | (bytes[25] << 8), 44100);  // rate, low bytes
  EXPECT_EQ(bytes[34], 16);                        // bits
  writeWav(path("s.wav"), s);
  // The mixer folds stereo into its mono device: the length in frames is kept.
  EXPECT_EQ(load(path("s.wav")).size(), s.frames());
}

// One test case: the file name to write and the function that writes it. The wrappers below give
// writers with different parameters this one signature.
struct Codec {
  const char* file;
  void (*write)(const std::filesystem::path&, const Sound&);
};

class CompressedTest : public MixerTest, public ::testing::WithParamInterface<Codec> {};

TEST_P(CompressedTest, DecodesToTheSameToneAndLength) {
  Sound s = tone(Waveform::Sine, 440.0, 1.0);
  applyGain(s, 0.5f);
  GetParam().write(path(GetParam().file), s);
  const std::vector<float> back = load(path(GetParam().file));
  // Encoders pad a little at the ends.
  EXPECT_GE(back.size(), s.samples.size() - 64);
  // At most a tenth of a second of padding: 44100 samples in, fewer than 48510 out.
  EXPECT_LT(back.size(), s.samples.size() + 44100 / 10);
  // A sine of amplitude 0.5 has an RMS of about 0.354. The stereo files meet the same bound
  // because the mixer folds them to mono.
  EXPECT_NEAR(rmsOf(back), 0.5f / std::sqrt(2.0f), 0.03f);
}

static void ogg(const std::filesystem::path& p, const Sound& s) { writeOgg(p, s); }
static void mp3(const std::filesystem::path& p, const Sound& s) { writeMp3(p, s); }
static void mp3Stereo(const std::filesystem::path& p, const Sound& s) { writeMp3(p, toStereo(s), 160); }
static void oggStereo(const std::filesystem::path& p, const Sound& s) { writeOgg(p, toStereo(s), 0.6f); }

INSTANTIATE_TEST_SUITE_P(Codecs, CompressedTest,
                         ::testing::Values(Codec{"a.ogg", &ogg}, Codec{"a.mp3", &mp3}, Codec{"s.mp3", &mp3Stereo},
                                           Codec{"s.ogg", &oggStereo}),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names. Index 1 is the dot only while file names have a single letter
                           // before it: "a.ogg" becomes "a_ogg".
                           n[1] = '_';
                           return n;
                         });

TEST_F(ScratchDir, SoundWritersRefuseBadInput) {
  Sound s = Sound::silence(0.1);
  s.channels = 3;
  EXPECT_THROW(writeWav(path("a.wav"), s), std::invalid_argument);
  s.channels = 1;
  s.sampleRate = 100;
  EXPECT_THROW(writeOgg(path("a.ogg"), s), std::invalid_argument);
  // A folder already holding the target name makes the file impossible to open. That is a
  // runtime_error, unlike the invalid_argument for a bad sound.
  std::filesystem::create_directories(path("taken.wav"));
  EXPECT_THROW(writeWav(path("taken.wav"), Sound::silence(0.1)), std::runtime_error);
}
