/*
 * Serialises a tracker module into the XM file format. encode runs validate first, because the
 * writing functions below narrow values to bytes and words without looking at them. Writer then
 * collects the header, the patterns and the instruments in file order. Header sizes are written as
 * constants, so adding or dropping a field means changing its count as well. tuneSample is
 * separate and prepares a sample's pitch before encoding.
 */
#include "assets/xm.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace assets::xm {
namespace {

// Growing byte buffer that stores numbers low byte first, as XM does. Its bytes are public so that
// encode can move them out.
class Writer {
 public:
  void u8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  // Fixed-width text, cut or padded with `pad`.
  void text(const std::string& s, size_t width, char pad = ' ') {
    for (size_t i = 0; i < width; ++i) u8(static_cast<uint8_t>(i < s.size() ? s[i] : pad));
  }
  void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  // Fills in a size that was not known when its place was written. Both bytes must already exist.
  void put16At(size_t at, uint32_t v) {
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  std::vector<uint8_t> bytes;
};

// Always throws, so code after a call to it can rely on the condition it tested.
void fail(const std::string& what) { throw std::invalid_argument("XM: " + what); }

void validate(const Module& m) {
  if (m.channels < 1 || m.channels > 32) fail("channels must be 1..32");
  if (m.order.empty() || m.order.size() > 256) fail("order table must have 1..256 entries");
  if (m.patterns.empty() || m.patterns.size() > 256) fail("need 1..256 patterns");
  if (m.instruments.size() > 128) fail("at most 128 instruments");
  if (m.tempo < 1 || m.tempo > 31) fail("tempo must be 1..31 ticks per row");
  if (m.bpm < 32 || m.bpm > 255) fail("BPM must be 32..255");
  if (m.restartPosition < 0 || m.restartPosition >= static_cast<int>(m.order.size())) fail("restart outside the order");
  for (uint8_t p : m.order)
    if (p >= m.patterns.size()) fail("order names a missing pattern");
  for (const Pattern& p : m.patterns) {
    if (p.rows < 1 || p.rows > 256) fail("pattern rows must be 1..256");
    // writePattern walks cells as one flat list and writes no positions, so a wrong count would
    // shift the cells that follow.
    if (p.channels != m.channels || p.cells.size() != static_cast<size_t>(p.rows) * p.channels)
      fail("pattern does not match the channel count");
    for (const Cell& c : p.cells) {
      if (c.note > kKeyOff) fail("note out of range");
      // Instruments count from 1 and 0 means none, so a number equal to the size is still valid.
      if (c.instrument > m.instruments.size()) fail("cell names a missing instrument");
    }
  }
  for (const Instrument& ins : m.instruments) {
    if (ins.samples.size() > 16) fail("at most 16 samples per instrument");
    if (ins.volumeEnvelope.points.size() > 12) fail("at most 12 envelope points");
    // Keymap entries count from 0, unlike instrument numbers. Without samples the keymap isn't
    // written, so its contents don't matter.
    for (uint8_t k : ins.keymap)
      if (!ins.samples.empty() && k >= ins.samples.size()) fail("keymap names a missing sample");
    for (const Sample& s : ins.samples) {
      // Loop positions count sample values here. writeInstrument turns them into bytes.
      if (s.loop != Loop::None && (s.loopLength == 0 || s.loopStart + s.loopLength > s.data.size()))
        fail("sample loop outside the sample");
      if (s.volume > 64) fail("sample volume must be 0..64");
    }
  }
}

void writePattern(Writer& w, const Pattern& p) {
  // Covers the header including this field: 4 + 1 + 2 + 2 bytes.
  w.u32(9);  // header length
  w.u8(0);   // packing type
  w.u16(static_cast<uint32_t>(p.rows));
  // The packed size comes before the data, so its place is remembered and filled in at the end.
  const size_t sizeAt = w.bytes.size();
  w.u16(0);
  const size_t start = w.bytes.size();
  for (const Cell& c : p.cells) {
    const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
    // Bit i is set when field i is non-zero, in the order of fields.
    uint8_t mask = 0;
    for (int i = 0; i < 5; ++i)
      if (fields[i]) mask |= static_cast<uint8_t>(1 << i);
    // A full cell is shorter without the mask byte: five plain bytes instead of six. A reader
    // tells the two forms apart by the top bit of the first byte, which is clear in an XM note.
    if (mask == 0x1F) {
      for (uint8_t f : fields) w.u8(f);
      continue;
    }
    // Note 49 with instrument 1 has mask 3 and becomes 83 31 01 in hex. An empty cell is the
    // single byte 80, so it still holds its place.
    w.u8(0x80 | mask);
    for (int i = 0; i < 5; ++i)
      if (mask & (1 << i)) w.u8(fields[i]);
  }
  const size_t packed = w.bytes.size() - start;
  // The size field has 16 bits. Within validate's limits the most is 256 rows * 32 channels * 5
  // bytes = 40960.
  if (packed > 0xFFFF) fail("pattern too large");
  w.put16At(sizeAt, static_cast<uint32_t>(packed));
}

void writeEnvelope(Writer& w, const Envelope& e) {
  // Twelve points are written whatever the envelope holds, 48 bytes in total, because the format
  // has fixed slots.
  for (size_t i = 0; i < 12; ++i) {
    if (i < e.points.size()) {
      w.u16(e.points[i].tick);
      // 64 is full volume in XM, so higher values are lowered to it.
      w.u16(std::min<uint16_t>(e.points[i].value, 64));
    } else {
      w.u32(0);
    }
  }
}

// Bit 1 switches the envelope on, 2 the sustain point and 4 the loop. A negative sustain or loop
// index means there is none: points with sustain at 2 and no loop give 3.
uint8_t envelopeFlags(const Envelope& e) {
  if (e.points.empty()) return 0;
  uint8_t flags = 1;
  if (e.sustainPoint >= 0) flags |= 2;
  if (e.loopStart >= 0 && e.loopEnd >= e.loopStart) flags |= 4;
  return flags;
}

void writeInstrument(Writer& w, const Instrument& ins) {
  const bool hasSamples = !ins.samples.empty();
  // The size counts this field too. Without samples the header ends after the sample count: 4 + 22
  // + 1 + 2 = 29 bytes.
  w.u32(hasSamples ? 263 : 29);
  w.text(ins.name, 22, '\0');
  w.u8(0);
  w.u16(static_cast<uint32_t>(ins.samples.size()));
  if (!hasSamples) return;
  w.u32(40);  // sample header size
  for (uint8_t k : ins.keymap) w.u8(k);
  writeEnvelope(w, ins.volumeEnvelope);
  writeEnvelope(w, Envelope{});  // panning envelope unused
  const Envelope& v = ins.volumeEnvelope;
  w.u8(static_cast<uint32_t>(v.points.size()));
  w.u8(0);
  // A missing point is written as 0, and the flags below tell a player to ignore it.
  w.u8(static_cast<uint32_t>(std::max(0, v.sustainPoint)));
  w.u8(static_cast<uint32_t>(std::max(0, v.loopStart)));
  w.u8(static_cast<uint32_t>(std::max(0, v.loopEnd)));
  w.zeros(3);  // panning sustain and loop
  w.u8(envelopeFlags(v));
  w.u8(0);
  w.u8(ins.vibratoType);
  w.u8(ins.vibratoSweep);
  w.u8(ins.vibratoDepth);
  w.u8(ins.vibratoRate);
  w.u16(ins.fadeout);
  w.zeros(22);  // reserved, pads the header to 263 bytes

  // The headers of an instrument's samples come first and their data follows in the same order,
  // hence two loops over the same list.
  for (const Sample& s : ins.samples) {
    const uint32_t width = s.eightBit ? 1 : 2;
    // Length and loop are stored in bytes: 1000 values take 2000 at 16 bits and 1000 at 8 bits.
    w.u32(static_cast<uint32_t>(s.data.size()) * width);
    w.u32(s.loop == Loop::None ? 0 : s.loopStart * width);
    w.u32(s.loop == Loop::None ? 0 : s.loopLength * width);
    w.u8(s.volume);
    w.u8(static_cast<uint8_t>(s.finetune));
    // The low bits carry the loop type and 0x10 marks 16-bit data, so the values of Loop must
    // match the format's numbers.
    w.u8(static_cast<uint8_t>(s.loop) | (s.eightBit ? 0 : 0x10));
    w.u8(s.panning);
    w.u8(static_cast<uint8_t>(s.relativeNote));
    w.u8(0);
    w.text(s.name, 22, '\0');
  }
  // Sample data: each value stored as the difference from the one before.
  for (const Sample& s : ins.samples) {
    // Differences start from 0 again for each sample: 100, 150, 120 is stored as 100, 50, -30.
    int previous = 0;
    for (int16_t v : s.data) {
      // Eight-bit samples keep the high byte of the 16-bit value.
      const int value = s.eightBit ? (v >> 8) : v;
      const int delta = value - previous;
      previous = value;
      // A difference too big for its width wraps, and the reader's sum wraps back: from -128 to
      // 127 is 255, stored as FF, and -128 - 1 comes out as 127 in 8 bits.
      if (s.eightBit)
        w.u8(static_cast<uint8_t>(delta & 0xFF));
      else
        w.u16(static_cast<uint16_t>(delta & 0xFFFF));
    }
  }
}

}  // namespace

std::vector<uint8_t> encode(const Module& m) {
  validate(m);
  Writer w;
  w.text("Extended Module: ", 17);
  w.text(m.name, 20, '\0');
  w.u8(0x1A);
  w.text("Vessik toolkit", 20, ' ');
  w.u16(0x0104);
  // The count includes this field: 4 bytes, eight 16-bit values and the 256-byte order table.
  w.u32(276);  // header size from here on
  w.u16(static_cast<uint32_t>(m.order.size()));
  w.u16(static_cast<uint32_t>(m.restartPosition));
  w.u16(static_cast<uint32_t>(m.channels));
  w.u16(static_cast<uint32_t>(m.patterns.size()));
  w.u16(static_cast<uint32_t>(m.instruments.size()));
  w.u16(m.linearFrequencies ? 1 : 0);
  w.u16(static_cast<uint32_t>(m.tempo));
  w.u16(static_cast<uint32_t>(m.bpm));
  // The table has a fixed size, so unused entries are filled with 0. The order count above says
  // how many are valid.
  for (size_t i = 0; i < 256; ++i) w.u8(i < m.order.size() ? m.order[i] : 0);
  for (const Pattern& p : m.patterns) writePattern(w, p);
  for (const Instrument& ins : m.instruments) writeInstrument(w, ins);
  // A member isn't moved on return by itself, so without std::move the whole file would be copied.
  return std::move(w.bytes);
}

void write(const std::filesystem::path& file, const Module& module) {
  // Encoding comes before the file is opened, so an invalid module leaves an existing file
  // untouched.
  const std::vector<uint8_t> bytes = encode(module);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Sets the sample's pitch so that its tone of toneHz sounds at atNote's frequency. Both rates must
// be positive for the logarithm.
void tuneSample(Sample& sample, double sampleRate, double toneHz, int atNote) {
  // With linear frequencies a sample at relative note 0 plays C-4 (note 49) at 8363 Hz.
  const double noteHz = 440.0 * std::pow(2.0, (atNote - 58) / 12.0);  // note 58 is A-4
  const double semitones = 12.0 * std::log2(noteHz * sampleRate / (toneHz * 8363.0)) - (atNote - 49);
  // Counts in 1/128 semitone, the finetune step. A 440 Hz tone recorded at 44100 Hz for note 58
  // needs about 19.78 semitones, a total of 2532.
  const long total = std::lround(semitones * 128.0);
  // Rounds to the nearest semitone, away from zero on a half, which keeps the remainder small. A
  // total of 2532 gives relative note 20 and finetune 2532 - 2560 = -28.
  long relative = total >= 0 ? (total + 64) / 128 : -((-total + 64) / 128);
  long fine = total - relative * 128;
  if (fine > 127) {
    fine -= 128;
    ++relative;
  } else if (fine < -128) {
    fine += 128;
    --relative;
  }
  if (relative < -96 || relative > 95) throw std::invalid_argument("XM: sample cannot be tuned that far");
  sample.relativeNote = static_cast<int8_t>(relative);
  sample.finetune = static_cast<int8_t>(fine);
}

}  // namespace assets::xm
