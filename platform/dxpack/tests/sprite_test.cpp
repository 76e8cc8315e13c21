/*
 * Checks the sprite tree by its effects: the order of steps and deletions is read from two logs,
 * and drawing is read back as pixels of a small surface. The fixture wires an engine to that
 * surface and supplies images of known colours; LogSprite writes to the logs and can run a hook in
 * the middle of a step, which lets tests change the tree while the engine walks it. Parameterised
 * cases cover animation steps and quarter turns, and the last test goes through the component that
 * wraps an engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxpack/draw.h"
#include "dxpack/sprite.h"
#include "test_images.h"

using namespace dx;
using namespace dxtest;

namespace {

// Records its moves and its end in shared logs.
class LogSprite : public TImageSprite {
 public:
  LogSprite(TSprite* parent, std::string name, std::vector<std::string>& moves, std::vector<std::string>& freed)
      : TImageSprite(parent), name_(std::move(name)), moves_(moves), freed_(freed) {}
  ~LogSprite() override { freed_.push_back(name_); }
  // Runs at the end of the step, while the engine's Move is still on the stack.
  std::function<void()> onMove;

 protected:
  void DoMove(int MoveCount) override {
    // The base step goes first, so the animation has already advanced when the hook runs.
    TImageSprite::DoMove(MoveCount);
    moves_.push_back(name_);
    if (onMove) onMove();
  }

 private:
  std::string name_;
  std::vector<std::string>& moves_;
  std::vector<std::string>& freed_;
};

struct EngineFixture : ::testing::Test {
  // The logs outlive the engine, whose sprites write into them as they go.
  std::vector<std::string> moves, freed;
  TDirectDrawSurface surface{8, 8};
  TPictureCollection images;
  // Declared last and so destroyed first: its sprites go while the images and the surface they
  // point to still exist.
  TSpriteEngine engine;

  EngineFixture() { engine.Surface = &surface; }

  TPictureCollectionItem* solid(uint32_t colour, int w = 8, int h = 8) {
    // The running count makes a fresh name for each picture: c0, c1 and so on.
    TPictureCollectionItem* item = images.Add("c" + std::to_string(images.Count()));
    fillFrames(*item, w, h, {colour});
    return item;
  }

  // The engine owns the result, because the constructor adds the sprite to its parent; tests must
  // not delete it themselves.
  LogSprite* sprite(const std::string& name, int z, uint32_t colour = kWhite) {
    auto* s = new LogSprite(&engine, name, moves, freed);
    s->Z = z;
    s->Image = solid(colour);
    s->Width = s->Height = 8;
    return s;
  }

  uint32_t pixel(int x, int y) const { return surface.Bitmap().PixelAt(x, y); }
};

// The sprites are created out of Z order, and the two tanks share Z 1 to test the tie. Each
// picture covers the whole surface, so a pixel shows whichever sprite was drawn last.
TEST_F(EngineFixture, DrawsAndMovesInAscendingZThenCreationOrder) {
  sprite("shell", 2, kBlue);
  sprite("background", -1, kWhite);
  sprite("tankA", 1, kGreen);
  sprite("explosion", 0, kRed);
  sprite("tankB", 1, kGreen);
  engine.Move(1);
  EXPECT_EQ(moves, (std::vector<std::string>{"background", "explosion", "tankA", "tankB", "shell"}));
  engine.Draw();
  EXPECT_EQ(pixel(3, 3), kBlue);  // the highest Z ends on top
}

TEST_F(EngineFixture, ZChangedAfterCreationTakesEffect) {
  LogSprite* low = sprite("low", 0, kRed);
  sprite("high", 1, kGreen);
  // Z is an ordinary field, and the order is worked out anew on each walk, so a change after
  // creation needs no further call.
  low->Z = 5;
  engine.Draw();
  EXPECT_EQ(pixel(0, 0), kRed);
}

TEST_F(EngineFixture, InvisibleSpritesAreNotDrawnButStillMove) {
  LogSprite* s = sprite("hidden", 0, kRed);
  s->Visible = false;
  surface.Fill(0);
  engine.Move(1);
  engine.Draw();
  EXPECT_EQ(pixel(0, 0), kBlack);
  EXPECT_EQ(moves.size(), 1u);
}

TEST_F(EngineFixture, DeadSpritesLiveUntilTheEngineFreesThem) {
  LogSprite* a = sprite("a", 0);
  sprite("b", 0);
  a->Dead();
  EXPECT_TRUE(a->Deaded());
  EXPECT_EQ(engine.Count(), 2);
  engine.Move(1);
  EXPECT_EQ(moves.size(), 2u);  // a marked sprite still takes its step
  engine.Dead();
  EXPECT_EQ(engine.Count(), 1);
  EXPECT_EQ(freed, std::vector<std::string>{"a"});
}

TEST_F(EngineFixture, DeadFreesMarkedChildrenAtAnyDepthAndParentsTakeTheirChildren) {
  LogSprite* parent = sprite("parent", 0);
  auto* child = new LogSprite(parent, "child", moves, freed);
  new LogSprite(child, "grandchild", moves, freed);
  EXPECT_EQ(engine.AllCount(), 3);
  // Only the middle sprite is marked. Its unmarked child goes with it, while the parent above
  // stays, which leaves one sprite of three.
  child->Dead();
  engine.Dead();
  EXPECT_EQ(engine.AllCount(), 1);
  EXPECT_THAT(freed, ::testing::UnorderedElementsAre("grandchild", "child"));
  parent->Dead();
  engine.Dead();
  EXPECT_EQ(engine.AllCount(), 0);
}

// Outside a Move nothing is walking the list, so Clear deletes at once and needs no Dead
// afterwards.
TEST_F(EngineFixture, ClearFreesEverySprite) {
  sprite("a", 0);
  sprite("b", 1);
  engine.Clear();
  EXPECT_EQ(engine.Count(), 0);
  EXPECT_EQ(freed.size(), 2u);
}

TEST_F(EngineFixture, ClearDuringMoveIsDeferredToDead) {
  LogSprite* a = sprite("a", 0);
  sprite("b", 1);
  // The first sprite clears the engine from inside its own step. Both sprites are only marked
  // then, so b still takes its step and both names reach freed at the engine's Dead.
  a->onMove = [this] { engine.Clear(); };
  engine.Move(1);
  EXPECT_EQ(moves, (std::vector<std::string>{"a", "b"}));  // b was not freed under the loop
  EXPECT_TRUE(freed.empty());
  engine.Dead();
  EXPECT_EQ(engine.Count(), 0);
  EXPECT_EQ(freed.size(), 2u);
}

// The walk goes over a copy made before the new sprite existed, so it misses the first tick. In
// the second tick its Z of -5 puts it ahead of a.
TEST_F(EngineFixture, SpriteCreatedDuringMoveStartsMovingNextTick) {
  LogSprite* a = sprite("a", 0);
  a->onMove = [this, a] {
    a->onMove = nullptr;
    sprite("spawned", -5);
  };
  engine.Move(1);
  EXPECT_EQ(moves, std::vector<std::string>{"a"});
  engine.Move(1);
  EXPECT_EQ(moves, (std::vector<std::string>{"a", "spawned", "a"}));
}

TEST_F(EngineFixture, SpritesWithMovedOffAreSkipped) {
  LogSprite* a = sprite("a", 0);
  a->Moved = false;
  engine.Move(1);
  EXPECT_TRUE(moves.empty());
}

// Move(moveCount) is called ticks times, and expectedPos is where AnimPos should end. For four
// looped frames, nine steps of 0.5 make 4.5, which wraps to 0.5.
struct AnimCase {
  int count;
  bool looped;
  double speed;
  int moveCount;
  int ticks;
  double expectedPos;
};

class AnimationStep : public EngineFixture, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(AnimationStep, AdvancesBySpeedTimesMoveCount) {
  const AnimCase c = GetParam();
  LogSprite* s = sprite("s", 0);
  s->AnimCount = c.count;
  s->AnimLooped = c.looped;
  s->AnimSpeed = c.speed;
  for (int i = 0; i < c.ticks; ++i) engine.Move(c.moveCount);
  // Steps such as 0.2 have no exact binary form, so repeated sums are compared with a tolerance.
  EXPECT_NEAR(s->AnimPos, c.expectedPos, 1e-9);
  EXPECT_GE(s->AnimFrame(), 0);
  EXPECT_LT(s->AnimFrame(), c.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationStep,
                         ::testing::Values(AnimCase{4, true, 0.5, 1, 3, 1.5},    // plain steps
                                           AnimCase{4, true, 0.5, 1, 9, 0.5},    // wrapped round
                                           AnimCase{4, true, 0.25, 3, 2, 1.5},   // lag multiplies
                                           AnimCase{4, true, 2.5, 1, 1, 2.5},    // big step
                                           AnimCase{4, true, 0.0, 1, 10, 0.0},   // still
                                           AnimCase{8, false, 0.2, 1, 20, 4.0},  // not yet at the end
                                           AnimCase{8, false, 0.2, 1, 100, 7.0}  // stops on the last frame
                                           ));

TEST_F(EngineFixture, NonLoopedAnimationEndsExactlyOnItsLastFrame) {
  // An explosion's test is AnimPos == AnimCount - 1, so the end must be exact.
  LogSprite* s = sprite("boom", 0);
  // Five frames at 0.2 a tick take 25 ticks. Rounding may leave the sum just short of 5, which
  // costs one more tick before the clamp sets exactly 5, hence the limit of 26.
  s->AnimCount = 6;
  s->AnimSpeed = 0.2;
  int ticks = 0;
  // The cap on ticks turns a missed end into a failure instead of an endless loop.
  while (s->AnimPos != s->AnimCount - 1 && ticks < 1000) {
    engine.Move(1);
    ++ticks;
  }
  EXPECT_EQ(s->AnimPos, 5.0);
  EXPECT_LE(ticks, 26);
}

TEST_F(EngineFixture, DrawsTheFrameOfAnimPos) {
  auto* s = new TImageSprite(&engine);
  TPictureCollectionItem* item = images.Add("frames");
  fillFrames(*item, 8, 8, {kRed, kGreen, kBlue});
  s->Image = item;
  s->AnimCount = 3;
  s->AnimPos = 1.7;
  engine.Draw();
  EXPECT_EQ(pixel(4, 4), kGreen);
}

// Position (3.9, 1.2) becomes (3, 1), so the 2 x 2 picture covers columns 3 and 4 and rows 1 and
// 2. The pixels just outside must stay black.
TEST_F(EngineFixture, ImageSpriteDrawsAtTruncatedPosition) {
  auto* s = new TImageSprite(&engine);
  s->Image = solid(kRed, 2, 2);
  s->X = 3.9;
  s->Y = 1.2;
  surface.Fill(0);
  engine.Draw();
  EXPECT_EQ(pixel(2, 1), kBlack);
  EXPECT_EQ(pixel(3, 1), kRed);
  EXPECT_EQ(pixel(4, 2), kRed);
  EXPECT_EQ(pixel(5, 2), kBlack);
}

// An "up" picture: a marked top row on a plain body.
struct Rotation {
  // 256 units make a full turn, so 64 is a quarter.
  int angle;
  int markX, markY;  // where the mark lands on an 8 x 8 surface
};

class RotatedSprite : public EngineFixture, public ::testing::WithParamInterface<Rotation> {};

TEST_P(RotatedSprite, QuarterTurnsMoveTheTopEdgeClockwise) {
  TPictureCollectionItem* item = images.Add("up");
  fillFrames(*item, 8, 8, {kGreen});
  for (int x = 0; x < 8; ++x) item->Picture->ScanLine(0)[x] = kRed;
  auto* s = new TImageSpriteEx(&engine);
  s->Image = item;
  s->Width = s->Height = 8;
  s->Angle = GetParam().angle;
  surface.Fill(0);
  engine.Draw();
  EXPECT_EQ(pixel(GetParam().markX, GetParam().markY), kRed);
  EXPECT_EQ(pixel(4, 4), kGreen);
  int red = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) red += pixel(x, y) == kRed;
  EXPECT_EQ(red, 8);  // exact quarter turns lose no pixel
}

// The marked top row lands on the right edge at 64, the bottom at 128 and the left at 192. An
// angle of 320 goes once round and matches 64.
INSTANTIATE_TEST_SUITE_P(Quarters, RotatedSprite,
                         ::testing::Values(Rotation{0, 3, 0}, Rotation{64, 7, 3}, Rotation{128, 4, 7},
                                           Rotation{192, 0, 4}, Rotation{256 + 64, 7, 3}));

TEST_F(EngineFixture, RotationOfANonSquareSpriteKeepsItsCentre) {
  TDirectDrawSurface big(32, 32);
  engine.Surface = &big;
  TPictureCollectionItem* item = images.Add("tall");
  fillFrames(*item, 4, 12, {kRed});
  auto* s = new TImageSpriteEx(&engine);
  s->Image = item;
  s->Width = 4;
  s->Height = 12;
  s->X = 14;
  s->Y = 10;  // centre (16, 16)
  s->Angle = 64;
  big.Fill(0);
  engine.Draw();
  // Starts inside out, so the first red pixel sets all four sides. The + 1 below makes right and
  // bottom exclusive, as in the expected rectangle.
  vcl::TRect box{99, 99, -1, -1};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (big.Bitmap().PixelAt(x, y) == kRed) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  // Turned about (16, 16), the 4 x 12 sprite becomes 12 wide and 4 high: 6 to each side gives 10
  // to 22, and 2 up and down gives 14 to 18.
  EXPECT_EQ(box, vcl::Rect(10, 14, 22, 18));
}

TEST_F(EngineFixture, InBetweenAnglesBlendInsideTheTurnedBox) {
  TPictureCollectionItem* item = images.Add("up");
  fillFrames(*item, 4, 4, {kRed});
  auto* s = new TImageSpriteEx(&engine);
  s->Image = item;
  s->Width = s->Height = 4;
  s->X = s->Y = 2;
  // The diamond reaches about 2.83 pixels from its centre (4, 4) along the axes. The middle of
  // pixel (2, 2) is 1.5 away both ways, 3 in sum, and so lies outside.
  s->Angle = 32;  // an eighth of a turn: a diamond
  surface.Fill(0);
  engine.Draw();
  EXPECT_EQ(pixel(4, 4) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixel(2, 2), kBlack);  // the corner of the unturned square is empty now
  EXPECT_EQ(pixel(0, 0), kBlack);
}

TEST_F(EngineFixture, AlphaFadesAnExtendedSprite) {
  auto* s = new TImageSpriteEx(&engine);
  s->Image = solid(kWhite);
  s->Width = s->Height = 8;
  s->Alpha = 128;
  surface.Fill(0);
  engine.Draw();
  const uint32_t p = pixel(4, 4);
  // White at alpha 128 over black comes to about 128 in each channel; the margin of 2 allows for
  // rounding.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);
}

TEST_F(EngineFixture, BackgroundDrawsItsMapOnceOrTiled) {
  TDirectDrawSurface big(20, 20);
  engine.Surface = &big;
  auto* bg = new TBackgroundSprite(&engine);
  bg->Image = solid(kGreen, 8, 8);
  bg->SetMapSize(1, 1);
  big.Fill(0);
  engine.Draw();
  EXPECT_EQ(big.Bitmap().PixelAt(7, 7), kGreen);
  EXPECT_EQ(big.Bitmap().PixelAt(8, 8), kBlack);
  bg->Tile = true;
  // The 8-pixel map now repeats from x = -5, with copies at 3, 11 and 19, so both the left and the
  // right edge of the surface are covered.
  bg->X = 3;
  engine.Draw();
  EXPECT_EQ(big.Bitmap().PixelAt(19, 19), kGreen);
  EXPECT_EQ(big.Bitmap().PixelAt(0, 19), kGreen);
  // The map has a single cell, so emptying it leaves every repeat undrawn.
  bg->SetChip(0, 0, -1);  // a hole in the map
  big.Fill(0);
  engine.Draw();
  EXPECT_EQ(big.Bitmap().PixelAt(10, 10), kBlack);
}

TEST_F(EngineFixture, TransparentColourIsLeftOut) {
  TPictureCollectionItem* item = images.Add("keyed");
  fillFrames(*item, 8, 8, {kBlack});
  item->Picture->ScanLine(4)[4] = kRed;
  item->Transparent = true;
  item->TransparentColor = vcl::clBlack;
  auto* s = new TImageSprite(&engine);
  s->Image = item;
  surface.Fill(0x0000FF);
  engine.Draw();
  EXPECT_EQ(pixel(0, 0), kBlue);
  EXPECT_EQ(pixel(4, 4), kRed);
  // The key is looked up at draw time: switching it off shows the black pixels on the very next
  // draw.
  item->Transparent = false;
  engine.Draw();
  EXPECT_EQ(pixel(0, 0), kBlack);
}

TEST(DXSpriteEngine, DrawsOnTheScreenControlsSurfaceOnlyWhenItCanDraw) {
  TDXSpriteEngine engine(nullptr);
  TDXDraw draw(nullptr);
  draw.Width = draw.Height = 4;
  // The surface is fetched from the control at each Draw, so the control may be initialised after
  // it is assigned here.
  engine.DXDraw = &draw;
  TPictureCollection images;
  TPictureCollectionItem* item = images.Add("w");
  fillFrames(*item, 4, 4, {kWhite});
  auto* s = new TImageSprite(engine.Engine);
  s->Image = item;
  engine.Draw();  // not initialised: nothing to draw on, no crash
  draw.Initialize();
  engine.Draw();
  EXPECT_EQ(draw.Surface->Bitmap().PixelAt(1, 1), kWhite);
}

}  // namespace
