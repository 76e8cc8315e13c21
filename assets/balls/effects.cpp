// The two particle effects, each an emitter record and its particle template (528 bytes):
// "eXpendable.pee", the fire a burning ball carries (rising, flickering, yellow fading to a
// transparent red), and "Hole.pee", the short burst of sparks that falls into a hole.
//
// Time runs at 0.03 units a frame, 64 frames a second, so one unit is about half a second;
// velocities and accelerations are per frame. A template's velocity range is rounded to whole pixels before it is drawn
// from, so the fine spread of both effects comes from the acceleration range instead.
#include <fstream>
#include <stdexcept>

#include "assets/generator.h"
#include "particle_record.h"

using balls::ParticleRecord;

namespace {

void WriteEffect(const std::filesystem::path& file, const ParticleRecord& emitter, const ParticleRecord& particle) {
  std::ofstream out(file, std::ios::binary);
  for (const ParticleRecord* r : {&emitter, &particle}) {
    const auto bytes = balls::WriteRecord(*r);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Colours: channel 0 (blue) in the low byte, alpha in the top byte.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

void Fire(const std::filesystem::path& file) {
  ParticleRecord e;
  e.Kind = balls::kKindEmitter;
  e.Life = 1.0;  // the game starts it immortal
  e.Rate = 22;
  e.SpreadX = 900;  // +-4.5 pixels
  e.SpreadY = 500;

  ParticleRecord p;
  p.Kind = balls::kKindParticle;
  p.Life = 4.5;
  p.FadeTime = 4.5;
  p.ColourStart = Argb(150, 255, 190, 60);
  p.ColourEnd = Argb(0, 230, 50, 10);
  p.VelX = p.VelXMax = 0;
  p.VelY = p.VelYMax = -0.12;
  p.AccelX = -0.0025;
  p.AccelXMax = 0.0025;
  p.AccelY = -0.003;
  p.AccelYMax = -0.001;
  p.Size = 230;
  p.SizeMax = 390;
  p.Pattern = 0;
  p.WobbleX = 1;
  p.WobbleXPhase = 0;
  p.WobbleXAmp = 0.4;
  p.WobbleXAmpStep = 0.03;
  WriteEffect(file, e, p);
}

void HoleBurst(const std::filesystem::path& file) {
  ParticleRecord e;
  e.Kind = balls::kKindEmitter;
  e.Life = 0.35;  // a dozen ticks of emission
  e.Rate = 240;
  e.SpreadX = 5600;  // +-28 pixels round the hole
  e.SpreadY = 5600;
  e.Implode = 1;

  ParticleRecord p;
  p.Kind = balls::kKindParticle;
  p.Life = 2.4;
  p.FadeTime = 2.4;
  p.ColourStart = Argb(255, 170, 215, 255);
  p.ColourEnd = Argb(0, 60, 80, 200);
  p.Size = 150;
  p.SizeMax = 270;
  p.Pattern = 1;
  WriteEffect(file, e, p);
}

}  // namespace

ASSET_GENERATOR(effects) {
  Fire(outDir / "eXpendable.pee");
  HoleBurst(outDir / "Hole.pee");
}
