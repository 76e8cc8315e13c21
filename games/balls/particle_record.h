// The 264-byte record of the particle engine (unit e_ParticleEngine): effects as loaded, live
// emitters and live particles share it. Files hold it little-endian, field by field at fixed
// offsets; in memory it is a plain structure (the link to an emitter's template is a pointer
// of our own and never part of the bytes).
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace balls {

inline constexpr int kRecordSize = 264;
inline constexpr int kEffectFileSize = 2 * kRecordSize;
// An effect file larger than this is refused unread.
inline constexpr std::uintmax_t kMaxEffectFileBytes = 4096;

inline constexpr uint8_t kKindEmitter = 1;
inline constexpr uint8_t kKindParticle = 2;

struct ParticleRecord {
  double X = 0, Y = 0;                 // drawn position: base plus wobble
  int32_t SpreadX = 0, SpreadY = 0;    // emitter: spawn spread, hundredths of a pixel
  double BaseX = 0, BaseY = 0;         // position without wobble
  uint32_t Colour = 0;                 // channel 0 in the low byte, alpha in the top byte
  std::array<float, 4> ColourStep{};   // per time unit
  std::array<float, 4> ColourNow{};    // 0..255
  uint32_t ColourStart = 0, ColourEnd = 0;
  double FadeTime = 0;                 // time units left of the fade
  double AccelX = 0, AccelY = 0;       // per update; template: lower bounds
  double AccelXMax = 0, AccelYMax = 0; // template: upper bounds
  double VelX = 0, VelY = 0;           // pixels per update; template: lower bounds
  double VelXMax = 0, VelYMax = 0;
  int32_t Size = 256, SizeMax = 256;   // 256ths of the pattern; SizeMax exclusive
  double Life = 0;                     // time units left
  int32_t Pattern = 0;
  uint8_t Kind = kKindParticle;
  uint8_t WobbleX = 0;
  double WobbleXPhase = 0, WobbleXAmp = 0, WobbleXAmpStep = 0;
  uint8_t WobbleY = 0;
  double WobbleYPhase = 0, WobbleYAmp = 0, WobbleYAmpStep = 0;
  double Timer = 0;                    // counted down and reset, with no other effect
  uint8_t Implode = 0;                 // emitter: particles travel back to it
  int32_t Rate = 0;                    // emitter: particles per time unit
  float RateAcc = 0;                   // emitter: emission accumulator
};

// Reads one record from its 264 bytes (the template link's bytes and the gaps are skipped).
ParticleRecord ReadRecord(std::span<const uint8_t, kRecordSize> bytes);
// Writes one record as 264 bytes; gaps and the link are 0.
std::array<uint8_t, kRecordSize> WriteRecord(const ParticleRecord& record);

}  // namespace balls
