// Animated fire and explosion sprites drawn from noise, as frame lists (see sheet.h to pack them).
#pragma once
#include <cstdint>
#include <vector>

#include "assets/image.h"

namespace assets {

struct ExplosionLook {
  int size = 64;      // frame width and height
  int frames = 16;
  float turbulence = 0.35f;  // how ragged the fireball's edge is
  int sparks = 14;
  uint64_t seed = 1;
};
// A blast from a white-hot core through an orange fireball to thinning smoke, on transparent
// frames; the last frame is empty.
std::vector<Image> explosionFrames(const ExplosionLook& look = {});

struct FireLook {
  int width = 32, height = 48;
  int frames = 12;
  float scale = 8;  // pixels per noise cell: larger is calmer flames
  uint64_t seed = 1;
};
// Flames rising from the bottom edge; the frames loop without a jump.
std::vector<Image> fireFrames(const FireLook& look = {});

}  // namespace assets
