// Particle effect files (".pee": an emitter record and a particle record) from anywhere: loaded
// or refused with an error, then started, moved and run for a while, the rest of the input
// choosing where and how long.
#include <cstdint>

#include "e_ParticleEngine.h"
#include "scratch_dir.h"
#include "vcl/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = vsk::fuzz::scratchDir() / "effect.pee";
  vsk::fuzz::writeFile(file, data, size);
  balls::TParticleEngine engine(nullptr, nullptr);
  int32_t effect = -1;
  try {
    effect = engine.LoadEffect(file);
  } catch (const vcl::EInOutError&) {
    VSK_FUZZ_CHECK(size < balls::kEffectFileSize || size > balls::kMaxEffectFileBytes);
    return 0;
  }
  VSK_FUZZ_CHECK(effect == 0 && engine.EffectCount() == 1);
  const uint8_t* steer = data + balls::kEffectFileSize;
  const size_t steps = size - balls::kEffectFileSize;
  int32_t slot = engine.StartEmitter(effect, steps % 2 == 1, 320, 240);
  for (size_t i = 0; i < steps && i < 24; ++i) {
    const uint8_t b = steer[i];
    if (b == 0xFF) engine.KillEmitter(slot);
    else if (b >= 0xF0) slot = engine.StartEmitter(effect, b & 1, b * 3, b * 2);
    else engine.MoveEmitter(slot, b * 5 % 640, b * 7 % 480);
    for (int tick = 0; tick < 4; ++tick) engine.Update(1.0 / 60.0);
    // However the records are filled in, what lives stays within bounds.
    VSK_FUZZ_CHECK(engine.ItemCount() <= 1 << 20);
  }
  return 0;
}
