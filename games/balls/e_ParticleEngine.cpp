/*
 * Loads effects, runs the emitters started from them and draws the particles they give off.
 * StartEmitter copies an effect into a live record and returns a slot number; Update drops expired
 * records, advances the rest and lets emitters append particles to the same list, which Render
 * draws. Slots hold raw pointers to records that list owns, so RemoveDead clears a slot's pointer
 * before the record is freed. A killed emitter goes at the next Update, while particles it has
 * released live on.
 */
#include "e_ParticleEngine.h"

#include <kit/random.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "powerd3d/power_graph.h"
#include "vcl/exception.h"

namespace balls {
namespace {

// Random(n) for a width that came from a file: 0 for nothing to draw from (n < 1, not a
// number), the generator's widest range for anything wider.
int RandomBelow(double n) {
  // Negated so that NaN, which fails every comparison, also ends here instead of reaching the cast
  // to int.
  if (!(n >= 1)) return 0;
  const double widest = std::numeric_limits<int32_t>::max();
  return kit::random::integer(static_cast<int>(std::min(n, widest)));
}

uint8_t Channel(uint32_t colour, int k) { return static_cast<uint8_t>(colour >> (8 * k)); }

float ClampChannel(float v) {
  if (v > 255) return 255;
  if (!(v >= 0)) return 0;  // below 0, or not a number
  return v;
}

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool Expired(const ParticleRecord& r) { return !(r.Life > 0); }

}  // namespace

TParticleEngine::TParticleEngine(pd3d::TPowerGraph* graph, pd3d::TAGFImage* image)
    : graph_(graph), image_(image), slots_(kInitialSlots) {}

TParticleEngine::~TParticleEngine() = default;

int32_t TParticleEngine::LoadEffect(const std::filesystem::path& fileName) {
  // The two records; bytes after them are passed over, as they always were, up to a cap.
  const std::string file = vcl::ReadWholeFile(fileName, kMaxEffectFileBytes);
  if (file.size() < kEffectFileSize)
    throw vcl::EInOutError("Read beyond end of file: \"" + fileName.string() + "\" holds " +
                           std::to_string(file.size()) + " of the " + std::to_string(kEffectFileSize) +
                           " bytes of an effect");
  std::array<uint8_t, kEffectFileSize> bytes{};
  std::copy_n(file.begin(), kEffectFileSize, bytes.begin());
  const std::span<const uint8_t> all(bytes);
  return AddEffect(ReadRecord(all.first<kRecordSize>()), ReadRecord(all.subspan<kRecordSize, kRecordSize>()));
}

int32_t TParticleEngine::AddEffect(const ParticleRecord& emitter, const ParticleRecord& particle) {
  effects_.push_back({emitter, particle});
  return static_cast<int32_t>(effects_.size() - 1);
}

// Picks the lowest inactive slot, or appends one when all are taken. The slot is still inactive on
// return, so the caller must fill it before asking for another.
int32_t TParticleEngine::FreeSlot() {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].Active) return static_cast<int32_t>(i);
  slots_.push_back({});
  return static_cast<int32_t>(slots_.size() - 1);
}

int32_t TParticleEngine::StartEmitter(int32_t effect, bool immortal, double x, double y) {
  if (effect < 0 || effect >= EffectCount()) return -1;
  const Effect& e = effects_[static_cast<size_t>(effect)];
  Live live{std::make_unique<ParticleRecord>(e.emitter), std::make_unique<ParticleRecord>(e.particle)};
  ParticleRecord& r = *live.record;
  r.X = r.BaseX = x;
  r.Y = r.BaseY = y;
  r.RateAcc = 0;
  // Whatever the file says, what is started here is an emitter.
  r.Kind = kKindEmitter;
  const int32_t slot = FreeSlot();
  // The record sits on the heap, so this pointer stays good when live is moved into items_ and
  // when items_ grows.
  slots_[static_cast<size_t>(slot)] = {immortal, live.record.get(), true};
  items_.push_back(std::move(live));
  return slot;
}

void TParticleEngine::MoveEmitter(int32_t slot, double x, double y) {
  if (!ValidSlot(slot)) return;
  auto* r = const_cast<ParticleRecord*>(slots_[static_cast<size_t>(slot)].Emitter);
  // Base is set too because Advance restarts from it: a change to X alone would be lost on the
  // next Update.
  r->BaseX = r->X = x;
  r->BaseY = r->Y = y;
}

