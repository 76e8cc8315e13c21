/*
 * Converts a particle record to and from its fixed 264-byte layout. The fields template pairs each
 * stored field with its offset and hands both to a callable; ReadRecord passes one that calls get,
 * WriteRecord one that calls put. The field's own type decides how many bytes are moved, so
 * changing a type in the structure changes the file layout too.
 */
#include "particle_record.h"

#include <bit>
#include <cstring>

namespace balls {
namespace {

// Little-endian fields whatever the machine's byte order.
template <class T>
T get(std::span<const uint8_t, kRecordSize> b, int offset) {
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint8_t>>;
  U v = 0;
  // Bytes 00 01 00 00 give 256. Floating-point fields are assembled as integers of the same size,
  // then reinterpreted bit for bit.
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<U>(static_cast<U>(b[offset + i]) << (8 * i));
  return std::bit_cast<T>(v);
}

template <class T>
void put(std::array<uint8_t, kRecordSize>& b, int offset, T value) {
  using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint8_t>>;
  const U v = std::bit_cast<U>(value);
  for (size_t i = 0; i < sizeof(T); ++i) b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One table of offsets drives both directions.
template <class Record, class Field>
void fields(Record& r, Field&& f) {
  f(0, r.X);
  f(8, r.Y);
  f(16, r.SpreadX);
  f(20, r.SpreadY);
  f(24, r.BaseX);
  f(32, r.BaseY);
  f(40, r.Colour);
  for (int k = 0; k < 4; ++k) f(44 + 4 * k, r.ColourStep[k]);
  for (int k = 0; k < 4; ++k) f(60 + 4 * k, r.ColourNow[k]);
  f(76, r.ColourStart);
  f(80, r.ColourEnd);
  // Bytes 84 to 87 belong to no field: they are ignored on reading and stay 0 on writing.
  f(88, r.FadeTime);
  f(96, r.AccelX);
  f(104, r.AccelY);
  f(112, r.AccelXMax);
  f(120, r.AccelYMax);
  f(128, r.VelX);
  f(136, r.VelY);
  f(144, r.VelXMax);
  f(152, r.VelYMax);
  f(160, r.Size);
  f(164, r.SizeMax);
  f(168, r.Life);
  f(176, r.Pattern);
  f(180, r.Kind);
  f(181, r.WobbleX);
  f(184, r.WobbleXPhase);
  f(192, r.WobbleXAmp);
  f(200, r.WobbleXAmpStep);
  f(208, r.WobbleY);
  f(216, r.WobbleYPhase);
  f(224, r.WobbleYAmp);
  f(232, r.WobbleYAmpStep);
  f(240, r.Timer);
  f(252, r.Implode);
  f(256, r.Rate);
  f(260, r.RateAcc);
}

}  // namespace

ParticleRecord ReadRecord(std::span<const uint8_t, kRecordSize> bytes) {
  ParticleRecord r;
  fields(r, [&](int offset, auto& field) { field = get<std::remove_reference_t<decltype(field)>>(bytes, offset); });
  return r;
}

std::array<uint8_t, kRecordSize> WriteRecord(const ParticleRecord& record) {
  // Starts zeroed, which is what fills the bytes no field covers.
  std::array<uint8_t, kRecordSize> bytes{};
  ParticleRecord copy = record;
  fields(copy, [&](int offset, auto& field) { put(bytes, offset, field); });
  return bytes;
}

}  // namespace balls
