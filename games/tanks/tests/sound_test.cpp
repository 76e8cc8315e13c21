// What the game plays, heard through a recording output: the engine in each tank's slot,
// shots in slot 65, explosions, the music of each level and the volume track bar.
#include <bass/mixer.h>
#include <gtest/gtest.h>

#include <kit/random.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "main.h"
#include "u_wave.h"

namespace tanks {
namespace {

using Bytes = std::vector<uint8_t>;

// Sounds play until stopped (or until the test ends them): nothing depends on real time.
struct Heard {
  std::vector<Bytes> sounds, musics;  // by id - 1
  std::map<int, int> playing;         // mixer channel -> sound id
  std::map<int, int> volume;          // mixer channel -> last volume set
  struct Play {
    int sound, channel;
  };
  std::vector<Play> plays;
  std::vector<int> stops;
  int music = 0;  // playing music id, 0 none
  int musicVolume = -1;
  std::vector<int> musicPlays, musicFreed;
};
Heard g_heard;

class RecordingMixer : public bass_detail::Mixer {
 public:
  bool open(int) override { return true; }
  void close() override {}
  int loadSound(std::span<const uint8_t> bytes) override {
    g_heard.sounds.emplace_back(bytes.begin(), bytes.end());
    return static_cast<int>(g_heard.sounds.size());
  }
  void freeSound(int) override {}
  int play(int sound, bool) override {
    int channel = 0;
    while (g_heard.playing.count(channel)) ++channel;
    g_heard.playing[channel] = sound;
    g_heard.plays.push_back({sound, channel});
    return channel;
  }
  bool playing(int channel) const override { return g_heard.playing.count(channel) > 0; }
  void stop(int channel) override {
    g_heard.playing.erase(channel);
    g_heard.stops.push_back(channel);
  }
  void pause(int, bool) override {}
  void setVolume(int channel, int v) override { g_heard.volume[channel] = v; }
  void setPan(int, int) override {}
  int loadMusic(std::span<const uint8_t> bytes) override {
    g_heard.musics.emplace_back(bytes.begin(), bytes.end());
    return static_cast<int>(g_heard.musics.size());
  }
  void freeMusic(int music) override { g_heard.musicFreed.push_back(music); }
  bool playMusic(int music, bool) override {
    g_heard.music = music;
    g_heard.musicPlays.push_back(music);
    return true;
  }
  void stopMusic() override { g_heard.music = 0; }
  void pauseMusic(bool) override {}
  bool musicPlaying() const override { return g_heard.music != 0; }
  void setMusicVolume(int v) override { g_heard.musicVolume = v; }
};

Bytes FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TankSound : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard = {};
    bass_detail::setMixerFactory([] { return std::make_unique<RecordingMixer>(); });
    ResetGame();
    form = new TMainForm(false);
    kit::random::seed(4);
    form->FormCreate(form);
    form->Scr->Initialize();
    for (int n = 1; n <= 3; ++n) sampleOfSound[SoundId(FileBytes("sound/" + std::to_string(n) + ".wav"))] = n;
    ASSERT_EQ(sampleOfSound.size(), 3u) << "the three samples load as three sounds";
    // The engine's phases: the file turned to start 1/8, 2/8... of the way in.
    const Bytes engine = FileBytes("sound/1.wav");
    for (size_t i = 0; i < g_heard.sounds.size(); ++i)
      for (int phase = 0; phase < TMainForm::kEnginePhases; ++phase)
        if (g_heard.sounds[i] == RotatedWave(engine, static_cast<double>(phase) / TMainForm::kEnginePhases))
          sampleOfSound[static_cast<int>(i) + 1] = 1;
  }
  void TearDown() override {
    form->Free();
    ResetGame();
    bass_detail::setMixerFactory(nullptr);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) form->DXTimerTimer(form, 1);
  }
  static int SoundId(const Bytes& bytes) {
    for (size_t i = 0; i < g_heard.sounds.size(); ++i)
      if (g_heard.sounds[i] == bytes) return static_cast<int>(i) + 1;
    return 0;
  }
  // The music file number (0..4) of the music now playing, -1 when none or unknown.
  static int MusicNumber() {
    if (g_heard.music == 0) return -1;
    const Bytes& playing = g_heard.musics[g_heard.music - 1];
    for (int n = 0; n <= 4; ++n)
      if (FileBytes("sound/" + std::to_string(n) + ".xm") == playing) return n;
    return -1;
  }
  bool Sounding(int slot) const { return BASS_ChannelIsActive(form->Channels[slot]) == BASS_ACTIVE_PLAYING; }
  int Volume(int slot) const {
    DWORD volume = 0;
    BASS_ChannelGetAttributes(form->Channels[slot], nullptr, &volume, nullptr);
    return static_cast<int>(volume);
  }
  int Plays(int sample) const {
    int n = 0;
    for (const auto& p : g_heard.plays) n += sampleOfSound.count(p.sound) && sampleOfSound.at(p.sound) == sample;
    return n;
  }
  void StartBattle() {
    form->BitBtnStart->Click();
    form->BitBtnLevelStart->Click();
    Ticks(1);
  }
  TMainForm* form = nullptr;
  std::map<int, int> sampleOfSound;  // recorded sound id -> sample number
};