void TParticleEngine::KillEmitter(int32_t& slot) {
  if (!ValidSlot(slot)) return;
  EmitterSlot& s = slots_[static_cast<size_t>(slot)];
  s.Active = false;
  // An inactive slot no longer counts as immortal, so the negative Life is enough for RemoveDead
  // to drop the record.
  const_cast<ParticleRecord*>(s.Emitter)->Life = -1.0;
  slot = -1;
}

ParticleRecord* TParticleEngine::EmitterOf(int32_t slot) {
  return ValidSlot(slot) ? const_cast<ParticleRecord*>(slots_[static_cast<size_t>(slot)].Emitter) : nullptr;
}

const ParticleRecord* TParticleEngine::TemplateOf(const ParticleRecord* emitter) const {
  for (const Live& l : items_)
    if (l.record.get() == emitter) return l.particleTemplate.get();
  return nullptr;
}

bool TParticleEngine::IsImmortal(const ParticleRecord* emitter) const {
  for (const EmitterSlot& s : slots_)
    if (s.Emitter == emitter) return s.Active && s.Immortal;
  return false;
}

void TParticleEngine::RemoveDead() {
  std::vector<Live> kept;
  kept.reserve(items_.size());
  for (Live& l : items_) {
    // An immortal emitter stays even when it was started with no life at all: only
    // KillEmitter ends it.
    if (!Expired(*l.record) || (l.record->Kind == kKindEmitter && IsImmortal(l.record.get()))) {
      kept.push_back(std::move(l));
      continue;
    }
    // Runs before the old list is freed below. No slot matches for a particle, or for a killed
    // emitter whose slot has since been reused.
    for (EmitterSlot& s : slots_)
      if (s.Emitter == l.record.get()) {
        s.Active = false;
        s.Emitter = nullptr;
        break;
      }
  }
  items_ = std::move(kept);
}

// Life, fade and wobble phase scale with dt, but velocity and acceleration apply once per call.
// From X = 10 with VelX 2 and AccelX 0.5, the first call gives 12 and the second 14.5, as the
// position moves before the velocity changes.
void TParticleEngine::Advance(ParticleRecord& r, double dt) {
  r.X = r.BaseX;
  r.Y = r.BaseY;
  r.Life -= dt;
  r.Timer -= dt;
  if (r.Timer <= 0) r.Timer = r.Life + 1;
  r.X += r.VelX;
  r.Y += r.VelY;
  r.VelX += r.AccelX;
  r.VelY += r.AccelY;
  r.BaseX = r.X;
  r.BaseY = r.Y;
  // Added after Base is saved, so the offset swings around the path and does not build up from
  // call to call.
  if (r.WobbleX) {
    r.X += std::sin(r.WobbleXPhase) * r.WobbleXAmp;
    r.WobbleXPhase += dt * kWobbleStep;
    r.WobbleXAmp += r.WobbleXAmpStep;
  }
  if (r.WobbleY) {
    r.Y += std::cos(r.WobbleYPhase) * r.WobbleYAmp;
    r.WobbleYPhase += dt * kWobbleStep;
    r.WobbleYAmp += r.WobbleYAmpStep;
  }
  if (r.FadeTime > 0) {
    uint32_t colour = 0;
    for (int k = 0; k < 4; ++k) {
      // ColourNow keeps the fraction that the packed colour drops: from 200 with a step of -50 and
      // dt 0.25 it becomes 187.5, and 187 is packed.
      r.ColourNow[k] = ClampChannel(static_cast<float>(r.ColourNow[k] + r.ColourStep[k] * dt));
      colour |= static_cast<uint32_t>(std::trunc(r.ColourNow[k])) << (8 * k);
    }
    r.Colour = colour;
    r.FadeTime -= dt;
  }
}

