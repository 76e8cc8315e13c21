/*
 * Does plain arithmetic on three floats: each operation returns a new vector and leaves its
 * arguments alone, so Vectors holds no state. Equality compares the components exactly, without a
 * tolerance.
 */
#pragma once
// Three-component vectors.

namespace exgine {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

class Vectors {
 public:
  Vec3 Make(float x, float y, float z) const { return {x, y, z}; }
  Vec3 Add(const Vec3& a, const Vec3& b) const { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  Vec3 Sub(const Vec3& a, const Vec3& b) const { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  Vec3 Scale(const Vec3& a, float k) const { return {a.x * k, a.y * k, a.z * k}; }
  float Dot(const Vec3& a, const Vec3& b) const { return a.x * b.x + a.y * b.y + a.z * b.z; }
};

} // namespace exgine
