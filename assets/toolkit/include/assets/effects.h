// Ready sound effects built from the synthesis parts, each shaped by a few options and a seed.
#pragma once
#include <cstdint>

#include "assets/sound.h"

namespace assets::effects {

struct EngineOptions {
  double seconds = 1.2;      // loop length; whole periods of the parts below fit into it
  double firingRate = 30;    // pulses a second (a diesel under load)
  double trackRate = 7.5;    // track links a second, 0 for a wheeled or idle engine
  double brightness = 900;   // low-pass cutoff, Hz
  float peak = 0.8f;         // loudest sample; lower for a sound many copies of play at once
  uint64_t seed = 11;
};
// A motor's rumble that loops without a seam.
Sound engineLoop(const EngineOptions& options = {});

struct ShotOptions {
  double seconds = 0.62;
  double boomHz = 140;  // where the boom's pitch starts; it falls to a third of that
  double echo = 0.25;   // level of the slap back from the surroundings
  uint64_t seed = 21;
};
// A cannon or gun: a crack, a falling boom and a blast of noise.
Sound gunshot(const ShotOptions& options = {});

struct ExplosionOptions {
  double seconds = 2.6;
  double boomHz = 90;
  int debris = 70;  // crackling bits after the blast
  uint64_t seed = 31;
};
Sound explosion(const ExplosionOptions& options = {});

// Short game and interface sounds.
Sound pickup(double baseHz = 880, uint64_t seed = 41);  // a rising two-note chime
Sound click(uint64_t seed = 51);                        // a dry button tick
Sound laser(double fromHz = 1800, double toHz = 300);   // a falling zap
Sound whoosh(double seconds = 0.5, uint64_t seed = 61); // air rushing past

}  // namespace assets::effects
