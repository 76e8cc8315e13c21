// The particle engine of the ball game: effects loaded from ".pee" files (an emitter record and
// the template of its particles), emitters started at a position and referred to by slot
// number, one list of live emitters and particles advanced by Update and drawn by Render.
//
// Effect files come from outside, so the engine bounds what they can make it do: at most
// kMaxSpawnPerUpdate particles are born in one Update and at most kMaxLiveRecords records live
// at once (births beyond either are dropped); a record whose Life is not a number counts as
// expired; an imploding particle with no time to live gets no velocity; a fade over no time
// keeps the start colour; size and velocity ranges too wide for the generator are drawn
// from its widest range. Particles are drawn at Size / 256 of their pattern, however large:
// the drawing is clipped to the screen, which bounds its cost.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "particle_record.h"

namespace pd3d {
class TPowerGraph;
class TAGFImage;
}  // namespace pd3d

namespace balls {

struct EmitterSlot {
  bool Immortal = false;
  const ParticleRecord* Emitter = nullptr;
  bool Active = false;
};

class TParticleEngine {
 public:
  static constexpr int kInitialSlots = 256;
  static constexpr int kMaxLiveRecords = 20000;
  static constexpr int kMaxSpawnPerUpdate = 2000;
  static constexpr double kWobbleStep = 1.7453292519943295;  // 100 degrees per time unit

  // Neither is owned; either may be null (nothing is drawn then).
  TParticleEngine(pd3d::TPowerGraph* graph, pd3d::TAGFImage* image);
  ~TParticleEngine();
  TParticleEngine(const TParticleEngine&) = delete;
  TParticleEngine& operator=(const TParticleEngine&) = delete;

  // Raises vcl::EInOutError for a missing or short file. Returns the effect's index.
  int32_t LoadEffect(const std::filesystem::path& fileName);
  // The same from the file's bytes (528 of them).
  int32_t AddEffect(const ParticleRecord& emitter, const ParticleRecord& particle);
  // Returns the slot number; -1 for an effect index that was never loaded.
  int32_t StartEmitter(int32_t effect, bool immortal, double x, double y);
  void MoveEmitter(int32_t slot, double x, double y);
  void KillEmitter(int32_t& slot);
  void Update(double dt);
  void Render();

  // What the engine holds, for the game's checks and the tests.
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const ParticleRecord& Item(int index) const { return *items_[static_cast<size_t>(index)].record; }
  int EffectCount() const { return static_cast<int>(effects_.size()); }
  int SlotCount() const { return static_cast<int>(slots_.size()); }
  const EmitterSlot& Slot(int index) const { return slots_[static_cast<size_t>(index)]; }
  // The live emitter record of an active slot (null otherwise), and its particle template.
  ParticleRecord* EmitterOf(int32_t slot);
  const ParticleRecord* TemplateOf(const ParticleRecord* emitter) const;

 private:
  struct Live {
    std::unique_ptr<ParticleRecord> record;
    std::unique_ptr<ParticleRecord> particleTemplate;  // emitters only
  };
  struct Effect {
    ParticleRecord emitter, particle;
  };

  void SpawnParticle(size_t emitterIndex);
  void RemoveDead();
  int32_t FreeSlot();
  bool IsImmortal(const ParticleRecord* emitter) const;
  bool ValidSlot(int32_t slot) const { return slot >= 0 && slot < SlotCount() && slots_[slot].Active; }
  void Advance(ParticleRecord& r, double dt);

  pd3d::TPowerGraph* graph_;
  pd3d::TAGFImage* image_;
  std::vector<Live> items_;
  std::vector<Effect> effects_;
  std::vector<EmitterSlot> slots_;
  int spawnedThisUpdate_ = 0;
};

}  // namespace balls