void TParticleEngine::Update(double dt) {
  if (items_.empty()) return;
  RemoveDead();
  spawnedThisUpdate_ = 0;
  const size_t present = items_.size();  // what is born now is first moved next time
  for (size_t i = 0; i < present; ++i) {
    // SpawnParticle may grow items_ and move its elements; r stays valid because it refers to the
    // heap record, not to the element.
    ParticleRecord& r = *items_[i].record;
    Advance(r, dt);
    if (r.Kind != kKindEmitter) continue;
    // Makes up for the dt that Advance has just taken off, so an immortal emitter does not run
    // out.
    if (IsImmortal(&r)) r.Life = 1.0;
    double acc = static_cast<double>(r.RateAcc) + static_cast<double>(r.Rate) * dt;
    if (!std::isfinite(acc)) acc = 0;
    const double whole = std::trunc(acc);
    // With Rate 8 and dt 0.05 the sum goes 0.4, 0.8, 1.2; the third update asks for two births
    // (whole + 1) and carries 0.2 over.
    if (whole >= 1) {
      const double births = std::min(whole + 1, static_cast<double>(kMaxSpawnPerUpdate));
      for (int n = 0; n < static_cast<int>(births); ++n) SpawnParticle(i);
      acc -= whole;
    }
    r.RateAcc = static_cast<float>(acc);
  }
}

void TParticleEngine::SpawnParticle(size_t emitterIndex) {
  if (spawnedThisUpdate_ >= kMaxSpawnPerUpdate || ItemCount() >= kMaxLiveRecords) return;
  ++spawnedThisUpdate_;
  const ParticleRecord& e = *items_[emitterIndex].record;
  auto p = std::make_unique<ParticleRecord>(*items_[emitterIndex].particleTemplate);
  // Centres the spread: SpreadX 400 draws 0 to 3.99 and takes off 2, giving offsets of -2 to 1.99
  // pixels.
  p->X = p->BaseX = e.X + RandomBelow(e.SpreadX) / 100.0 - e.SpreadX / 200.0;
  p->Y = p->BaseY = e.Y + RandomBelow(e.SpreadY) / 100.0 - e.SpreadY / 200.0;
  if (e.Implode) {
    // Back to the emitter over the particle's life; with no life to cross it in, it stays.
    const bool timed = p->Life > 0 && std::isfinite(p->Life);
    // A particle 30 pixels away with Life 0.5 gets 1 pixel per update, which closes the gap in 30
    // updates of 1/60 time unit.
    p->VelX = timed ? (e.X - p->X) / p->Life / 60 : 0;
    p->VelY = timed ? (e.Y - p->Y) / p->Life / 60 : 0;
    p->AccelX = p->AccelY = 0;
  } else {
    // The velocity's width is rounded before it is scaled, the acceleration's after.
    p->VelX += RandomBelow(std::nearbyint(p->VelXMax - p->VelX) * 1000) / 1000.0;
    p->VelY += RandomBelow(std::nearbyint(p->VelYMax - p->VelY) * 1000) / 1000.0;
    // A range of 0 to 0.0254 gives 25 steps of a thousandth, so 0 to 0.024; rounded the velocity's
    // way it would shrink to nothing.
    p->AccelX += RandomBelow(std::nearbyint((p->AccelXMax - p->AccelX) * 1000)) / 1000.0;
    p->AccelY += RandomBelow(std::nearbyint((p->AccelYMax - p->AccelY) * 1000)) / 1000.0;
  }
  // The difference is taken in 64 bits, where it cannot overflow; a SizeMax at or below Size
  // leaves Size as it is.
  p->Size = ClampToInt32(int64_t{p->Size} + RandomBelow(static_cast<double>(int64_t{p->SizeMax} - p->Size)));
  p->Colour = p->ColourStart;
  const bool fades = p->FadeTime > 0;
  for (int k = 0; k < 4; ++k) {
    p->ColourNow[k] = Channel(p->ColourStart, k);
    p->ColourStep[k] =
        fades ? static_cast<float>((Channel(p->ColourEnd, k) - Channel(p->ColourStart, k)) / p->FadeTime) : 0.0f;
  }
  p->Kind = kKindParticle;
  items_.push_back({std::move(p), nullptr});
}

void TParticleEngine::Render() {
  if (!graph_ || !image_) return;
  for (const Live& l : items_) {
    const ParticleRecord& r = *l.record;
    if (r.Kind != kKindParticle || r.Size <= 0) continue;
    graph_->RotateEffectCol(*image_, r.X, r.Y, 0, r.Size, r.Colour, r.Pattern, pd3d::fxAdd);
  }
}

}  // namespace balls
