// The stand-in driven through its public entry with real decoding and mixing on SDL's dummy
// audio driver: copies of one file overlap, "from 0" restarts, "repeat" loops.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "mci/mci.h"
#include "wav_file.h"

namespace mci {
namespace {

// Sends commands through sendString to files written fresh for each test, then checks result codes
// and the mode and length replies. Sounds end on the audio clock, so an ending is awaited with
// reachesMode, while the state right after a command is read at once with status. Open devices
// outlive the test that made them, so TearDown closes them all before the next test begins.
std::string status(const std::string& alias, const std::string& what) {
  std::string reply;
  EXPECT_EQ(sendString("status " + alias + " " + what, &reply), kOk);
  return reply;
}

// Polls until the alias reports the mode or the deadline passes; audio runs on its own clock.
bool reachesMode(const std::string& alias, const std::string& mode, std::chrono::milliseconds within) {
  auto deadline = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < deadline) {
    if (status(alias, "mode") == mode) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look after the deadline, in case the mode changed while the thread slept past it.
  return status(alias, "mode") == mode;
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three seconds, so that tests can expect this one to be still playing when they read its
    // mode.
    test::writeToneWav(dir.file("long.wav"), 3000);
    test::writeToneWav(dir.file("blip.wav"), 40);
    // Long enough to be still playing when a loaded machine reads its status, short enough to
    // be waited out.
    test::writeToneWav(dir.file("second.wav"), 1000);
    // Has RIFF and WAVE in the right places, so it passes the waveaudio signature test and must be
    // refused further on; text.wav already fails that test.
    test::writeText(dir.file("noise.wav"), "RIFF....WAVEnot really a wave file");
    test::writeText(dir.file("text.wav"), "just some text, no header at all");
  }
  // Must succeed with nothing open too, as after the damaged header test, where both opens fail.
  // It runs before dir is destroyed and its files are removed.
  void TearDown() override { EXPECT_EQ(sendString("close all"), kOk); }
  uint32_t open(const std::string& name, const std::string& type, const std::string& alias) {
    // The path is quoted because the temp folder's name may contain blanks.
    return sendString("open \"" + dir.file(name) + "\" type " + type + " alias " + alias);
  }
  test::ScratchDir dir;
};

TEST_F(MixerTest, DecodesWavesAndRefusesWhatDoesNotDecode) {
  EXPECT_EQ(open("long.wav", "waveaudio", "w"), kOk);
  // The tone is converted from 22050 Hz mono to the device's format, so rounding may shift the
  // length slightly.
  EXPECT_NEAR(std::stoi(status("w", "length")), 3000, 2);
  EXPECT_EQ(open("long.wav", "mpegvideo", "m"), kOk);
  EXPECT_EQ(open("noise.wav", "waveaudio", "n"), kCannotPlayFile);
  EXPECT_EQ(open("text.wav", "waveaudio", "t1"), kCannotPlayFile);
  EXPECT_EQ(open("text.wav", "mpegvideo", "t2"), kCannotPlayFile);
  EXPECT_EQ(open("nothing.wav", "waveaudio", "x"), kFileNotFound);
}

// A wave whose data chunk claims 4 GB in a file of a few dozen bytes is refused before SDL's
// reader makes room for it, by either device.
TEST_F(MixerTest, ADamagedWaveHeaderIsRefusedBeforeDecoding) {
  static const char header[] = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data";
  // The explicit length keeps the zero bytes inside the header and drops only the final
  // terminator. The four size bytes are little-endian: 0xFFFFFFC8 is 4294967240, the number
  // expected in the message below.
  const std::string claim = std::string(header, sizeof header - 1) + "\xc8\xff\xff\xff" + std::string(16, '\0');
  test::writeText(dir.file("huge.wav"), claim);
  testing::internal::CaptureStderr();
  EXPECT_EQ(open("huge.wav", "waveaudio", "h1"), kCannotPlayFile);
  EXPECT_EQ(open("huge.wav", "mpegvideo", "h2"), kCannotPlayFile);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("huge.wav: the wave file's chunk 'data' claims 4294967240 bytes"), std::string::npos) << said;
}

TEST_F(MixerTest, TheMpegDevicePlaysMp3AndTheWaveDeviceDoesNot) {
  test::writeToneMp3(dir.file("tune.mp3"), 1500);
  // An MP3 has no RIFF signature, so the wave device turns it down without decoding.
  EXPECT_EQ(open("tune.mp3", "waveaudio", "w"), kCannotPlayFile);
  ASSERT_EQ(open("tune.mp3", "mpegvideo", "m"), kOk);
  EXPECT_NEAR(std::stoi(status("m", "length")), 1500, 100); // the encoder pads a little
  ASSERT_EQ(sendString("play m from 0"), kOk);
  EXPECT_EQ(status("m", "mode"), "playing");
  EXPECT_EQ(sendString("open \"" + dir.file("tune.mp3") + "\" alias byname"), kOk); // type from the name
}

