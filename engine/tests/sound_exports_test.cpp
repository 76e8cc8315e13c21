// The sound exports: the exact command strings, load numbering, stream rotation and failure
// rules, over the real media control stand-in (SDL's dummy audio driver).
#include <gtest/gtest.h>

#include <filesystem>

#include <vsk/vsk.h>

#include <mci/mci.h>

#include "../../platform/mci/tests/wav_file.h"
#include "services/sound.h"

namespace {

using mci::test::ScratchDir;
using mci::test::writeToneWav;

// Filled by the two hooks below and emptied in SetUp, so each test sees only its own commands and
// message boxes.
std::vector<std::string> gCommands;
std::vector<std::string> gBoxes;

// Records the text and then really sends it, so tests can check both the wording and the effect.
// Commands that a test sends through mci::sendString itself are not recorded.
uint32_t recordAndSend(const std::string& command) {
  gCommands.push_back(command);
  return mci::sendString(command);
}
void recordBox(const std::string& text) { gBoxes.push_back(text); }

class SoundExportsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mciPort() returns a reference to shared state, so the original hooks must be copied before
    // the next lines replace them.
    saved = vsk::mciPort();
    vsk::mciPort().send = recordAndSend;
    vsk::mciPort().showError = recordBox;
    gCommands.clear();
    gBoxes.clear();
    writeToneWav(dir.file("shot.wav"), 800);
  }
  void TearDown() override {
    // Sounds are freed while the recording hooks are still in place, so a box raised here is
    // recorded and not shown. Only then are the hooks put back, leftover devices closed and the
    // load counter reset, so that the next test's aliases start at 0_0.
    for (vskSoundRef s : loaded)
      vskMMFreeSound(s);
    vsk::mciPort() = saved;
    mci::sendString("close all");
    vsk::soundLoadCounter() = 0;
  }
  // Remembers each successful load for TearDown. A reference the test has freed may stay in the
  // list, since freeing it again does nothing.
  vskSoundRef load(const std::string& name, uint32_t streams) {
    vskSoundRef s = vskMMLoadSound(dir.file(name).c_str(), streams);
    if (s)
      loaded.push_back(s);
    return s;
  }
  std::string openCommand(const std::string& name, const std::string& type, const std::string& alias) {
    return "open \"" + dir.file(name) + "\" type " + type + " alias " + alias;
  }
  // Asks the device directly, past the hooks, so the query does not turn up in gCommands.
  std::string mode(const std::string& alias) {
    std::string reply;
    mci::sendString("status " + alias + " mode", &reply);
    return reply;
  }

  ScratchDir dir;
  vsk::MciPort saved{};
  std::vector<vskSoundRef> loaded;
};

// An alias is the load number, an underscore and the copy number, so the third load with three
// copies opens 2_0, 2_1 and 2_2. The extension is matched without regard to case, and .wave counts
// as .wav.
TEST_F(SoundExportsTest, LoadsOpenOneCommandPerCopyWithTheTypeOfTheExtension) {
  writeToneWav(dir.file("Boom.WAV"), 100);
  writeToneWav(dir.file("tune.MP3"), 100); // the mpegvideo device plays what decodes
  writeToneWav(dir.file("long.wave"), 100);
  EXPECT_EQ(vskMMInit(), VSK_TRUE);
  EXPECT_NE(load("Boom.WAV", 0), 0u);
  EXPECT_NE(load("tune.MP3", 256), 0u); // low byte 0: one copy
  EXPECT_NE(load("long.wave", 3), 0u);
  EXPECT_EQ(gCommands, (std::vector<std::string>{
                           "open waveaudio shareable",
                           openCommand("Boom.WAV", "waveaudio", "0_0"),
                           openCommand("tune.MP3", "mpegvideo", "1_0"),
                           openCommand("long.wave", "waveaudio", "2_0"),
                           openCommand("long.wave", "waveaudio", "2_1"),
                           openCommand("long.wave", "waveaudio", "2_2"),
                       }));
  EXPECT_TRUE(gBoxes.empty());
  vskMMFree();
  EXPECT_EQ(gCommands.back(), "close waveaudio");
}