TEST_F(TankSound, EngineRunsInEachDrivingTanksOwnSlotAndStopsOnArrival) {
  StartBattle();
  Robot* a = LiveTank(1);  // (6,15)
  Robot* b = LiveTank(3);  // (8,15)
  OrderMove(*a, a->Col, a->Row - 1);
  OrderMove(*b, b->Col, b->Row - 1);
  Ticks(1);
  EXPECT_TRUE(Sounding(a->Id));
  EXPECT_TRUE(Sounding(b->Id));
  EXPECT_EQ(Volume(a->Id), 50);
  EXPECT_NE(form->Channels[a->Id], form->Channels[b->Id]);
  EXPECT_EQ(Plays(1), 2);
  ASSERT_EQ(g_heard.plays.size(), 2u);
  EXPECT_NE(g_heard.plays[0].sound, g_heard.plays[1].sound) << "the two engines run at phases of their own";
  Ticks(29);
  EXPECT_EQ(Plays(1), 2) << "a slot that still plays is not started again";
  EXPECT_TRUE(Sounding(a->Id));
  Ticks(1);  // 31 ticks: a pixel short, engine stopped
  EXPECT_FALSE(Sounding(a->Id));
  Ticks(1);  // the last pixel starts and stops it once more
  EXPECT_FALSE(Sounding(a->Id));
  EXPECT_EQ(Plays(1), 4);
  Ticks(5);
  EXPECT_EQ(Plays(1), 4);
}

// The 16-bit samples of a WAV file's data chunk, as -1..1.
std::vector<float> Pcm(const Bytes& wav) {
  static const uint8_t kData[] = {'d', 'a', 't', 'a'};
  auto at = std::search(wav.begin(), wav.end(), std::begin(kData), std::end(kData));
  std::vector<float> out;
  for (auto p = at + 8; at != wav.end() && p + 1 < wav.end(); p += 2)
    out.push_back(static_cast<int16_t>(*p | *(p + 1) << 8) / 32768.0f);
  return out;
}

// The share of mixed samples at or past full scale when the sounds play together at volume.
double ClippedShare(const std::vector<std::vector<float>>& sounds, float volume) {
  size_t length = 0, clipped = 0;
  for (const auto& s : sounds) length = std::max(length, s.size());
  for (size_t i = 0; i < length; ++i) {
    float sum = 0;
    for (const auto& s : sounds) sum += i < s.size() ? volume * s[i] : 0.0f;
    clipped += std::abs(sum) >= 1.0f;
  }
  return length ? static_cast<double>(clipped) / static_cast<double>(length) : 0.0;
}

