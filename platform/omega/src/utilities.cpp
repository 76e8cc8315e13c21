// Maths in degrees, number texts, INI reading and rectangle tests.
#include "state.h"

#include <kit/paths.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace omega_engine {

namespace {

constexpr double kRadians = M_PI / 180.0;

// Returned texts live in a ring, so a few can be used together in one expression.
const char* keep(std::string text) {
  static std::array<std::string, 16> ring;
  static size_t next = 0;
  std::string& slot = ring[next++ % ring.size()];
  slot = std::move(text);
  return slot.c_str();
}

} // namespace

} // namespace omega_engine

using namespace omega_engine;

OMEGA_API float M_Sin(float degrees) { return static_cast<float>(std::sin(degrees * kRadians)); }
OMEGA_API float M_Cos(float degrees) { return static_cast<float>(std::cos(degrees * kRadians)); }

OMEGA_API float M_Distance(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::hypot(double(x2) - x1, double(y2) - y1));
}

// The angle of the first point seen from the second: moving by (-cos, -sin) of it leads from
// the first point to the second.
OMEGA_API float M_FindAngle(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::atan2(double(y1) - y2, double(x1) - x2) / kRadians);
}

OMEGA_API const char* U_IntToStr(int value) { return keep(std::to_string(value)); }

// The leading integer of the text (spaces skipped, an optional sign); 0 when there is none,
// the nearest int when it is too large.
OMEGA_API int U_StrToInt(const char* text) {
  if (!text) return 0;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text) return 0;
  if (value > INT_MAX || (errno == ERANGE && value > 0)) return INT_MAX;
  if (value < INT_MIN || (errno == ERANGE && value < 0)) return INT_MIN;
  return static_cast<int>(value);
}

// Shortest form: "512", "1.5", "-0.25".
OMEGA_API const char* U_FloatToStr(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return keep(text);
}

OMEGA_API int INI_LoadFromFile(const char* file) {
  if (!file) return 0;
  return state().ini.load(kit::findFile(file)) ? 1 : 0;
}

OMEGA_API int INI_ReadKeyInt(const char* section, const char* key) {
  return section && key ? state().ini.readInt(section, key, 0) : 0;
}

OMEGA_API const char* INI_ReadKeyStr(const char* section, const char* key) {
  return keep(section && key ? state().ini.readString(section, key) : std::string());
}

OMEGA_API float INI_ReadKeyFloat(const char* section, const char* key) {
  return section && key ? static_cast<float>(state().ini.readFloat(section, key, 0.0)) : 0.0f;
}

// Edges count as inside.
OMEGA_API int Col_PointInAABB(float px, float py, float x, float y, float w, float h) {
  return px >= x && px <= x + w && py >= y && py <= y + h ? 1 : 0;
}

// Rectangles that only touch do not overlap.
OMEGA_API int Col_AABB(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
  return x1 < x2 + w2 && x2 < x1 + w1 && y1 < y2 + h2 && y2 < y1 + h1 ? 1 : 0;
}
