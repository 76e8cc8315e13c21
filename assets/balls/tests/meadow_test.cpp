// The meadow as the balls feel it: the generated slope map under the game's own rules, with
// no window and no player.
#include <gtest/gtest.h>

#include <kit/image.h>
#include <kit/random.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ball_rules.h"
#include "e_ParticleEngine.h"

namespace {

namespace fs = std::filesystem;

fs::path Data() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return fs::path(root ? root : "data") / "balls";
}

// Balls left alone for a minute of game time (64 frames a second) on the meadow: none may
// come to rest under the score, which is written at the top left corner.
TEST(Meadow, NoBallComesToRestUnderTheScore) {
  const kit::Image map = kit::loadImage(Data() / "test_Normal.jpg");
  ASSERT_EQ(map.width, 1024);
  constexpr int kSeeds = 20, kFrames = 60 * 64;
  const auto underTheScore = [](const balls::TBall& b) {
    return !b.Gone && b.X - b.Radius < 140 && b.Y - b.Radius < 24;  // "Score: 64" at (5, 5)
  };
  int resting = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    kit::random::seed(static_cast<uint32_t>(seed));
    balls::TParticleEngine particles(nullptr, nullptr);
    balls::TGameState game;
    game.FireEffect = particles.LoadEffect(Data() / "eXpendable.pee");
    game.HoleEffect = particles.LoadEffect(Data() / "Hole.pee");
    game.SlopeMap = {map.width, map.height, map.pixels};
    balls::PlaceBalls(game, particles);
    for (int frame = 0; frame < kFrames; ++frame) {
      balls::MoveBalls(game, particles);
      particles.Update(0.03);
    }
    int here = 0;
    for (const balls::TBall& b : game.Balls) here += underTheScore(b) && std::hypot(b.VX, b.VY) < 0.2f;
    resting += here;
  }
  std::printf("mean %.2f balls at rest under the score over %d seeds x 60 s\n", double(resting) / kSeeds, kSeeds);
  EXPECT_EQ(resting, 0);
}

}  // namespace
