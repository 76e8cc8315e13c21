/*
 * Accepts an effect number only when it equals one of the four constants.
 */
#include "powerd3d/effects.h"

namespace pd3d {

bool IsKnownEffect(int effect) {
  return effect == fxNone || effect == fxBlend || effect == fxBlendColor || effect == fxAdd;
}

}  // namespace pd3d
