// The ball rules on small slope maps: rolling, collisions, walls, scoring, holes, pushes and
// the overlay's timing.
#include <gtest/gtest.h>

#include <kit/random.h>
#include <kit/vkeys.h>

#include <cmath>

#include "ball_rules.h"
#include "engine_fixture.h"

namespace balls {
namespace {

// The arguments must lie in 0..255, as nothing masks them and a larger one would spill into the
// next channel. Pixel(127, 127, 200) is 0xFF7F7FC8.
constexpr uint32_t Pixel(int r, int g, int b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// A game on a map of one colour with every ball out of play except those a test sets up,
// and a fire and a hole effect that do nothing visible.
class Rules : public ::testing::Test {
 protected:
  TParticleEngine particles{nullptr, nullptr};
  TGameState game;

  // The engine cannot be assigned, so it is destroyed and built again in place. That lets a test
  // call SetUp repeatedly and start each case with empty lists and effect indices counted from 0.
  void SetUp() override {
    particles.~TParticleEngine();
    new (&particles) TParticleEngine(nullptr, nullptr);
    game = TGameState{};
    game.FireEffect = particles.AddEffect(testing::Emitter(1, 0), testing::Particle());
    game.HoleEffect = particles.AddEffect(testing::Emitter(0.1, 0), testing::Particle());
    Map(400, 800, Pixel(127, 127, 200));
    for (TBall& b : game.Balls) b.Gone = true;
  }
  void Map(int w, int h, uint32_t colour) { game.SlopeMap = {w, h, std::vector<uint32_t>(size_t(w) * h, colour)}; }
  // Resets the whole ball before placing it, which also brings it back into play. The reference
  // points into game.Balls, so it shows the ball's state after each move.
  TBall& Ball(int i, float x, float y, float radius = 8) {
    TBall& b = game.Balls[size_t(i)];
    b = TBall{};
    b.X = x;
    b.Y = y;
    b.Radius = radius;
    return b;
  }
};

TEST_F(Rules, AConstantSlopeAcceleratesUntilFrictionHoldsTheSpeed) {
  Map(400, 300, Pixel(127 + 16, 127 - 8, 200));  // pushes left by 1/16 and down by 1/32 a tick
  TBall& b = Ball(0, 200, 100);
  MoveBalls(game, particles);
  // The ball rolls by the full 0.0625 before friction takes its 5 %, so VX is -0.059375 while X is
  // already 199.9375.
  EXPECT_FLOAT_EQ(b.VX, -16 / 256.0f * 0.95f);
  EXPECT_FLOAT_EQ(b.X, 200 - 16 / 256.0f);
  EXPECT_FLOAT_EQ(b.Y, 100 + 8 / 256.0f);
  for (int i = 0; i < 150; ++i) MoveBalls(game, particles);
  // v = 0.95 (v + a): the speed settles at 19 a.
  EXPECT_NEAR(b.VX, -19 * 16 / 256.0, 1e-3);
  EXPECT_NEAR(b.VY, 19 * 8 / 256.0, 1e-3);
}

TEST_F(Rules, AHeadOnPairTradesSpeedsWeightedByTheOthersRadiusAndSeparates) {
  TBall& a = Ball(0, 100, 100, 6);
  TBall& b = Ball(1, 118, 100, 10);
  a.VX = 2;
  b.VX = -1;
  MoveBalls(game, particles);
  // Ball 0 moves to 102 and touches ball 1 (distance 16 = 6 + 10): ball 1 gets 6/16 of
  // twice ball 0's speed, ball 0 10/16 of twice ball 1's old one. Ball 1 then rolls to 119.5,
  // apart again. Both lose 5 % to friction.
  EXPECT_FLOAT_EQ(a.X, 102);
  EXPECT_FLOAT_EQ(a.VX, 10.0f / 16 * -1 * 2 * 0.95f);
  EXPECT_FLOAT_EQ(b.VX, 6.0f / 16 * 2 * 2 * 0.95f);
  EXPECT_FLOAT_EQ(b.X, 119.5f);
  EXPECT_EQ(a.VY, 0.0f);
  EXPECT_EQ(b.VY, 0.0f);
}

TEST_F(Rules, OverlappingBallsArePushedApartHalfTheOverlapEach) {
  TBall& a = Ball(0, 100, 100, 10);
  TBall& b = Ball(1, 100, 112, 10);  // 8 too close
  // Only ball 0 is stepped, so this also shows that one ball's step shifts its partner. The radii
  // add up to 20 and the distance is 12: the overlap of 8 moves each by 4.
  MoveBall(game, particles, 0);
  EXPECT_FLOAT_EQ(a.Y, 96);
  EXPECT_FLOAT_EQ(b.Y, 116);
  EXPECT_FLOAT_EQ(a.X, 100);
}

TEST_F(Rules, BallsOnOnePointPartInSpreadOutDirectionsWithoutNaN) {
  kit::random::seed(1);
  PlaceBalls(game, particles);  // all 64 at (0, 0)
  for (int frame = 0; frame < 400; ++frame) MoveBalls(game, particles);
  int coincident = 0;
  for (int i = 0; i < BallCount; ++i) {
    const TBall& a = game.Balls[size_t(i)];
    // Checked before the positions are compared, because NaN equals nothing: balls with NaN
    // coordinates would otherwise count as neatly separated.
    ASSERT_TRUE(std::isfinite(a.X) && std::isfinite(a.Y) && std::isfinite(a.VX) && std::isfinite(a.VY)) << i;
    for (int j = i + 1; j < BallCount; ++j) {
      const TBall& b = game.Balls[size_t(j)];
      if (a.X == b.X && a.Y == b.Y) ++coincident;
    }
  }
  EXPECT_EQ(coincident, 0);
  // They have spread over the map rather than moving as one lump along the wall.
  float maxX = 0, maxY = 0;
  for (const TBall& b : game.Balls) {
    maxX = std::max(maxX, b.X);
    maxY = std::max(maxY, b.Y);
  }
  EXPECT_GT(maxX, 40);
  EXPECT_GT(maxY, 40);
}

TEST_F(Rules, OutsideTheMapReadsWhiteSoTheRightEdgePushesLeftAndUp) {
  Map(400, 300, Pixel(127, 127, 200));
  EXPECT_EQ(game.SlopeMap.PixelAt(400, 10), 0xFFFFFFFFu);
  EXPECT_EQ(game.SlopeMap.PixelAt(-1, 10), 0xFFFFFFFFu);
  EXPECT_EQ(game.SlopeMap.PixelAt(10, NAN), 0xFFFFFFFFu);
  EXPECT_EQ(game.SlopeMap.PixelAt(399.9f, 299.9f), Pixel(127, 127, 200));
  // The map's columns end before 400, so this ball stands just outside and reads white. Each
  // channel then pushes by (255 - 127) / 256 = 0.5.
  TBall& b = Ball(0, 400, 150);
  MoveBall(game, particles, 0);
  EXPECT_FLOAT_EQ(b.X, 400 - 0.5f);
  EXPECT_FLOAT_EQ(b.Y, 150 - 0.5f);
  EXPECT_FALSE(b.Gone) << "white has blue 255: no hole";
}

TEST_F(Rules, WallsTurnTheBallBackAndHoldItInside) {
  Map(400, 300, Pixel(127, 127, 200));
  TBall& b = Ball(0, 2, 299, 5);
  b.VX = -5;
  b.VY = 4;
  MoveBall(game, particles, 0);
  // The centre is what the walls hold, not the rim: 2 - 5 = -3 is set to 0 despite the radius of
  // 5, and 299 + 4 = 303 to 300.
  EXPECT_EQ(b.X, 0.0f);
  EXPECT_FLOAT_EQ(b.VX, 5 * 0.95f);
  EXPECT_EQ(b.Y, 300.0f);
  EXPECT_FLOAT_EQ(b.VY, -4 * 0.95f);
}

TEST_F(Rules, ScoringAndHoles) {
  struct Case {
    const char* what;
    float x, y;
    int blue;
    bool burning;
    int score;
    bool gone;
  };
  // The scoring corner is x below 130 and y above 666, both edges excluded, and a hole is blue
  // below 10. The flat colour gives no slope, so a ball set on an edge stays exactly there.
  for (const Case& c : {Case{"plain ball in the corner", 20, 700, 200, false, 1, true},
                        Case{"burning ball in the corner", 20, 700, 200, true, 4, true},
                        Case{"on the corner's edge x = 130", 130, 700, 200, false, 0, false},
                        Case{"on the corner's edge y = 666", 20, 666, 200, false, 0, false},
                        Case{"hole", 200, 300, 9, false, 0, true},
                        Case{"burning ball into a hole scores nothing", 200, 300, 5, true, 0, true},
                        Case{"blue 10 is ground", 200, 300, 10, false, 0, false},
                        Case{"a hole in the corner: both", 20, 700, 0, true, 4, true}}) {
    // Each case needs a fresh score and engine, since the fixture's own SetUp ran only once for
    // the whole loop.
    SetUp();
    Map(400, 800, Pixel(127, 127, c.blue));
    TBall& b = Ball(0, c.x, c.y);
    if (c.burning) b.FireSlot = particles.StartEmitter(game.FireEffect, true, c.x, c.y);
    const int fire = b.FireSlot;
    // Taken before the move, because a lost ball's FireSlot becomes -1. For a ball that does not
    // burn this is null and is not used.
    const ParticleRecord* fireRecord = particles.EmitterOf(fire);
    const int itemsBefore = particles.ItemCount();
    MoveBalls(game, particles);
    EXPECT_EQ(game.Score, c.score) << c.what;
    EXPECT_EQ(b.Gone, c.gone) << c.what;
    if (c.gone) {
      EXPECT_EQ(b.FireSlot, -1) << c.what;
      // The fire's slot may already carry the hole's burst; the fire itself is ending.
      if (c.burning) {
        // KillEmitter writes -1 into Life and leaves the record in the list until the next Update,
        // so the pointer can still be read here.
        EXPECT_EQ(fireRecord->Life, -1.0) << c.what;
      }
      // The killed fire still counts as an item, so a higher count can only come from a newly
      // started emitter.
      EXPECT_GE(particles.ItemCount(), itemsBefore + 1) << c.what << ": a hole effect starts";
    }
    const float x = b.X;
    MoveBalls(game, particles);
    EXPECT_EQ(game.Score, c.score) << c.what << ": a gone ball takes no further part";
    if (c.gone) {
      EXPECT_EQ(b.X, x) << c.what;
    }
  }
}

TEST_F(Rules, ABallThatDropsStillFinishesItsStep) {
  // Red 64 above the neutral 127 pushes left by 64 / 256 = 0.25, and blue 0 makes the whole map a
  // hole.
  Map(400, 800, Pixel(127 + 64, 127, 0));
  TBall& b = Ball(0, 200, 300);
  MoveBalls(game, particles);
  EXPECT_TRUE(b.Gone);
  EXPECT_FLOAT_EQ(b.X, 200 - 0.25f) << "it still rolled in this frame";
}

TEST_F(Rules, FireFollowsItsBall) {
  TBall& b = Ball(0, 200, 300);
  b.VX = 3;
  b.FireSlot = particles.StartEmitter(game.FireEffect, true, 200, 300);
  MoveBalls(game, particles);
  // Exact equality is right here: converting the ball's float to double loses nothing.
  EXPECT_EQ(particles.EmitterOf(b.FireSlot)->X, double{b.X});
  EXPECT_EQ(particles.EmitterOf(b.FireSlot)->Y, double{b.Y});
}

TEST_F(Rules, ArrowKeysPushEveryBallByItsRadiusLostOnesToo) {
  TBall& lost = Ball(0, 10, 10, 8);
  lost.Gone = true;
  TBall& big = Ball(1, 100, 100, 12);
  EXPECT_TRUE(PushByKey(game, kit::vk::Left));
  EXPECT_TRUE(PushByKey(game, kit::vk::Down));
  EXPECT_TRUE(PushByKey(game, kit::vk::Down));
  EXPECT_FALSE(PushByKey(game, kit::vk::Space));
  // The push is radius / 32: 0.25 for radius 8 and 0.375 for radius 12.
  EXPECT_FLOAT_EQ(lost.VX, -0.25f);
  EXPECT_FLOAT_EQ(big.VX, -12 / 32.0f);
  EXPECT_FLOAT_EQ(big.VY, 2 * 12 / 32.0f);
  EXPECT_TRUE(PushByKey(game, kit::vk::Right));
  EXPECT_TRUE(PushByKey(game, kit::vk::Up));
  EXPECT_FLOAT_EQ(big.VX, 0);
  EXPECT_FLOAT_EQ(big.VY, 12 / 32.0f);
}

TEST_F(Rules, AClickPushesStraightAwayByAThousandOverTheDistance) {
  TBall& a = Ball(0, 100, 100);
  TBall& onTheSpot = Ball(1, 50, 60);
  PushFromPoint(game, 70, 100);  // 30 to the left of ball 0
  EXPECT_FLOAT_EQ(a.VX, 1000.0f / 30);
  EXPECT_FLOAT_EQ(a.VY, 0);
  // The first click pushed this ball too, so the second is checked against the saved speed and not
  // against 0.
  const float vx = onTheSpot.VX, vy = onTheSpot.VY;
  PushFromPoint(game, 50, 60);  // right on ball 1's centre: no direction
  EXPECT_EQ(onTheSpot.VX, vx);
  EXPECT_EQ(onTheSpot.VY, vy);
  EXPECT_TRUE(std::isfinite(a.VX) && std::isfinite(a.VY));
}

// Opaque while IntroTime >= 1024 (494 frames); the fade then starts at 1020 div 4 = 255.
TEST_F(Rules, TheOverlayShowsFor750FramesOpaqueForTheFirst494) {
  int shown = 0, opaque = 0;
  TOverlay first = AdvanceIntro(game), last;
  ++shown;
  opaque += (first.TextColour >> 24) == 255;
  for (;;) {
    const TOverlay o = AdvanceIntro(game);
    if (!o.Shown) break;
    last = o;
    ++shown;
    opaque += (o.TextColour >> 24) == 255;
  }
  // IntroTime falls by 4 before each frame is coloured, so the shown frames run from 2996 down to
  // 0, and the last one has alpha 0.
  EXPECT_EQ(shown, 750);
  EXPECT_EQ(opaque, 495);
  EXPECT_EQ(first.BoxColour, uint32_t(2996 / 12) << 24);
  EXPECT_EQ(first.TextColour, 0xFFFFFFFFu);
  TGameState fading;
  fading.IntroTime = 1024 + 4 * 2;
  // The result at 1028 is dropped; the next three calls see 1024, 1020 and 1016, the last giving
  // 254, or 0xFE.
  AdvanceIntro(fading);
  EXPECT_EQ(AdvanceIntro(fading).TextColour, 0xFFFFFFFFu) << "1024: still opaque";
  EXPECT_EQ(AdvanceIntro(fading).TextColour, 0xFFFFFFFFu) << "1020 div 4";
  EXPECT_EQ(AdvanceIntro(fading).TextColour, 0xFEFFFFFFu) << "1016 div 4";
  EXPECT_EQ(last.TextColour, 0x00FFFFFFu);
  EXPECT_FALSE(AdvanceIntro(game).Shown) << "gone for good";
}

TEST_F(Rules, PlacedBallsPileAtTheCornerWithRadiiFourToThirteen) {
  // The fixed seed makes the radii and the choice of burning balls repeatable.
  kit::random::seed(11);
  PlaceBalls(game, particles);
  int burning = 0;
  for (const TBall& b : game.Balls) {
    EXPECT_EQ(b.X, 0.0f);
    EXPECT_GE(b.Radius, 4.0f);
    EXPECT_LE(b.Radius, 13.0f);
    EXPECT_FALSE(b.Gone);
    if (b.FireSlot >= 0) {
      ++burning;
      EXPECT_TRUE(particles.Slot(b.FireSlot).Active);
    }
  }
  EXPECT_LT(burning, 12);
  // SetUp had marked every ball as gone, so this shows that placing them brings all back into
  // play.
  EXPECT_EQ(BallsGone(game), 0);
}

}  // namespace
}  // namespace balls