TEST_F(MixerTest, CopiesOfOneFilePlayOverEachOther) {
  for (const char* alias : {"0_0", "0_1", "0_2"}) ASSERT_EQ(open("long.wav", "waveaudio", alias), kOk);
  for (const char* alias : {"0_0", "0_1", "0_2"}) ASSERT_EQ(sendString(std::string("play ") + alias + " from 0"), kOk);
  for (const char* alias : {"0_0", "0_1", "0_2"}) EXPECT_EQ(status(alias, "mode"), "playing") << alias;
  // Stopping the middle copy shows that its neighbours, which share the same decoded samples, have
  // channels of their own.
  EXPECT_EQ(sendString("stop 0_1"), kOk);
  EXPECT_EQ(status("0_0", "mode"), "playing");
  EXPECT_EQ(status("0_1", "mode"), "stopped");
  EXPECT_EQ(status("0_2", "mode"), "playing");
}

TEST_F(MixerTest, ManyCopiesGetChannelsBeyondTheMixerDefault) {
  // Forty voices, starting from the mixer's 8 channels, force several enlargements: to 18 at the
  // ninth, 38 at the nineteenth and 78 at the thirty-ninth.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(open("long.wav", "waveaudio", "c" + std::to_string(i)), kOk);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(sendString("play c" + std::to_string(i) + " from 0"), kOk);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(status("c" + std::to_string(i), "mode"), "playing") << i;
}

TEST_F(MixerTest, ASoundEndsUnlessRepeated) {
  ASSERT_EQ(open("blip.wav", "waveaudio", "once"), kOk);
  ASSERT_EQ(open("blip.wav", "waveaudio", "loop"), kOk);
  ASSERT_EQ(sendString("play once from 0"), kOk);
  ASSERT_EQ(sendString("play loop from 0 repeat"), kOk);
  EXPECT_TRUE(reachesMode("once", "stopped", std::chrono::seconds(5)));
  // Five times the 40 ms blip, so a loop that ended after one or two rounds would show as stopped.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // several lengths of the blip
  EXPECT_EQ(status("loop", "mode"), "playing");
}

TEST_F(MixerTest, PlayFromZeroRestartsACopyThatStillPlays) {
  ASSERT_EQ(open("second.wav", "waveaudio", "b"), kOk);
  ASSERT_EQ(sendString("play b from 0"), kOk);
  // Waits for the natural end, so the next play has to start a voice that has run out.
  ASSERT_TRUE(reachesMode("b", "stopped", std::chrono::seconds(5)));
  ASSERT_EQ(sendString("play b from 0"), kOk);
  EXPECT_EQ(status("b", "mode"), "playing");
  // Sent while the sound still plays: the old playback is halted first, and the offset is cut to
  // the end of the 1000 ms clip, so the command succeeds and the mode becomes stopped.
  ASSERT_EQ(sendString("play b from 10000"), kOk);  // past the end: nothing left to play
  EXPECT_TRUE(reachesMode("b", "stopped", std::chrono::seconds(5)));
}

TEST_F(MixerTest, WithoutASoundCardEverythingWorksSilently) {
  // Copied into a string, because setenv may invalidate the pointer getenv returned.
  std::string saved = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The unknown driver makes the first attempt to open the device fail; the dummy hint is set with
  // override priority and so beats this environment variable.
  EXPECT_EQ(open("second.wav", "waveaudio", "quiet"), kOk);
  EXPECT_EQ(sendString("play quiet from 0"), kOk);
  EXPECT_EQ(status("quiet", "mode"), "playing");
  // The dummy driver still consumes samples at about real speed, so a silent sound also comes to
  // its end.
  EXPECT_TRUE(reachesMode("quiet", "stopped", std::chrono::seconds(5)));
  EXPECT_EQ(sendString("close quiet"), kOk);
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST_F(MixerTest, PauseAndResume) {
  ASSERT_EQ(open("long.wav", "waveaudio", "p"), kOk);
  ASSERT_EQ(sendString("play p from 0"), kOk);
  ASSERT_EQ(sendString("pause p"), kOk);
  // The mixer itself reports a paused channel as playing, so this reply depends on the separate
  // pause check.
  EXPECT_EQ(status("p", "mode"), "paused");
  ASSERT_EQ(sendString("resume p"), kOk);
  EXPECT_EQ(status("p", "mode"), "playing");
}

TEST_F(MixerTest, TheDeviceOpensOnceAndClosesAgain) {
  EXPECT_EQ(sendString("open waveaudio shareable"), kOk);
  // Opened without an alias, the device goes by its type name, and shareable does not permit a
  // second one.
  EXPECT_EQ(sendString("open waveaudio shareable"), kDeviceOpen);
  EXPECT_EQ(open("long.wav", "waveaudio", "0_0"), kOk);
  EXPECT_EQ(sendString("close waveaudio"), kOk);
  EXPECT_EQ(sendString("play 0_0 from 0"), kOk);  // copies do not depend on the device
  EXPECT_EQ(sendString("close waveaudio"), kUnknownDevice);
  EXPECT_EQ(sendString("close 0_0"), kOk);
  // The last device was closed just before, so this open also has to work after everything was
  // shut down.
  EXPECT_EQ(sendString("open waveaudio shareable"), kOk);
}

}  // namespace
}  // namespace mci