TEST_F(SoundExportsTest, RefusedLoadsUseNoLoadNumber) {
  writeToneWav(dir.file("theme.mid"), 100);
  writeToneWav(dir.file("noext"), 100);
  // Only the last extension counts: ".d" is refused although ".wav" appears earlier in the name.
  writeToneWav(dir.file("dir.wav.d"), 100);
  vskMMInit();
  gCommands.clear();
  EXPECT_NE(load("shot.wav", 1), 0u);
  for (const char* refused : {"theme.mid", "noext", "dir.wav.d"})
    EXPECT_EQ(load(refused, 2), 0u) << refused;
  EXPECT_EQ(vskMMLoadSound(nullptr, 1), 0u);
  EXPECT_EQ(gCommands.size(), 1u); // a refused extension sends nothing
  EXPECT_TRUE(gBoxes.empty());     // and shows nothing
  // An accepted extension gets as far as the open command, so this failure does show a box. It
  // still uses no load number: the next success is 1_0.
  EXPECT_EQ(load("missing.wav", 1), 0u);
  EXPECT_EQ(gBoxes, (std::vector<std::string>{mci::errorString(mci::kFileNotFound)}));
  EXPECT_NE(load("shot.wav", 1), 0u);
  EXPECT_EQ(gCommands.back(), openCommand("shot.wav", "waveaudio", "1_0"));
}

