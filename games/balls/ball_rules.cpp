/*
 * Moves the balls over the slope picture and keeps the score. MoveBalls takes the balls in index
 * order, and each one completes its whole step before the next begins, so later balls meet the new
 * positions and speeds of earlier ones. A ball that scores or falls is marked Gone and is then
 * skipped by movement and collisions. Key and mouse pushes change speeds only, which take effect
 * at the next step.
 */
#include "ball_rules.h"

#include <kit/random.h>
#include <kit/vkeys.h>

#include <cmath>
#include <numbers>

#include "e_ParticleEngine.h"

namespace balls {
namespace {

uint8_t red(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
uint8_t green(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
uint8_t blue(uint32_t c) { return static_cast<uint8_t>(c); }

// Two balls on the very same point have no line between them; each pair then parts along a
// direction of its own, spread round the circle by the golden ratio so that a whole pile
// opens out evenly instead of moving as one.
void PartingDirection(int i, int j, double& nx, double& ny) {
  // i * BallCount + j differs for each ordered pair. Pair (0, 1) gives 0.618 of a turn, about 222
  // degrees.
  const double turn = std::fmod((i * BallCount + j) * 0.6180339887498949, 1.0);
  nx = std::cos(2 * std::numbers::pi * turn);
  ny = std::sin(2 * std::numbers::pi * turn);
}

void Collide(TBall& a, TBall& b, int i, int j) {
  const double dx = double{b.X} - a.X, dy = double{b.Y} - a.Y;
  const double d = std::hypot(dx, dy);
  const double s = double{a.Radius} + b.Radius;
  // Written as a negation so that a distance that is not a number also counts as no contact.
  if (!(s >= d)) return;
  // b's speed is overwritten before a's is worked out from it, so the old values are kept.
  const float oldVX = b.VX, oldVY = b.VY;
  // Each ball receives the other's speed, scaled by the other's share of the radii. Equal radii
  // simply swap speeds, as 4 / 8 * 2 = 1; a ball of radius 12 hitting one of radius 4 at speed 1
  // sends it off at 1.5.
  b.VX = static_cast<float>(a.Radius / s * a.VX * 2);
  b.VY = static_cast<float>(a.Radius / s * a.VY * 2);
  a.VX = static_cast<float>(b.Radius / s * oldVX * 2);
  a.VY = static_cast<float>(b.Radius / s * oldVY * 2);
  double nx = 0, ny = 0;
  if (d > 0) {
    nx = dx / d;
    ny = dy / d;
  } else {
    PartingDirection(i, j, nx, ny);
  }
  // Each ball gives way by half the overlap: radii of 4 and 4 at distance 6 overlap by 2, so both
  // move 1 and end up just touching.
  const double half = (s - d) / 2;
  a.X = static_cast<float>(a.X - half * nx);
  a.Y = static_cast<float>(a.Y - half * ny);
  b.X = static_cast<float>(b.X + half * nx);
  b.Y = static_cast<float>(b.Y + half * ny);
}

void DropInto(TGameState& game, TParticleEngine& particles, TBall& ball) {
  ball.Gone = true;
  particles.StartEmitter(game.HoleEffect, false, ball.X, ball.Y);
}

}  // namespace

uint32_t TSlopeMap::PixelAt(float x, float y) const {
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  // Rejects values that are not numbers as well as huge ones, because converting those to long
  // would be undefined.
  if (!(std::abs(x) < 1e9f) || !(std::abs(y) < 1e9f)) return kWhite;
  const long px = static_cast<long>(std::trunc(x)), py = static_cast<long>(std::trunc(y));
  // White has blue 255, so the outside is never a hole, but its red and green do tilt: each takes
  // (255 - 127) / 256 = 0.5 off the speed.
  if (px < 0 || py < 0 || px >= Width || py >= Height) return kWhite;
  return Pixels[static_cast<size_t>(py) * Width + px];
}

void PlaceBalls(TGameState& game, TParticleEngine& particles) {
  for (TBall& b : game.Balls) {
    b = TBall{};
    // Gives radii from 4 to 13.
    b.Radius = static_cast<float>(4 + kit::random::integer(10));
    if (kit::random::integer(30) == 0) b.FireSlot = particles.StartEmitter(game.FireEffect, true, b.X, b.Y);
  }
}

void MoveBall(TGameState& game, TParticleEngine& particles, int i) {
  TBall& b = game.Balls[static_cast<size_t>(i)];
  // Read before the ball moves, so scoring, holes and tilt all go by where the last step left it.
  const uint32_t pixel = game.SlopeMap.PixelAt(b.X, b.Y);
  if (b.X < kScoreMaxX && b.Y > kScoreMinY) {
    game.Score += 1;
    if (b.FireSlot >= 0) {
      particles.KillEmitter(b.FireSlot);
      // Together with the point above, a burning ball brings 4.
      game.Score += 3;
    }
    DropInto(game, particles, b);
  }
  if (blue(pixel) < kHoleBlue) {
    if (b.FireSlot >= 0) particles.KillEmitter(b.FireSlot);
    DropInto(game, particles, b);
  }
  // 127 is level ground. Higher red pushes left and lower red pushes right; green does the same
  // for up and down.
  b.VX = static_cast<float>(b.VX - (red(pixel) - 127) / 256.0);
  b.VY = static_cast<float>(b.VY - (green(pixel) - 127) / 256.0);
  b.X += b.VX;
  b.Y += b.VY;
  for (int j = 0; j < BallCount; ++j)
    if (j != i && !game.Balls[static_cast<size_t>(j)].Gone) Collide(b, game.Balls[static_cast<size_t>(j)], i, j);
  b.VX *= kFriction;
  b.VY *= kFriction;
  const auto w = static_cast<float>(game.SlopeMap.Width), h = static_cast<float>(game.SlopeMap.Height);
  // The negated comparisons also catch a coordinate that is not a number and bring it back onto
  // the map.
  if (!(b.X > 0)) {
    b.VX = -b.VX;
    b.X = 0;
  }
  if (!(b.X < w)) {
    b.VX = -b.VX;
    b.X = w;
  }
  if (!(b.Y > 0)) {
    b.VY = -b.VY;
    b.Y = 0;
  }
  if (!(b.Y < h)) {
    b.VY = -b.VY;
    b.Y = h;
  }
  particles.MoveEmitter(b.FireSlot, b.X, b.Y);
}

void MoveBalls(TGameState& game, TParticleEngine& particles) {
  for (int i = 0; i < BallCount; ++i)
    if (!game.Balls[static_cast<size_t>(i)].Gone) MoveBall(game, particles, i);
}

bool PushByKey(TGameState& game, uint16_t key) {
  float dx = 0, dy = 0;
  switch (key) {
    case kit::vk::Left: dx = -1; break;
    case kit::vk::Up: dy = -1; break;
    case kit::vk::Right: dx = 1; break;
    case kit::vk::Down: dy = 1; break;
    default: return false;
  }
  for (TBall& b : game.Balls) {
    // Larger balls are pushed harder: radius 4 gains 0.125 and radius 13 about 0.41.
    b.VX += dx * b.Radius / 32;
    b.VY += dy * b.Radius / 32;
  }
  return true;
}

void PushFromPoint(TGameState& game, int x, int y) {
  for (TBall& b : game.Balls) {
    const double dx = x - double{b.X}, dy = y - double{b.Y};
    const double d = std::hypot(dx, dy);
    if (!(d > 0)) continue;
    // dx / d is the direction towards the click and 1000 / d the strength, so subtracting drives
    // the ball away: at distance 100 it gains a speed of 10.
    const double vx = b.VX - dx / d * 1000 / d, vy = b.VY - dy / d * 1000 / d;
    // Tested after narrowing, since a value that fits a double can still be too large for the
    // float that stores it.
    if (!std::isfinite(static_cast<float>(vx)) || !std::isfinite(static_cast<float>(vy))) continue;
    b.VX = static_cast<float>(vx);
    b.VY = static_cast<float>(vy);
  }
}

TOverlay AdvanceIntro(TGameState& game) {
  TOverlay o;
  if (game.IntroTime <= 0) return o;
  game.IntroTime -= 4;
  o.Shown = true;
  // The box fades over the whole intro, from 249 on the first frame. The text stays at 255 until
  // the count drops below 1024 and then fades, with 1020 / 4 = 255 joining on without a jump.
  const uint32_t boxAlpha = static_cast<uint32_t>(std::max(0, game.IntroTime / 12));
  o.BoxColour = boxAlpha << 24;
  const uint32_t textAlpha = game.IntroTime >= 1024 ? 255u : static_cast<uint32_t>(std::max(0, game.IntroTime / 4));
  o.TextColour = (textAlpha << 24) | 0xFFFFFFu;
  return o;
}

int BallsGone(const TGameState& game) {
  int n = 0;
  for (const TBall& b : game.Balls) n += b.Gone ? 1 : 0;
  return n;
}

}  // namespace balls
