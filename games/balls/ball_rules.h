// The rules of the ball game as plain state and functions (unit Unit1's physics and input):
// 64 balls on a slope map whose red and green tilt the ground and whose dark blue marks holes,
// scoring in the bottom-left corner, the arrow-key and mouse pushes and the overlay's timing.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace balls {

class TParticleEngine;

inline constexpr int BallCount = 64;
inline constexpr int kIntroStart = 3000;
// The scoring corner: x below, y above.
inline constexpr float kScoreMaxX = 130, kScoreMinY = 666;
inline constexpr int kHoleBlue = 10;  // blue below this is a hole
inline constexpr float kFriction = 0.95f;

struct TBall {
  float X = 0, Y = 0;
  float VX = 0, VY = 0;
  float Radius = 4;
  int32_t FireSlot = -1;
  bool Gone = false;
};

// The slope map in memory: 0xAARRGGBB pixels; everything outside reads white.
struct TSlopeMap {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t PixelAt(float x, float y) const;
};

struct TGameState {
  std::array<TBall, BallCount> Balls{};
  int32_t Score = 0;
  int32_t IntroTime = kIntroStart;
  int32_t FireEffect = -1, HoleEffect = -1;
  TSlopeMap SlopeMap;
};

// Start-up step 7: all balls at (0, 0) at rest with radius 4 + Random(10); one in 30 burns.
void PlaceBalls(TGameState& game, TParticleEngine& particles);

// Step 1 of the frame: every ball in play reads the map, scores or drops, rolls, collides,
// slows, bounces off the walls and takes its fire along.
void MoveBalls(TGameState& game, TParticleEngine& particles);
// One ball's step (MoveBalls in index order).
void MoveBall(TGameState& game, TParticleEngine& particles, int i);

// The arrow keys push every ball (lost ones too) by radius / 32; other keys do nothing.
// Returns whether the key was an arrow.
bool PushByKey(TGameState& game, uint16_t key);
// A click at (x, y) pushes every ball straight away from it by 1000 / distance. A ball right
// on the point has no direction to go and is left as it is, as is one for which the push
// would not be a finite speed.
void PushFromPoint(TGameState& game, int x, int y);

// The instruction overlay of one frame: while IntroTime > 0 it counts down by 4 and gives the
// box's alpha and the text colour; shown is false once it has run out.
struct TOverlay {
  bool Shown = false;
  uint32_t BoxColour = 0;
  uint32_t TextColour = 0;
};
TOverlay AdvanceIntro(TGameState& game);

int BallsGone(const TGameState& game);

}  // namespace balls
