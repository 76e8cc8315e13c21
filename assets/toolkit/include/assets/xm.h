// FastTracker 2 extended modules (.xm): the data of a module and its file form.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assets::xm {

constexpr uint8_t kNoNote = 0;
constexpr uint8_t kKeyOff = 97;
// Notes are 1 (C-0) .. 96 (B-7); octave * 12 + semitone + 1.
constexpr uint8_t note(int octave, int semitone) { return static_cast<uint8_t>(octave * 12 + semitone + 1); }

// One cell of a pattern. Zero fields are absent; volume uses the volume column's codes
// (0x10 + 0..64 sets the volume).
struct Cell {
  uint8_t note = 0;
  uint8_t instrument = 0;  // 1-based
  uint8_t volume = 0;
  uint8_t effect = 0;
  uint8_t param = 0;
  bool empty() const { return !note && !instrument && !volume && !effect && !param; }
  friend bool operator==(const Cell&, const Cell&) = default;
};
constexpr uint8_t volumeColumn(int volume0to64) {
  return static_cast<uint8_t>(0x10 + (volume0to64 < 0 ? 0 : volume0to64 > 64 ? 64 : volume0to64));
}

// Effect numbers used by the helpers.
enum Effect : uint8_t {
  kArpeggio = 0x0,
  kPortaUp = 0x1,
  kPortaDown = 0x2,
  kTonePorta = 0x3,
  kVibrato = 0x4,
  kVolumeSlide = 0xA,
  kPositionJump = 0xB,
  kSetVolume = 0xC,
  kPatternBreak = 0xD,
  kSetSpeed = 0xF,  // below 32: ticks per row, else BPM
};

struct Pattern {
  int rows = 64;
  int channels = 0;
  std::vector<Cell> cells;  // rows * channels, row by row

  Pattern() = default;
  Pattern(int rows, int channels) : rows(rows), channels(channels), cells(static_cast<size_t>(rows) * channels) {}
  Cell& at(int row, int channel) { return cells[static_cast<size_t>(row) * channels + channel]; }
  const Cell& at(int row, int channel) const { return cells[static_cast<size_t>(row) * channels + channel]; }
};

enum class Loop : uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct Sample {
  std::string name;
  std::vector<int16_t> data;  // stored 16-bit, or 8-bit from the high bytes when eightBit
  bool eightBit = false;
  Loop loop = Loop::None;
  uint32_t loopStart = 0, loopLength = 0;  // in samples
  uint8_t volume = 64;
  int8_t finetune = 0;      // 1/128 semitone
  int8_t relativeNote = 0;  // semitones; 0 plays C-4 at 8363 Hz
  uint8_t panning = 128;
};

struct EnvelopePoint {
  uint16_t tick;
  uint16_t value;  // 0..64
};

struct Envelope {
  std::vector<EnvelopePoint> points;  // up to 12, ticks rising
  int sustainPoint = -1;              // index, or -1
  int loopStart = -1, loopEnd = -1;   // indices, or -1
};

struct Instrument {
  std::string name;
  std::vector<Sample> samples;  // up to 16
  uint8_t keymap[96] = {};      // sample index for each note
  Envelope volumeEnvelope;      // no points: off (a key off then cuts the note)
  uint16_t fadeout = 0;         // after key off, per tick, out of 32768
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Module {
  std::string name;
  int channels = 8;  // 1..32
  int tempo = 6;     // ticks per row
  int bpm = 125;
  bool linearFrequencies = true;
  std::vector<uint8_t> order;  // pattern numbers, 1..256 entries
  int restartPosition = 0;     // order index the song loops back to
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;  // 1-based in cells
};

// The plaintext .xm bytes; throws std::invalid_argument for a module the format cannot hold.
std::vector<uint8_t> encode(const Module& module);
void write(const std::filesystem::path& file, const Module& module);

// Relative note and finetune that make a sample recorded at `sampleRate`, holding a tone of
// `toneHz`, sound at the pitch of `atNote` (1..96) when that note is played.
void tuneSample(Sample& sample, double sampleRate, double toneHz, int atNote);

}  // namespace assets::xm
