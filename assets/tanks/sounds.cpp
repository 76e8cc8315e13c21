// The three sound effects: the engine (looped while a tank drives), the cannon and the
// explosion of a destroyed tank.
#include "assets/effects.h"
#include "assets/generator.h"
#include "assets/sound_file.h"

using namespace assets;

ASSET_GENERATOR(sounds) {
  // A diesel with tracks: 1.2 s of rumble that loops without a seam. A whole battalion plays
  // it at once (each tank at half volume, at a phase of its own), so it peaks at 0.4: eight
  // copies stay below 0.6 where at 0.8 they clipped.
  writeWav(outDir / "sound/1.wav",
           effects::engineLoop({.seconds = 1.2, .firingRate = 30, .trackRate = 7.5, .peak = 0.4f}));
  // Kept under the 0.66 s of a turn at the normal speed: the game drops a shot asked for while
  // the last one still plays, so a longer tail would silence the next volley.
  writeWav(outDir / "sound/2.wav", effects::gunshot({.seconds = 0.62, .boomHz = 140, .echo = 0.25}));
  writeWav(outDir / "sound/3.wav", effects::explosion({.seconds = 2.6, .boomHz = 90, .debris = 70}));
}
