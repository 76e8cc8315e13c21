/*
 * Tests the sound library through its public BASS_ functions, with a fake mixer in place of real
 * audio. The fixture resets the shared fake state, installs a factory for the fake, initialises
 * the library and writes two small files to load. Calls then run through the library into the
 * fake, which records them in that state, where a test can check them or change them to act out a
 * sound reaching its end. The order matters: the factory has to be set before BASS_Init, and the
 * library freed before the factory is removed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "bass/bass.h"
#include "bass/mixer.h"

namespace {

// An output the test can see into: channels play until the test ends them.
struct FakeState {
  // Lower this to make the mixer run out before a sample does.
  int channels = 256;
  // An entry here is what playing means to the fake; a test erases it to end a sound.
  std::map<int, int> playing;  // channel -> sound
  std::set<int> paused;
  std::map<int, int> volume;
  int music = 0;
  bool musicOn = false;
  // -1 shows that no volume has been sent yet.
  int musicVolume = -1;
  std::vector<int> freedMusic;
  // One counter gives the ids of both sounds and musics, starting at 1 because 0 means failure.
  int loads = 0;
  bool deviceMissing = false;
};

// Global because the library owns the mixer object, leaving the tests no pointer to it.
FakeState g_fake;

class FakeMixer : public bass_detail::Mixer {
 public:
  bool open(int) override { return !g_fake.deviceMissing; }
  void close() override {}
  int loadSound(std::span<const uint8_t> bytes) override {
    // Judges by the first four bytes alone, so a header is enough to load. The size test comes
    // first, or short input would be read past its end.
    if (bytes.size() < 4 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return 0;
    return ++g_fake.loads;
  }
  void freeSound(int) override {}
  // Gives the lowest free channel, so a stopped sound's number is soon used again, which puts the
  // library's ownership check to work.
  int play(int sound, bool) override {
    for (int c = 0; c < g_fake.channels; ++c)
      if (!g_fake.playing.count(c)) {
        g_fake.playing[c] = sound;
        return c;
      }
    return -1;
  }
  bool playing(int channel) const override { return g_fake.playing.count(channel) > 0; }
  void stop(int channel) override {
    g_fake.playing.erase(channel);
    g_fake.paused.erase(channel);
  }
  // The casts to void give both branches one type; insert and erase return different ones. A
  // paused channel stays in playing.
  void pause(int channel, bool p) override { p ? (void)g_fake.paused.insert(channel) : (void)g_fake.paused.erase(channel); }
  void setVolume(int channel, int v) override { g_fake.volume[channel] = v; }
  void setPan(int, int) override {}
  int loadMusic(std::span<const uint8_t> bytes) override {
    if (bytes.size() < 4 || std::string(bytes.begin(), bytes.begin() + 4) != "Exte") return 0;
    return ++g_fake.loads;
  }
  void freeMusic(int music) override { g_fake.freedMusic.push_back(music); }
  bool playMusic(int music, bool) override {
    g_fake.music = music;
    g_fake.musicOn = true;
    return true;
  }
  void stopMusic() override { g_fake.musicOn = false; }
  // musicOn stays set through a pause, so a paused music still counts as playing here.
  void pauseMusic(bool) override {}
  bool musicPlaying() const override { return g_fake.musicOn; }
  void setMusicVolume(int v) override { g_fake.musicVolume = v; }
};

// Exactly 16 bytes; the module header below is 17. The test without a device passes these lengths
// as plain numbers.
const std::string kWav = "RIFF....WAVEfmt ";
const std::string kModule = "Extended Module: ";

struct Bass : ::testing::Test {
  // The process id and test name keep tests that run side by side out of each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("bass_test_" + std::to_string(getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    // Comes first, so nothing recorded by an earlier test is left when the library starts.
    g_fake = {};
    bass_detail::setMixerFactory([] { return std::make_unique<FakeMixer>(); });
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    std::filesystem::create_directories(dir / "Sound");
    std::ofstream(dir / "Sound" / "1.wav", std::ios::binary) << kWav;
    std::ofstream(dir / "Sound" / "0.xm", std::ios::binary) << kModule;
  }
  void TearDown() override {
    // Destroys the fake mixer while the factory is still set; the result is ignored because a test
    // may have freed the library itself.
    BASS_Free();
    bass_detail::setMixerFactory(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string file(const char* name) const { return (dir / name).string(); }
  // Asks for "sound" where the folder is "Sound", so each load from disk also relies on the search
  // ignoring case.
  HSAMPLE sample(DWORD max, DWORD flags) {
    return BASS_SampleLoad(BASS_FALSE, file("sound/1.wav").c_str(), 0, 0, max, flags);
  }
  // Sets the volume before the start, so the library has to store it and send it on play. With no
  // channel to be had it returns 0, and the two calls on that handle fail unnoticed.
  HCHANNEL play(HSAMPLE s, int volume = 100) {
    const HCHANNEL c = BASS_SampleGetChannel(s, BASS_TRUE);
    BASS_ChannelSetAttributes(c, 0, volume, 0);
    BASS_ChannelPlay(c, BASS_TRUE);
    return c;
  }
};

TEST_F(Bass, SecondInitIsRefused) {
  EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
}

TEST_F(Bass, SampleLoadsFromAFileFoundByAnyCaseOrFromMemory) {
  EXPECT_NE(sample(65, BASS_SAMPLE_OVER_POS), 0u);
  EXPECT_NE(BASS_SampleLoad(BASS_TRUE, kWav.data(), 0, static_cast<DWORD>(kWav.size()), 1, 0), 0u);
  // Three failures, three codes: no such file, a file whose header isn't a sound's, and a good
  // file with a limit of 0.
  EXPECT_EQ(BASS_SampleLoad(BASS_FALSE, file("sound/9.wav").c_str(), 0, 0, 65, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  EXPECT_EQ(BASS_SampleLoad(BASS_FALSE, file("sound/0.xm").c_str(), 0, 0, 65, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
  EXPECT_EQ(BASS_SampleLoad(BASS_FALSE, file("sound/1.wav").c_str(), 0, 0, 0, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
}

// Fills all 65 places, then asks for one more. The first started has the lowest start number, so
// its place is taken and its handle retired.
TEST_F(Bass, A65PlaybackSampleTakesOverTheOneFurthestAlong) {
  const HSAMPLE s = sample(65, BASS_SAMPLE_OVER_POS);
  std::vector<HCHANNEL> channels;
  for (int i = 0; i < 65; ++i) channels.push_back(play(s));
  for (HCHANNEL c : channels) EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(g_fake.playing.size(), 65u);
  const HCHANNEL extra = play(s);
  ASSERT_NE(extra, 0u);
  EXPECT_EQ(BASS_ChannelIsActive(extra), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(BASS_ChannelIsActive(channels[0]), BASS_ACTIVE_STOPPED);  // the first started went
  for (size_t i = 1; i < channels.size(); ++i) EXPECT_EQ(BASS_ChannelIsActive(channels[i]), BASS_ACTIVE_PLAYING);
  // Still 65: the old sound was stopped before the new one started, so the take-over didn't add a
  // channel.
  EXPECT_EQ(g_fake.playing.size(), 65u);
  // Stopping an old handle now does nothing to the playback that took its place.
  BASS_ChannelStop(channels[0]);
  EXPECT_EQ(BASS_ChannelIsActive(extra), BASS_ACTIVE_PLAYING);
}

TEST_F(Bass, WithoutTakeOverAFullSampleGivesNoChannel) {
  const HSAMPLE s = sample(2, 0);
  play(s);
  play(s);
  // Both places are busy and the flags allow no take-over, so the refusal comes from the sample's
  // limit, with 254 mixer channels still free.
  EXPECT_EQ(BASS_SampleGetChannel(s, BASS_TRUE), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);
}

TEST_F(Bass, AFinishedPlaybackFreesItsPlace) {
  // A single place, so the second playback can succeed only by reusing the first one's.
  const HSAMPLE s = sample(1, 0);
  const HCHANNEL first = play(s);
  g_fake.playing.clear();  // it played to its end
  EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_STOPPED);
  const HCHANNEL second = play(s);
  EXPECT_NE(second, 0u);
  EXPECT_EQ(BASS_ChannelIsActive(second), BASS_ACTIVE_PLAYING);
}

// The volumes are 90, 10 and 50, so the newcomer at 80 takes the place of the 10. The quietest was
// started second, which rules out a choice by age.
TEST_F(Bass, OverVolumeTakesTheQuietestPlayback) {
  const HSAMPLE s = sample(3, BASS_SAMPLE_OVER_VOL);
  const HCHANNEL loud = play(s, 90), quiet = play(s, 10), middle = play(s, 50);
  play(s, 80);
  EXPECT_EQ(BASS_ChannelIsActive(quiet), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(loud), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(BASS_ChannelIsActive(middle), BASS_ACTIVE_PLAYING);
}

TEST_F(Bass, ChannelStopPlayAgainAndVolume) {
  const HSAMPLE s = sample(65, BASS_SAMPLE_OVER_POS);
  const HCHANNEL c = play(s, 50);
  ASSERT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_PLAYING);
  // One sound is playing, so the first entry is its channel.
  const int mixerChannel = g_fake.playing.begin()->first;
  EXPECT_EQ(g_fake.volume[mixerChannel], 50);
  EXPECT_TRUE(BASS_ChannelSetAttributes(c, 0, 70, 0));
  // Changed while playing, so it reaches the mixer at once.
  EXPECT_EQ(g_fake.volume[mixerChannel], 70);
  DWORD volume = 0;
  EXPECT_TRUE(BASS_ChannelGetAttributes(c, nullptr, &volume, nullptr));
  EXPECT_EQ(volume, 70u);
  // One over the limit: refused.
  EXPECT_FALSE(BASS_ChannelSetAttributes(c, 0, 101, 0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  EXPECT_TRUE(BASS_ChannelStop(c));
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_STOPPED);
  EXPECT_TRUE(g_fake.playing.empty());
  // A stop doesn't retire the handle, so the same channel plays again without asking for a new
  // one.
  EXPECT_TRUE(BASS_ChannelPlay(c, BASS_TRUE));
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_PLAYING);
  EXPECT_TRUE(BASS_ChannelPause(c));
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_PAUSED);
  // Without restart, a paused playback resumes.
  EXPECT_TRUE(BASS_ChannelPlay(c, BASS_FALSE));
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_PLAYING);
}

TEST_F(Bass, OneSlotPlaysOneSoundAtATimeAsTheGameAsksIt) {
  // The game's rule: a slot asks for a new playback only when its last one is not playing.
  const HSAMPLE engine = sample(65, BASS_SAMPLE_OVER_POS);
  HCHANNEL slot = 0;
  int started = 0;
  for (int tick = 0; tick < 10; ++tick) {
    // On the first tick slot is 0, an unknown handle, which reads as stopped and so starts a
    // sound. The other nine ticks find it playing and skip.
    if (BASS_ChannelIsActive(slot) == BASS_ACTIVE_PLAYING) continue;
    slot = play(engine, 50);
    ++started;
  }
  EXPECT_EQ(started, 1);
  BASS_ChannelStop(slot);
  EXPECT_NE(BASS_ChannelIsActive(slot), BASS_ACTIVE_PLAYING);
}

TEST_F(Bass, BadHandlesAreRefused) {
  // 0 is what failed loads return; 12345 stands for a number that names nothing here.
  for (DWORD h : {0u, 12345u}) {
    EXPECT_FALSE(BASS_ChannelPlay(h, BASS_TRUE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_ChannelStop(h));
    EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
    EXPECT_FALSE(BASS_ChannelSetAttributes(h, 0, 50, 0));
    EXPECT_EQ(BASS_SampleGetChannel(h, BASS_TRUE), 0u);
    EXPECT_FALSE(BASS_MusicSetAttribute(h, BASS_MUSIC_ATTRIB_VOL, 50));
  }
}

TEST_F(Bass, AutofreeMusicIsFreedWhenStopped) {
  // Upper case against a file saved as Sound/0.xm. The flags must include autofree, or the stop
  // below would not free the music.
  const HMUSIC m = BASS_MusicLoad(BASS_FALSE, file("SOUND/0.XM").c_str(), 0, 0, 0x40804, 0);
  ASSERT_NE(m, 0u);
  // The music isn't current yet, so this is just stored; the check after the play shows that
  // starting sends it to the mixer.
  EXPECT_TRUE(BASS_MusicSetAttribute(m, BASS_MUSIC_ATTRIB_VOL, 100));
  EXPECT_TRUE(BASS_ChannelPlay(m, BASS_TRUE));
  EXPECT_EQ(g_fake.musicVolume, 100);
  EXPECT_EQ(BASS_ChannelIsActive(m), BASS_ACTIVE_PLAYING);
  EXPECT_TRUE(BASS_ChannelSetAttributes(m, 0, 25, 0));  // the volume slider
  EXPECT_EQ(g_fake.musicVolume, 25);
  EXPECT_TRUE(BASS_ChannelStop(m));
  EXPECT_FALSE(g_fake.musicOn);
  EXPECT_EQ(g_fake.freedMusic.size(), 1u);
  // The stop erased the music, so its handle is now unknown.
  EXPECT_FALSE(BASS_MusicSetAttribute(m, BASS_MUSIC_ATTRIB_VOL, 50));  // gone
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(Bass, KeptMusicSurvivesStopAndAnotherMusicReplacesIt) {
  const HMUSIC kept = BASS_MusicLoad(BASS_FALSE, file("sound/0.xm").c_str(), 0, 0, BASS_MUSIC_LOOP, 0);
  const HMUSIC next = BASS_MusicLoad(BASS_TRUE, kModule.data(), 0, static_cast<DWORD>(kModule.size()),
                                     BASS_MUSIC_LOOP | BASS_MUSIC_AUTOFREE, 0);
  ASSERT_NE(kept, 0u);
  ASSERT_NE(next, 0u);
  BASS_ChannelPlay(kept, BASS_TRUE);
  BASS_ChannelStop(kept);
  EXPECT_EQ(BASS_ChannelIsActive(kept), BASS_ACTIVE_STOPPED);
  // Still accepted after the stop, because this music was loaded without autofree.
  EXPECT_TRUE(BASS_MusicSetAttribute(kept, BASS_MUSIC_ATTRIB_VOL, 40));
  EXPECT_EQ(BASS_MusicGetAttribute(kept, BASS_MUSIC_ATTRIB_VOL), 40u);
  BASS_ChannelPlay(kept, BASS_TRUE);
  // One music plays at a time, so starting this one stops the other without a call for it.
  BASS_ChannelPlay(next, BASS_TRUE);
  EXPECT_EQ(BASS_ChannelIsActive(kept), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(next), BASS_ACTIVE_PLAYING);
  // The first file exists but has a sound's header, the second doesn't exist; either way the
  // handle is 0.
  EXPECT_EQ(BASS_MusicLoad(BASS_FALSE, file("sound/1.wav").c_str(), 0, 0, 0, 0), 0u);
  EXPECT_EQ(BASS_MusicLoad(BASS_FALSE, file("sound/5.xm").c_str(), 0, 0, 0, 0), 0u);
}

TEST_F(Bass, AutofreeMusicThatEndsByItselfGoes) {
  const HMUSIC m = BASS_MusicLoad(BASS_FALSE, file("sound/0.xm").c_str(), 0, 0, BASS_MUSIC_AUTOFREE, 0);
  BASS_ChannelPlay(m, BASS_TRUE);
  g_fake.musicOn = false;  // played to its end
  // This query does the freeing: the library clears an ended autofree music before looking up the
  // handle, so the answer is stopped and the music has been freed once.
  EXPECT_EQ(BASS_ChannelIsActive(m), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(g_fake.freedMusic.size(), 1u);
}

TEST_F(Bass, FreeStopsEverythingAndLaterCallsFail) {
  const HSAMPLE s = sample(65, BASS_SAMPLE_OVER_POS);
  const HCHANNEL c = play(s);
  EXPECT_TRUE(BASS_Free());
  EXPECT_TRUE(g_fake.playing.empty());
  // After the free a query still answers stopped, with the error code telling why.
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_EQ(BASS_SampleGetChannel(s, BASS_TRUE), 0u);
  ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));  // for TearDown
}

// Doesn't use the fixture, whose SetUp requires BASS_Init to succeed.
TEST(BassWithoutDevice, EverythingIsQuietlyRefused) {
  g_fake = {};
  g_fake.deviceMissing = true;
  bass_detail::setMixerFactory([] { return std::make_unique<FakeMixer>(); });
  EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  // The data is valid, so the refusal comes from the failed init alone.
  EXPECT_EQ(BASS_SampleLoad(BASS_TRUE, kWav.data(), 0, 16, 65, 0x20000), 0u);
  EXPECT_EQ(BASS_SampleGetChannel(0, BASS_TRUE), 0u);
  EXPECT_FALSE(BASS_ChannelPlay(0, BASS_TRUE));
  EXPECT_EQ(BASS_ChannelIsActive(0), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_MusicLoad(BASS_TRUE, kModule.data(), 0, 17, 0x40804, 0), 0u);
  // Nothing was initialised, so there is nothing to free and the call reports failure.
  EXPECT_FALSE(BASS_Free());
  // There is no TearDown to do this here, and the fake must not stay installed.
  bass_detail::setMixerFactory(nullptr);
}

}  // namespace