// The whole battalion moves off on one order: what the mixer is given must stay clear of full
// scale, where the engines started in step used to clip (two samples in five with eight).
TEST_F(TankSound, ABattalionMovingOffTogetherDoesNotClip) {
  StartBattle();
  const int steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  for (int i = 1; i <= LiveCount; ++i) {  // every tank of both sides, each to a free neighbour
    Robot* tank = LiveTank(i);
    for (const auto& step : steps) {
      OrderMove(*tank, tank->Col + step[0], tank->Row + step[1]);
      if (tank->TargetCol != tank->Col || tank->TargetRow != tank->Row) break;
    }
  }
  Ticks(1);
  std::vector<std::vector<float>> engines;
  for (const auto& play : g_heard.plays)
    if (sampleOfSound.count(play.sound) && sampleOfSound.at(play.sound) == 1)
      engines.push_back(Pcm(g_heard.sounds[static_cast<size_t>(play.sound) - 1]));
  ASSERT_GE(engines.size(), 6u) << "most of the tanks drive";
  const float volume = Volume(LiveTank(1)->Id) / 100.0f;
  EXPECT_EQ(ClippedShare(engines, volume), 0.0);
  const std::vector<std::vector<float>> inStep(engines.size(), Pcm(FileBytes("sound/1.wav")));
  const std::vector<std::vector<float>> twiceAsMany(2 * engines.size(), Pcm(FileBytes("sound/1.wav")));
  std::printf("%zu engines at volume %.2f: clipped %.4f%% as played, %.4f%% in step, %.4f%% for %zu in step\n",
              engines.size(), volume, 100 * ClippedShare(engines, volume), 100 * ClippedShare(inStep, volume),
              100 * ClippedShare(twiceAsMany, volume), twiceAsMany.size());
}

TEST_F(TankSound, ShotsShareSlot65AndExplosionsSoundInTheDeadTanksSlot) {
  StartBattle();
  Robot* shooter = LiveTank(1);
  Fire(*shooter);
  EXPECT_TRUE(Sounding(kShotSlot));
  EXPECT_EQ(Volume(kShotSlot), 100);
  EXPECT_EQ(Plays(2), 1);
  Fire(*LiveTank(3));
  EXPECT_EQ(Plays(2), 1) << "a shot while the last one still sounds is not heard";
  g_heard.playing.clear();  // every sound has played out
  Fire(*LiveTank(3));
  EXPECT_EQ(Plays(2), 2);

  Robot* still = LiveTank(9);  // computer tank at (7,2), at rest
  const int stillId = still->Id;
  still->HP = 0;
  Robot* driving = LiveTank(4);  // player tank at (8,16), its engine running
  const int drivingId = driving->Id;
  OrderMove(*driving, driving->Col + 1, driving->Row);
  Ticks(2);
  ASSERT_TRUE(Sounding(drivingId));
  driving->HP = -5;
  Ticks(1);
  EXPECT_EQ(Plays(3), 1) << "only the still tank's explosion: the other slot was busy";
  EXPECT_TRUE(Sounding(stillId));
  EXPECT_EQ(Volume(stillId), 100);
}

TEST_F(TankSound, TitleMusicThenOneTunePerLevelAtTheVolumeOfTheTrackBar) {
  EXPECT_EQ(MusicNumber(), 0);
  EXPECT_EQ(g_heard.musicVolume, 100);
  form->BitBtnStart->Click();
  form->VolTrackBar->SetPosition(1);
  EXPECT_EQ(g_heard.musicVolume, 25) << "the playing music follows the bar at once";
  form->BitBtnLevelStart->Click();
  const int first = MusicNumber();
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 4);
  EXPECT_EQ(g_heard.musicVolume, 25) << "and each later music is loaded at that volume";
  EXPECT_EQ(g_heard.musicFreed.size(), 1u) << "the title music is freed when it stops";

  // Levels 1 and 2 draw from tunes 1..4, later levels from 0..4.
  std::map<int, int> early, late;
  for (int round = 0; round < 60; ++round) {
    LevelNo = round % 2 ? 2 : 7;
    ShowSameLevel();
    form->BitBtnLevelStart->Click();
    ++(LevelNo <= 2 ? early : late)[MusicNumber()];
  }
  EXPECT_EQ(early.count(0), 0u);
  EXPECT_EQ(early.count(-1), 0u);
  EXPECT_EQ(late.count(-1), 0u);
  EXPECT_EQ(late.size(), 5u) << "all five tunes come up in 30 later levels";
  EXPECT_EQ(g_heard.musicVolume, 25);
  EXPECT_EQ(g_heard.musicFreed.size(), 61u);
}

}  // namespace
}  // namespace tanks
