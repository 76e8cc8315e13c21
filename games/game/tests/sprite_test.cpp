// Sprite frames: their texture corners and timing.
#include "rules_fixture.h"
#include "uSprite.h"

using namespace game;

namespace {

TAnimation anim(const char* name, int frames, int fps, uint16_t fw, uint16_t fh, int tw, int th) {
  // The aggregate takes fps before frames, the reverse of this helper's own parameters. The last
  // field is the texture, left at 0 so that no image has to be loaded.
  return {name, fps, frames, fw, fh, tw, th, 0};
}

// Frames count from 1 along the rows. In the grid case, a 32 by 32 sheet of 16 by 16 tiles, frame
// 3 starts the second row at U 0, V 0.5.
TEST_F(GameRules, FrameCornersWrapFrameOneToTheFirstTile) {
  struct Case {
    TAnimation a;
    int frame;
    double u, v, du, dv;
  };
  const Case cases[] = {
      {anim("run", 2, 10, 32, 32, 64, 32), 1, 0.0, 1.0, 0.5, 1.0}, // v 1 repeats as 0: the first tile
      {anim("run", 2, 10, 32, 32, 64, 32), 2, 0.5, 0.0, 0.5, 1.0},
      {anim("one", 1, 1, 256, 256, 256, 256), 1, 0.0, 1.0, 1.0, 1.0},
      {anim("grid", 4, 5, 16, 16, 32, 32), 2, 0.5, 0.0, 0.5, 0.5},
      {anim("grid", 4, 5, 16, 16, 32, 32), 3, 0.0, 0.5, 0.5, 0.5},
      {anim("grid", 4, 5, 16, 16, 32, 32), 4, 0.5, 0.5, 0.5, 0.5},
      {anim("grid", 4, 5, 16, 16, 32, 32), 1, 0.0, 1.0, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    TSprite s(5, 32, 32);
    s.AddAnim(c.a);
    s.SetAnim(c.a.Name);
    s.CurrFrame = c.frame;
    // Corner 0 is where the tile starts and corner 2 lies opposite; corner 1 shares the far U and
    // corner 3 the far V.
    const TUV* q = s.Corners();
    EXPECT_DOUBLE_EQ(q[0].U, c.u) << c.a.Name << " " << c.frame;
    EXPECT_DOUBLE_EQ(q[0].V, c.v) << c.a.Name << " " << c.frame;
    EXPECT_DOUBLE_EQ(q[2].U, c.u + c.du);
    EXPECT_DOUBLE_EQ(q[2].V, c.v + c.dv);
    EXPECT_DOUBLE_EQ(q[1].U, c.u + c.du);
    EXPECT_DOUBLE_EQ(q[3].V, c.v + c.dv);
    EXPECT_EQ(s.CoordFrame, c.frame);
  }
}

TEST_F(GameRules, CornersAreRecomputedOnlyWhenTheFrameChanges) {
  TSprite s(5, 32, 32);
  s.AddAnim(anim("run", 2, 10, 32, 32, 64, 32));
  s.SetAnim("run");
  s.Corners();
  s.Corner[0].U = 9; // a stale value stays while the frame is the same
  EXPECT_EQ(s.Corners()[0].U, 9);
  s.CurrFrame = 2;
  EXPECT_EQ(s.Corners()[0].U, 0.5);
}

// The cases fit whole-number 50 / fps plus one: 50 / 10 + 1 = 6 ticks, 50 / 1 + 1 = 51 and 50 / 25
// + 1 = 3.
TEST_F(GameRules, AnimationTiming) {
  struct Case {
    int fps, frames, ticksPerFrame;
  };
  for (const Case& c : {Case{10, 2, 6}, Case{1, 2, 51}, Case{25, 3, 3}}) {
    TSprite s(5, 32, 32);
    s.AddAnim(anim("a", c.frames, c.fps, 32, 32, 32 * c.frames, 32));
    s.SetAnim("a");
    std::vector<int> frames;
    // One frame's length beyond a full cycle, so the step from the last frame back to frame 1 is
    // checked too.
    for (int t = 0; t < c.ticksPerFrame * (c.frames + 1); ++t) {
      s.Animate();
      frames.push_back(s.CurrFrame);
    }
    for (size_t t = 0; t < frames.size(); ++t)
      EXPECT_EQ(frames[t], 1 + int((t + 1) / c.ticksPerFrame) % c.frames) << c.fps << " fps, tick " << t + 1;
  }
}

TEST_F(GameRules, AnUnknownAnimationStopsOnFrameOneAndIsLoggedOnce) {
  TSprite s(5, 32, 32);
  s.AddAnim(anim("walk", 2, 10, 32, 32, 64, 32));
  s.AddAnim(anim("run", 2, 10, 32, 32, 64, 32));
  s.SetAnim("run");
  EXPECT_EQ(s.CurAnim, 2);
  // The sixth tick brings frame 2, so the failed lookup below has a frame to reset.
  for (int t = 0; t < 6; ++t) s.Animate();
  EXPECT_EQ(s.CurrFrame, 2);
  s.SetAnim("Run"); // names are case-sensitive
  EXPECT_EQ(newLines(), std::vector<std::string>{"Невозможно найти анимацию Run"});
  EXPECT_EQ(s.CurAnim, 1);
  EXPECT_EQ(s.CurrFrame, 1);
  EXPECT_FALSE(s.Playing);
  for (int t = 0; t < 20; ++t) s.Animate();
  EXPECT_EQ(s.CurrFrame, 1);
  EXPECT_EQ(newLines(), std::vector<std::string>{});
}

TEST_F(GameRules, ASpriteHoldsOneAnimationLessThanItsCapacity) {
  TSprite s(3, 8, 8);
  // Animation numbers start at 1, so capacity 3 leaves places 1 and 2, and the third AddAnim is
  // dropped.
  for (const char* n : {"a", "b", "c"}) s.AddAnim(anim(n, 1, 1, 8, 8, 8, 8));
  EXPECT_EQ(s.AnimCount, 2);
  TSprite empty(5, 8, 8); // nothing added: drawing data stays sane
  empty.SetAnim("none");
  EXPECT_EQ(empty.Corners()[2].U, 1.0);
}

} // namespace
