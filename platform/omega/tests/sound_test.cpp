#include "engine_run.h"

#include <assets/sound.h>
#include <assets/sound_file.h>

#include <gtest/gtest.h>

namespace {

class EngineSound : public EngineRun {
 protected:
  void SetUp() override {
    EngineRun::SetUp();
    assets::Sound tone = assets::Sound::silence(2.0);
    for (size_t i = 0; i < tone.samples.size(); ++i) tone.samples[i] = 0.2f * ((i / 50) % 2 ? 1.0f : -1.0f);
    assets::writeWav(dir_ / "beep.wav", tone);
    assets::writeOgg(dir_ / "music.ogg", tone);
  }
};

int gPlaying = -1;
int gResults[4];

// SDL's disk driver plays into a file in real time, so sounds stay busy for their length
// (with the dummy driver there is no mixer at all).
TEST_F(EngineSound, ASoundOverlapsWithAsManyCopiesAsItWasLoadedWith) {
  const std::string before = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir_ / "played.raw").c_str(), 1);
  OE_RegProcedure(OE_PROC_LOAD, [] {
    Snd_Init();
    const int snd = Snd_LoadFromFile("BEEP.wav", 2);
    gResults[0] = snd;
    for (int i = 0; i < 3; ++i) Snd_Play(snd, 0, i == 0 ? 0 : -600, 0, 0);
    gResults[1] = Snd_LoadFromFile("missing.wav", 1);
    gResults[2] = Media_Play("music.ogg", 1);
    gResults[3] = Media_Play("missing.ogg", 1);
  });
  OE_RegProcedure(OE_PROC_DRAW, [] { gPlaying = omega_engine::state().app->audio().playingCount(); });
  run(1);
  setenv("SDL_AUDIODRIVER", before.c_str(), 1);
  EXPECT_NE(gResults[0], 0);
  EXPECT_EQ(gPlaying, 2);
  EXPECT_EQ(gResults[1], 0);
  EXPECT_EQ(gResults[2], 1);
  EXPECT_EQ(gResults[3], 0);
}

TEST_F(EngineSound, ACloseRequestGoesToItsProcedureWhichMayStayOpen) {
  static int closes = 0, frames = 0;
  closes = frames = 0;
  OE_RegProcedure(OE_PROC_CLOSE, [] { ++closes; });
  OE_RegProcedure(OE_PROC_DRAW, [] { ++frames; });
  run(10, "2 quit\n");
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(frames, 10); // it did not quit
  closes = frames = 0;
  OE_RegProcedure(OE_PROC_CLOSE, [] {
    ++closes;
    OE_Quit();
  });
  run(10, "2 quit\n");
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(frames, 3); // the frame of the request is still drawn
}

} // namespace
