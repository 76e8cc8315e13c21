#include <kit/audio.h>

#include "temp_dir_test.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

class AudioTest : public TempDirTest {
 protected:
  AudioTest() : TempDirTest("kit_audio") {}
  void SetUp() override {
    TempDirTest::SetUp();
    writeTone(dir_ / "Tone.wav", 300);
  }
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

// SDL's disk driver writes what would be heard to a file, much faster than real time.
class DiskAudioTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    output_ = dir_ / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  uintmax_t outputBytes() const {
    std::error_code ec;
    auto size = fs::file_size(output_, ec);
    return ec ? 0 : size;
  }
  template <class Condition>
  static bool waitFor(Condition condition) {
    for (int i = 0; i < 1000 && !condition(); ++i) SDL_Delay(10);
    return condition();
  }
  // Output frames (stereo 16-bit) from byte offset on with a sample louder than a third of
  // the tone's amplitude: about three quarters of the frames the tone lasts.
  int loudFramesFrom(uintmax_t offset) const {
    std::ifstream in(output_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    int loud = 0;
    for (int16_t frame[2]; in.read(reinterpret_cast<char*>(frame), sizeof frame);)
      loud += std::abs(frame[0]) > 4000 || std::abs(frame[1]) > 4000;
    return loud;
  }
  static constexpr int kToneFrames = 44100 * 3 / 10; // 300 ms at the device's rate
  static constexpr uintmax_t kToneBytes = kToneFrames * 4;
  fs::path output_;
};

TEST_F(DiskAudioTest, SamplesOverlapAndReachTheOutput) {
  uintmax_t loudFrom = 0;
  {
    kit::Audio audio;
    ASSERT_TRUE(audio.open(4)) << SDL_GetError();
    kit::Sound tone = audio.loadSound(dir_ / "tone.wav");
    ASSERT_TRUE(tone.chunk()) << SDL_GetError();
    // Looping, so they are all still playing when counted, however slow the machine.
    int first = audio.play(tone, 128, -1);
    int second = audio.play(tone, 64, -1);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.playingCount(), 2);
    // More sounds than channels: the oldest makes room.
    for (int i = 0; i < 3; ++i) EXPECT_GE(audio.play(tone, 128, -1), 0);
    EXPECT_EQ(audio.playingCount(), 4);
    // The device has been writing silence since it opened, perhaps for longer than a tone
    // on a busy machine, so the count starts where the sounds do: four tones' worth of them.
    const uintmax_t start = outputBytes();
    EXPECT_FALSE(audio.loadSound(dir_ / "missing.wav").valid());
    ASSERT_TRUE(waitFor([&] { return outputBytes() > start + 4 * kToneBytes; }));
    audio.stop(first);
    audio.stopAll();
    EXPECT_EQ(audio.playingCount(), 0);
    loudFrom = start;
  }
  EXPECT_GT(loudFramesFrom(loudFrom), kToneFrames);
}

TEST_F(DiskAudioTest, MusicLoopsUntilStoppedOrPlaysItsCount) {
  kit::Audio audio;
  ASSERT_TRUE(audio.open()) << SDL_GetError();
  kit::Music tone = audio.loadMusic(dir_ / "TONE.wav");
  ASSERT_TRUE(tone.music()) << SDL_GetError();
  const uintmax_t toneBytes = kToneBytes;
  const uintmax_t looped = outputBytes();
  audio.playMusic(tone, -1);
  ASSERT_TRUE(waitFor([&] { return outputBytes() > looped + 5 * toneBytes; }));
  EXPECT_TRUE(audio.musicPlaying()); // past its length four times over
  audio.pauseMusic(true);
  EXPECT_FALSE(audio.musicPlaying());
  audio.pauseMusic(false);
  EXPECT_TRUE(audio.musicPlaying());
  audio.stopMusic();
  EXPECT_FALSE(audio.musicPlaying());

  // Played once: one tone's worth of sound, then silence.
  uintmax_t start = outputBytes();
  audio.playMusic(tone, 1);
  ASSERT_TRUE(waitFor([&] { return !audio.musicPlaying(); }));
  ASSERT_TRUE(waitFor([&] { return outputBytes() > start + 3 * toneBytes; }));
  int loud = loudFramesFrom(start);
  EXPECT_GT(loud, kToneFrames / 2);
  EXPECT_LT(loud, kToneFrames * 6 / 5);
}

} // namespace
