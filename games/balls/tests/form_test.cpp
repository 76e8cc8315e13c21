// The form of Orvanel without a window: start-up from the generated data, the handlers, the
// frame, and a start-up that fails half way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <kit/random.h>
#include <kit/vkeys.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Unit1.h"

namespace balls {
namespace {

namespace fs = std::filesystem;

// Start-up reads its files from the working directory, as the program does after --data.
class InDirectory {
 public:
  explicit InDirectory(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(old_); }

 private:
  fs::path old_;
};

fs::path Data() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return fs::path(root ? root : "data") / "balls";
}

TEST(Form, StartsFromTheDataAndEveryTickRunsTheWholeFrame) {
  InDirectory here(Data());
  kit::random::seed(4);
  TForm1 form(false);
  form.DoCreate();
  ASSERT_TRUE(form.Started());
  EXPECT_EQ(form.Caption, "Orvanel");
  EXPECT_EQ(form.ClientWidth, 1034);
  EXPECT_EQ(form.ClientHeight, 778);
  EXPECT_EQ(form.Timer1->Interval, 3u);
  EXPECT_EQ(form.Game.SlopeMap.Width, 1024);
  EXPECT_EQ(form.Font->GlyphWidth, 16);
  for (int i = 0; i < 10; ++i) form.Timer1Timer(&form);
  EXPECT_EQ(form.Ticks(), 10);
  EXPECT_EQ(form.Graph->PresentCount(), 10);
  EXPECT_EQ(form.Game.IntroTime, 3000 - 40) << "the overlay's time runs with the frames";
}

// The form timer asks for 3 ms and fires on the system's tick: 64 frames a second, the pace
// the game was made at. The overlay's 750 frames last about 11.7 s of game time.
TEST(Form, RunsAtTheSystemTicksPaceAndTheOverlayLastsAboutTwelveSeconds) {
  InDirectory here(Data());
  kit::random::seed(4);
  TForm1 form(false);
  form.DoCreate();
  ASSERT_TRUE(form.Started());
  long frame = 0;
  const auto playUntil = [&](double seconds) {
    for (; frame <= seconds * 60; ++frame) form.Timer1->Poll(static_cast<uint64_t>(frame * 1000.0 / 60));
  };
  playUntil(1);
  EXPECT_NEAR(form.Ticks(), 64, 1) << "ticks in a second of 60 Hz passes";
  playUntil(10);
  EXPECT_GT(form.Game.IntroTime, 0) << "the instructions still show at 10 s";
  EXPECT_NEAR(form.Ticks(), 640, 1);
  playUntil(11.5);
  EXPECT_GT(form.Game.IntroTime, 0);
  playUntil(12);
  EXPECT_EQ(form.Game.IntroTime, 0) << "and are gone by 12 s";
}

TEST(Form, EveryKeyDownPushesAgainAndTheFormGetsTheClicks) {
  InDirectory here(Data());
  kit::random::seed(4);
  TForm1 form(false);
  form.DoCreate();
  ASSERT_TRUE(form.Started());
  const TBall before = form.Game.Balls[0];
  for (int repeat = 0; repeat < 3; ++repeat) form.DispatchKeyDown(kit::vk::Right, 0);
  EXPECT_FLOAT_EQ(form.Game.Balls[0].VX, before.VX + 3 * before.Radius / 32);
  form.Game.Balls[0].X = 200;
  form.Game.Balls[0].Y = 100;
  form.Game.Balls[0].VX = form.Game.Balls[0].VY = 0;
  form.DispatchMouseDown(vcl::mbRight, 0, 200, 150);  // over the drawing surface
  EXPECT_FLOAT_EQ(form.Game.Balls[0].VY, -1000.0f / 50 / 1) << "pushed up, away from the click";
  for (int i = 1; i < BallCount; ++i)
    EXPECT_TRUE(std::isfinite(form.Game.Balls[i].VX)) << "balls still piled at the corner get no NaN";
}

TEST(Form, AFailedStartUpLeavesAFormThatNeverRunsTheFrame) {
  const fs::path empty = fs::temp_directory_path() / ("balls_empty_" + std::to_string(getpid()));
  fs::create_directories(empty);
  {
    InDirectory here(empty);
    TForm1 form(false);
    form.DoCreate();  // "test.jpg" is missing: the error box (stderr here) and no more
    EXPECT_FALSE(form.Started());
    form.Timer1Timer(&form);
    uint16_t key = kit::vk::Left;
    form.FormKeyDown(&form, key, 0);
    form.FormMouseDown(&form, vcl::mbLeft, 0, 10, 10);
    EXPECT_EQ(form.Ticks(), 0);
    EXPECT_EQ(form.Particles, nullptr);
  }
  fs::remove_all(empty);
}

}  // namespace
}  // namespace balls
