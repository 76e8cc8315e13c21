// The 264-byte record: every field at its offset, little-endian, and back.
#include <gtest/gtest.h>

#include <cstring>

#include "particle_record.h"

namespace balls {
namespace {

// A record with a value of its own in every field, so a field read from a neighbour's
// offset cannot pass.
ParticleRecord Distinct() {
  ParticleRecord r;
  r.X = 1.5;
  r.Y = -2.25;
  r.SpreadX = 300;
  r.SpreadY = -400;
  r.BaseX = 5.125;
  r.BaseY = 6.0625;
  // Four different bytes, so a swapped byte order would show.
  r.Colour = 0x11223344;
  r.ColourStep = {0.5f, -1.5f, 2.5f, -3.5f};
  r.ColourNow = {10, 20, 30, 40};
  r.ColourStart = 0xA1B2C3D4;
  r.ColourEnd = 0x01020304;
  r.FadeTime = 7.75;
  // 0.001 has no exact binary form, but the record stores the bits unchanged, so the tests can
  // compare for exact equality.
  r.AccelX = 0.001;
  r.AccelY = -0.002;
  r.AccelXMax = 0.003;
  r.AccelYMax = 0.004;
  r.VelX = 1.1;
  r.VelY = -1.2;
  r.VelXMax = 1.3;
  r.VelYMax = 1.4;
  r.Size = 111;
  r.SizeMax = 222;
  r.Life = 9.5;
  r.Pattern = 3;
  r.Kind = 1;
  r.WobbleX = 7;
  r.WobbleXPhase = 0.25;
  r.WobbleXAmp = 2.5;
  r.WobbleXAmpStep = 0.125;
  r.WobbleY = 9;
  r.WobbleYPhase = 0.75;
  r.WobbleYAmp = 3.5;
  r.WobbleYAmpStep = 0.0625;
  r.Timer = 12.5;
  r.Implode = 5;
  r.Rate = 77;
  r.RateAcc = 0.375f;
  return r;
}

// Reads a T at a byte offset through memcpy, which is valid for any alignment. Nothing checks the
// offset: offset plus the size of T must stay within the 264 bytes.
template <class T>
T At(const std::array<uint8_t, kRecordSize>& b, int offset) {
  T v;
  std::memcpy(&v, b.data() + offset, sizeof v);  // the test machine is little-endian
  return v;
}

// The expected numbers repeat those in Distinct by hand, so a value changed there must be changed
// here as well.
TEST(ParticleRecord, EveryFieldSitsAtItsOffset) {
  const auto b = WriteRecord(Distinct());
  EXPECT_EQ(At<double>(b, 0), 1.5);
  EXPECT_EQ(At<double>(b, 8), -2.25);
  EXPECT_EQ(At<int32_t>(b, 16), 300);
  EXPECT_EQ(At<int32_t>(b, 20), -400);
  EXPECT_EQ(At<double>(b, 24), 5.125);
  EXPECT_EQ(At<double>(b, 32), 6.0625);
  EXPECT_EQ(At<uint32_t>(b, 40), 0x11223344u);
  EXPECT_EQ(b[40], 0x44) << "channel 0 in the low byte";
  EXPECT_EQ(At<float>(b, 44), 0.5f);
  // Element 3 of an array of 4-byte floats at 44: 44 + 3 x 4 = 56. Checking the first and last
  // elements fixes the start and the spacing; ColourNow at 60 and 72 works the same way.
  EXPECT_EQ(At<float>(b, 56), -3.5f);
  EXPECT_EQ(At<float>(b, 60), 10.0f);
  EXPECT_EQ(At<float>(b, 72), 40.0f);
  EXPECT_EQ(At<uint32_t>(b, 76), 0xA1B2C3D4u);
  EXPECT_EQ(At<uint32_t>(b, 80), 0x01020304u);
  // The previous field ends at 84; four unused bytes bring this double to a multiple of 8.
  EXPECT_EQ(At<double>(b, 88), 7.75);
  EXPECT_EQ(At<double>(b, 96), 0.001);
  EXPECT_EQ(At<double>(b, 104), -0.002);
  EXPECT_EQ(At<double>(b, 112), 0.003);
  EXPECT_EQ(At<double>(b, 120), 0.004);
  EXPECT_EQ(At<double>(b, 128), 1.1);
  EXPECT_EQ(At<double>(b, 136), -1.2);
  EXPECT_EQ(At<double>(b, 144), 1.3);
  EXPECT_EQ(At<double>(b, 152), 1.4);
  EXPECT_EQ(At<int32_t>(b, 160), 111);
  EXPECT_EQ(At<int32_t>(b, 164), 222);
  EXPECT_EQ(At<double>(b, 168), 9.5);
  EXPECT_EQ(At<int32_t>(b, 176), 3);
  // Kind and WobbleX take a single byte each, and two unused bytes follow before the double at
  // 184.
  EXPECT_EQ(b[180], 1);
  EXPECT_EQ(b[181], 7);
  EXPECT_EQ(At<double>(b, 184), 0.25);
  EXPECT_EQ(At<double>(b, 192), 2.5);
  EXPECT_EQ(At<double>(b, 200), 0.125);
  EXPECT_EQ(b[208], 9);
  EXPECT_EQ(At<double>(b, 216), 0.75);
  EXPECT_EQ(At<double>(b, 224), 3.5);
  EXPECT_EQ(At<double>(b, 232), 0.0625);
  EXPECT_EQ(At<double>(b, 240), 12.5);
  EXPECT_EQ(At<uint32_t>(b, 248), 0u) << "the template link is never written";
  EXPECT_EQ(b[252], 5);
  EXPECT_EQ(At<int32_t>(b, 256), 77);
  // The last field: 260 + 4 ends exactly at the record's 264 bytes.
  EXPECT_EQ(At<float>(b, 260), 0.375f);
}

TEST(ParticleRecord, ReadsBackWhatWasWrittenAndIgnoresGapsAndTheLink) {
  auto b = WriteRecord(Distinct());
  // Bytes between the fields, plus the four of the link at 248 to 251. They are filled with a
  // nonzero value, so if reading kept any of them the rewritten record would differ.
  for (int gap : {84, 85, 86, 87, 182, 183, 209, 215, 248, 249, 250, 251, 253, 254, 255}) b[gap] = 0xEE;
  const ParticleRecord r = ReadRecord(b);
  // Comparing the rewritten bytes covers all the stored fields at once; the checks below also look
  // directly at a few values after reading.
  EXPECT_EQ(WriteRecord(r), WriteRecord(Distinct()));
  EXPECT_EQ(r.ColourStep[3], -3.5f);
  EXPECT_EQ(r.Implode, 5);
  EXPECT_EQ(r.RateAcc, 0.375f);
}

}  // namespace
}  // namespace balls
