#pragma once
// A camera for 3D frames: after Set3D, Apply moves the model view to look from Pos.

#include <exgine/vector.h>

namespace exgine {

class Camera {
 public:
  Vec3 Pos;
  float Yaw = 0, Pitch = 0; // degrees
  void Apply() const;
};

} // namespace exgine
