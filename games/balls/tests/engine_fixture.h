// Effects built in memory for the particle engine's tests.
#pragma once
#include "e_ParticleEngine.h"

namespace balls::testing {

// An emitter that lives `life`, emits `rate` per time unit and does not move, with a
// particle template that lives `particleLife` and stands still.
inline ParticleRecord Emitter(double life = 1, int rate = 0) {
  ParticleRecord e;
  e.Kind = kKindEmitter;
  e.Life = life;
  e.Rate = rate;
  return e;
}

inline ParticleRecord Particle(double life = 1) {
  ParticleRecord p;
  p.Kind = kKindParticle;
  p.Life = life;
  p.Size = p.SizeMax = 256;
  return p;
}

}  // namespace balls::testing
