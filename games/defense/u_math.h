// The engine's small maths as the rules use them, so the rules run without the engine:
// degrees, distances in the units given, and rounding to the nearest integer with halves to even.
#pragma once
#include <cmath>
#include <cstdint>

namespace defense {

inline int32_t Nearest(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(std::nearbyint(v));  // the default rounding mode: halves to even
}

constexpr float kDegree = 3.14159265358979f / 180.0f;

inline float MSin(float degrees) { return std::sin(degrees * kDegree); }
inline float MCos(float degrees) { return std::cos(degrees * kDegree); }

inline float MDistance(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// The angle a whose step (-cos a, -sin a) leads from the first point towards the second.
inline float MFindAngle(float x1, float y1, float x2, float y2) {
  return std::atan2(y1 - y2, x1 - x2) / kDegree;
}

// An angle in degrees brought into [0, 360).
inline float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// One step of turning from h towards t (both in [0, 360)): +2 or -2 the short way round.
inline int32_t TurnStep(float t, float h) {
  const float diff = std::fabs(t - h);
  return (diff < 180 && t > h) || (diff >= 180 && t < h) ? 2 : -2;
}

// Whether h points at t within 3 degrees, either way round.
inline bool Facing(float t, float h) {
  const float diff = std::fabs(t - h);
  return diff < 3 || diff > 357;
}

}  // namespace defense
