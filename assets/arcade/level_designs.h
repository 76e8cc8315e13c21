#pragma once
// Zorbit's levels as designed: walls in whole 50-pixel tiles, the fish's start, and a
// placement of the five arrows that eats every point. The food is laid along the route the
// fish swims with that placement, and the level is then played with the game's rules to
// check that the placement finishes it.

#include "arcade_rules.h"

#include <array>
#include <filesystem>
#include <vector>

namespace arcade_data {

struct Tiles {
  int x, y, w, h; // in tiles of 50 pixels
};

struct ArrowPlace {
  float x, y;
  uint8_t dir;
};

struct LevelDesign {
  std::vector<Tiles> walls;
  float startX, startY;                 // screen pixels
  std::array<ArrowPlace, 5> solution;   // where the five arrows go
  int routeSteps;                       // how long a route the food is laid along
  int food;                             // how many points at most
};

const std::vector<LevelDesign>& levelDesigns();

// The map of a design (food laid along its route).
arcade::Map buildMap(const LevelDesign& design);

// Plays the level of `level` in dataDir with the design's arrows; the steps it took to eat
// every point, or -1 when it was not done within maxSteps.
int stepsToFinish(const std::filesystem::path& dataDir, int level, const LevelDesign& design, int maxSteps);

} // namespace arcade_data