// Each play moves on to the next copy before playing, so three copies go 1, 2, 0, 1 and a single
// copy stays at 0.
TEST_F(SoundExportsTest, PlaysRotateThroughTheCopies) {
  vskSoundRef three = load("shot.wav", 3);
  vskSoundRef one = load("shot.wav", 1);
  vskSoundRef two = load("shot.wav", 2);
  gCommands.clear();
  for (int i = 0; i < 4; ++i)
    vskMMPlaySound(three, 0);
  vskMMPlaySound(one, 0);
  vskMMPlaySound(one, 1);
  vskMMPlaySound(two, 1); // the loop flag counts for one copy only
  EXPECT_EQ(gCommands, (std::vector<std::string>{"play 0_1 from 0", "play 0_2 from 0", "play 0_0 from 0",
                                                 "play 0_1 from 0", "play 1_0 from 0", "play 1_0 from 0 repeat",
                                                 "play 2_1 from 0"}));
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(SoundExportsTest, CopiesOfOneSoundSoundTogether) {
  vskSoundRef s = load("shot.wav", 2);
  // Two copies are needed for this: the plays land on 0_1 and 0_0, so the second does not restart
  // the first.
  vskMMPlaySound(s, 0);
  vskMMPlaySound(s, 0);
  EXPECT_EQ(mode("0_0"), "playing");
  EXPECT_EQ(mode("0_1"), "playing");
}

TEST_F(SoundExportsTest, FreeClosesEveryCopyAndForgetsTheReference) {
  vskSoundRef s = load("shot.wav", 3);
  loaded.clear();
  gCommands.clear();
  vskMMFreeSound(s);
  EXPECT_EQ(gCommands, (std::vector<std::string>{"close 0_0", "close 0_1", "close 0_2"}));
  gCommands.clear();
  // A freed reference, zero and a number that was never handed out are all ignored, with no
  // command and no box.
  vskMMFreeSound(s);
  vskMMPlaySound(s, 1);
  vskMMFreeSound(0);
  vskMMPlaySound(0xDEADBEEF, 0);
  EXPECT_TRUE(gCommands.empty());
  EXPECT_TRUE(gBoxes.empty());
  vskSoundRef next = load("shot.wav", 1);
  EXPECT_NE(next, 0u);
  EXPECT_NE(next, s); // a freed reference never names a later sound
}

TEST_F(SoundExportsTest, AFailedLoadClosesOnlyTheCopiesItOpened) {
  vskSoundRef first = load("shot.wav", 2); // copies 0_0 and 0_1
  mci::sendString("close 0_0");            // leaves 0_1 held by the first sound
  // Restarting the numbering while 0_1 is still open sets up the clash: the next load opens 0_0,
  // fails on 0_1 and must close 0_0 alone.
  EXPECT_EQ(vskMMInit(), VSK_TRUE);        // numbering starts again at 0
  gCommands.clear();
  EXPECT_EQ(load("shot.wav", 2), 0u);
  EXPECT_EQ(gCommands, (std::vector<std::string>{openCommand("shot.wav", "waveaudio", "0_0"),
                                                 openCommand("shot.wav", "waveaudio", "0_1"), "close 0_0"}));
  EXPECT_EQ(gBoxes, (std::vector<std::string>{mci::errorString(mci::kDuplicateAlias)}));
  gBoxes.clear();
  vskMMPlaySound(first, 0); // plays 0_1, which the failed load left alone
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(mode("0_1"), "playing");
  EXPECT_EQ(vskMMInit(), VSK_FALSE); // the device is open already
  EXPECT_EQ(gBoxes, (std::vector<std::string>{mci::errorString(mci::kDeviceOpen)}));
}

TEST_F(SoundExportsTest, AQuoteInTheFileNameIsRefusedBeforeAnyCommand) {
  // The file really exists, so the refusal is due to the quote and not to a missing file. Sent as
  // it stands, the name would end the quoted path early and the rest would be read as type and
  // alias words.
  writeToneWav(dir.file("a\" type mpegvideo alias x \"b.wav"), 100);
  EXPECT_EQ(load("a\" type mpegvideo alias x \"b.wav", 1), 0u);
  EXPECT_TRUE(gCommands.empty());
  EXPECT_EQ(gBoxes.size(), 1u);
  EXPECT_NE(load("shot.wav", 1), 0u);
  EXPECT_EQ(gCommands.back(), openCommand("shot.wav", "waveaudio", "0_0"));
}

TEST_F(SoundExportsTest, HostNamesInTheLibraryCodePageFindTheirFiles) {
  writeToneWav(dir.file("\xD0\xB7\xD0\xB2\xD1\x83\xD0\xBA.wav"), 100); // "звук.wav" in UTF-8
  // The bytes E7 E2 F3 EA are converted to the UTF-8 name before the command is built, so the
  // recorded path is the one on disk.
  EXPECT_NE(load("\xE7\xE2\xF3\xEA.wav", 1), 0u);                       // the same in Windows-1251
  EXPECT_EQ(gCommands.back(), openCommand("\xD0\xB7\xD0\xB2\xD1\x83\xD0\xBA.wav", "waveaudio", "0_0"));
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(SoundExportsTest, AwkwardNamesLoadOrFailWithABox) {
  // With ".wav" the name is 254 bytes, just under the 255 that common file systems allow.
  std::string longName(250, 'n'); // as long as a file name may be
  writeToneWav(dir.file(longName + ".wav"), 100);
  writeToneWav(dir.file("odd \x98\xFF\t name.wav"), 100); // not UTF-8, not all Windows-1251
  struct NameCase {
    std::string name;
    bool loads;
  };
  const NameCase cases[] = {
      {longName + ".wav", true},
      {"odd \x98\xFF\t name.wav", true},
      {std::string(300, 'x') + ".wav", false},      // longer than any file name
      {std::string(5000, 'd') + "/a.wav", false},   // longer than any path
  };
  for (const NameCase& c : cases) {
    gBoxes.clear();
    EXPECT_EQ(load(c.name, 1) != 0, c.loads) << c.name.size();
    // A failure shows exactly one box and a success none, whichever step refused the name.
    EXPECT_EQ(gBoxes.size(), c.loads ? 0u : 1u) << c.name.size();
  }
}

TEST_F(SoundExportsTest, ASoundKeepsPlayingAfterItsFileIsGone) {
  vskSoundRef s = load("shot.wav", 2);
  ASSERT_NE(s, 0u);
  // Both copies were opened by the load, so playing them must not need the file name again.
  std::filesystem::remove(dir.file("shot.wav"));
  vskMMPlaySound(s, 0);
  vskMMPlaySound(s, 0);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(mode("0_1"), "playing");
  EXPECT_EQ(mode("0_0"), "playing");
}

TEST_F(SoundExportsTest, SoundsWorkBeforeInitAndAfterFree) {
  // Only the low byte of the count is used, so 0xFFFFFFFF asks for 255 copies, numbered 0 to 254.
  vskSoundRef before = load("shot.wav", 0xFFFFFFFF); // low byte: 255 copies
  ASSERT_NE(before, 0u);
  EXPECT_EQ(gCommands.back(), openCommand("shot.wav", "waveaudio", "0_254"));
  EXPECT_EQ(vskMMInit(), VSK_TRUE);
  // Closing the device leaves loaded sounds open, so their aliases are still taken when the
  // restarted numbering reaches 0_0. Once the first sound is freed, the same load succeeds under
  // that alias.
  vskMMFree();
  EXPECT_EQ(load("shot.wav", 1), 0u); // numbering restarted: 0_0 is the first sound's
  EXPECT_EQ(gBoxes, (std::vector<std::string>{mci::errorString(mci::kDuplicateAlias)}));
  vskMMFreeSound(before);
  gBoxes.clear();
  EXPECT_NE(load("shot.wav", 1), 0u);
  EXPECT_EQ(gCommands.back(), openCommand("shot.wav", "waveaudio", "0_0"));
  vskMMPlaySound(before, 1); // long freed
  EXPECT_TRUE(gBoxes.empty());
}

} // namespace
