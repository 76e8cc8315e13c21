#include <kit/audio.h>
#include <kit/sound_header.h>

#include "temp_dir_test.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Format {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 22050;
  uint16_t blockAlign = 2, bits = 16;
};

void put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A RIFF WAVE file of the given format and data bytes; dataClaim overrides the data chunk's
// stated size, and extra chunks go between the format and the data.
std::string wave(const Format& f, uint32_t dataBytes, std::optional<uint32_t> dataClaim = {},
                 const std::string& extra = "", bool withFormat = true, bool withData = true) {
  std::string body = "WAVE";
  if (withFormat) {
    body += "fmt ";
    put(body, 16, 4);
    put(body, f.tag, 2);
    put(body, f.channels, 2);
    put(body, f.rate, 4);
    put(body, f.rate * f.blockAlign, 4);
    put(body, f.blockAlign, 2);
    put(body, f.bits, 2);
  }
  body += extra;
  if (withData) {
    body += "data";
    put(body, dataClaim.value_or(dataBytes), 4);
    body += std::string(dataBytes, '\x10');
  }
  std::string out = "RIFF";
  put(out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

void putBig(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// An AIFF file of 16-bit frames at 22050 Hz (exponent 14 of the 80-bit rate) unless told.
// claimed overrides the frame count the format states.
std::string aiff(uint16_t channels, uint16_t exponent = 16383 + 14, uint32_t frames = 10,
                 std::optional<uint32_t> claimed = {}) {
  std::string body = "AIFFCOMM";
  putBig(body, 18, 4);
  putBig(body, channels, 2);
  putBig(body, claimed.value_or(frames), 4);
  putBig(body, 16, 2);
  putBig(body, exponent, 2);
  putBig(body, 0xAC440000u, 4);
  putBig(body, 0, 4);
  body += "SSND";
  putBig(body, 8 + frames * channels * 2, 4);
  body += std::string(8 + frames * channels * 2, '\0');
  std::string out = "FORM";
  putBig(out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

std::optional<std::string> faultOf(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  std::optional<std::string> fault = kit::soundHeaderFault(rw);
  EXPECT_EQ(SDL_RWtell(rw), 0) << "the stream is left where it was";
  SDL_RWclose(rw);
  return fault;
}

} // namespace

TEST(SoundHeader, WholeWaveFilesAndOtherFormatsPass) {
  const std::string oddChunk = std::string("LIST") + std::string("\x03\0\0\0abc\0", 8);
  const std::string cases[] = {
      wave({}, 200),
      wave({.channels = 2, .blockAlign = 4}, 64, {}, oddChunk),
      wave({.channels = 1, .blockAlign = 1, .bits = 8}, 0),
      wave({}, 20).substr(8),
      wave({.tag = 3, .channels = 2, .rate = 48000, .blockAlign = 8, .bits = 32}, 16),
      wave({.tag = 0x11, .channels = 1, .rate = 22050, .blockAlign = 256, .bits = 4}, 256), // IMA ADPCM
      aiff(2),
      "OggS and the rest of a file",
      "ID3\x03 an MP3",
      "RIFF",
  };
  for (const std::string& bytes : cases) EXPECT_EQ(faultOf(bytes), std::nullopt);
}

// What SDL's readers would trust: a data chunk of 4 GB in a file of a hundred bytes is
// allocated whole, 256 channels divide by zero.
TEST(SoundHeader, DamagedWaveFilesAreRefusedSayingWhy) {
  struct Case {
    std::string bytes;
    const char* why;
  } cases[] = {
      {wave({}, 100, 0xFFFFFFC8u), "past the file's end"},
      {wave({}, 100, 101), "past the file's end"},
      {wave({.channels = 256}, 100), "256 channels"},
      {wave({.channels = 0}, 100), "0 channels"},
      {wave({.rate = 0}, 100), "0 Hz"},
      {wave({.blockAlign = 0}, 100), "no size"},
      {wave({.bits = 12}, 100), "12 bits"},
      {wave({.channels = 2, .blockAlign = 2}, 100), "too small"},
      {wave({}, 100, {}, "", false), "no format"},
      {wave({}, 100, {}, "", true, false), "no sound data"},
      {std::string("RIFF\x04\0\0\0\0AVE", 12), "no wave"},
      {wave({}, 100, 0xE2BD9815u).substr(8), "past the file's end"}, // the RIFF header left out
      {aiff(256), "256 channels"},
      {aiff(1, 0), "rate"},
      {aiff(2, 16383 + 14, 10, 0xA6000040u), "claims 11140071680 bytes of sound in 48"},
      {std::string("FORM\x04\0\0\0ILBM", 12), "no AIFF"},
      {std::string("MThd\0\0\0\x06\0\x01\0\x01\x01\xe0MTrk", 18), "MIDI"},
      {std::string("RIFF\x04\0\0\0RMID", 12), "MIDI"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> fault = faultOf(c.bytes);
    ASSERT_TRUE(fault) << c.why;
    EXPECT_NE(fault->find(c.why), std::string::npos) << *fault;
  }
}

class SoundLoadTest : public TempDirTest {
 protected:
  SoundLoadTest() : TempDirTest("kit_sound_header") {}
};

// The loaders check before decoding, from files and from memory, as sounds and as music, and
// say on stderr which file they refused.
TEST_F(SoundLoadTest, TheMixerIsNeverHandedADamagedWave) {
  unsetenv("SDL_AUDIODRIVER");
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  kit::Audio audio;
  ASSERT_TRUE(audio.open());
  const std::string good = wave({}, 400), huge = wave({}, 100, 0xFFFFFFC8u), wide = wave({.channels = 256}, 100);
  std::ofstream(dir_ / "good.wav", std::ios::binary) << good;
  std::ofstream(dir_ / "huge.wav", std::ios::binary) << huge;
  std::ofstream(dir_ / "wide.wav", std::ios::binary) << wide;
  EXPECT_TRUE(audio.loadSound(dir_ / "good.wav"));
  EXPECT_TRUE(audio.loadMusic(dir_ / "good.wav"));
  EXPECT_TRUE(audio.loadSoundFromMemory(good.data(), good.size()));
  for (const char* name : {"huge.wav", "wide.wav"}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio.loadSound(dir_ / name)) << name;
    EXPECT_FALSE(audio.loadMusic(dir_ / name)) << name;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(name), std::string::npos);
  }
  for (const std::string* bytes : {&huge, &wide}) {
    EXPECT_FALSE(audio.loadSoundFromMemory(bytes->data(), bytes->size()));
    EXPECT_FALSE(audio.loadMusicFromMemory(bytes->data(), bytes->size()));
  }
  // The mixer takes a file for MIDI by its name too.
  std::ofstream(dir_ / "song.MID", std::ios::binary) << good;
  EXPECT_FALSE(audio.loadMusic(dir_ / "song.MID"));
  EXPECT_TRUE(kit::midiFileName("a/b.midi") && kit::midiFileName("x.kar") && !kit::midiFileName("mid.ogg"));
  audio.close();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}
