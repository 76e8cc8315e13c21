#include <kit/audio.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of a 440 Hz tone.
void writeTone(const fs::path& path, int milliseconds) {
  const int rate = 22050;
  const int samples = rate * milliseconds / 1000;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + samples * 2);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(samples * 2);
  for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kit_audio_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    writeTone(dir_ / "Tone.wav", 300);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(AudioTest, DummyDriverMeansASilentNullDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  kit::Audio audio;
  EXPECT_FALSE(audio.open());
  EXPECT_TRUE(audio.silent());
  kit::Sound tone = audio.loadSound(dir_ / "tone.WAV");
  EXPECT_TRUE(tone.valid());
  EXPECT_FALSE(audio.loadSound(dir_ / "missing.wav").valid());
  EXPECT_EQ(audio.play(tone), -1);
  EXPECT_EQ(audio.playingCount(), 0);
  kit::Music music = audio.loadMusic(dir_ / "tone.wav");
  EXPECT_TRUE(music.valid());
  audio.playMusic(music);
  EXPECT_FALSE(audio.musicPlaying());
  audio.setMusicVolume(500);
  EXPECT_EQ(audio.musicVolume(), 128);
  audio.stop(3);
  audio.stopAll();
  audio.pauseMusic(true);
}

// SDL's disk driver writes what would be heard to a file.
TEST_F(AudioTest, SamplesOverlapAndReachTheOutput) {
  fs::path output = dir_ / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    kit::Audio audio;
    ASSERT_TRUE(audio.open(4)) << SDL_GetError();
    kit::Sound tone = audio.loadSound(dir_ / "tone.wav");
    ASSERT_TRUE(tone.chunk()) << SDL_GetError();
    int first = audio.play(tone, 128);
    int second = audio.play(tone, 64);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.playingCount(), 2);
    // More sounds than channels: the oldest makes room.
    for (int i = 0; i < 3; ++i) EXPECT_GE(audio.play(tone), 0);
    EXPECT_EQ(audio.playingCount(), 4);
    EXPECT_FALSE(audio.loadSound(dir_ / "missing.wav").valid());
    SDL_Delay(150);
  }
  std::ifstream in(output, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), 2);) samples.push_back(s);
  ASSERT_FALSE(samples.empty());
  int loud = 0;
  for (int16_t s : samples) loud += std::abs(s) > 4000;
  EXPECT_GT(loud, 100);
}

TEST_F(AudioTest, MusicLoopsUntilStoppedOrPlaysItsCount) {
  fs::path output = dir_ / "music.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1); // far faster than real time
  kit::Audio audio;
  ASSERT_TRUE(audio.open()) << SDL_GetError();
  kit::Music tone = audio.loadMusic(dir_ / "TONE.wav");
  ASSERT_TRUE(tone.music()) << SDL_GetError();
  auto outputBytes = [&] {
    std::error_code ec;
    auto size = fs::file_size(output, ec);
    return ec ? 0 : size;
  };
  auto waitFor = [](auto condition) {
    for (int i = 0; i < 500 && !condition(); ++i) SDL_Delay(10);
    return condition();
  };
  // 44.1 kHz stereo 16-bit: 300 ms of tone are about 53 kB of output.
  const uintmax_t toneBytes = 44100 * 4 * 3 / 10;
  audio.playMusic(tone, -1);
  uintmax_t start = outputBytes();
  ASSERT_TRUE(waitFor([&] { return outputBytes() > start + 4 * toneBytes; }));
  EXPECT_TRUE(audio.musicPlaying());
  audio.pauseMusic(true);
  EXPECT_FALSE(audio.musicPlaying());
  audio.pauseMusic(false);
  EXPECT_TRUE(audio.musicPlaying());
  audio.stopMusic();
  EXPECT_FALSE(audio.musicPlaying());
  audio.playMusic(tone, 1);
  EXPECT_TRUE(audio.musicPlaying());
  EXPECT_TRUE(waitFor([&] { return !audio.musicPlaying(); }));
}

} // namespace
