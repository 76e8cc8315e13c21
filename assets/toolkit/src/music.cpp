/*
 * Turns short text notations for notes, chords and rhythms into the cells of an XM module. Song
 * holds the module and hands out a PatternBuilder for a pattern, whose methods parse text, write
 * cells and return the builder so that calls can be chained. Notes go through put, which ignores
 * rows outside the pattern, while effects go through the stricter cell. Patterns have to exist
 * before setOrder can name them, and seconds reads the order that was set.
 */
#include "assets/music.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace assets::music {
namespace {

// Only builds the exception; the callers throw it.
std::invalid_argument bad(std::string_view what, std::string_view token) {
  return std::invalid_argument(std::string(what) + " '" + std::string(token) + "'");
}

// Semitones above C in either letter case, or -1 for anything that is not a note letter.
int semitoneOf(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Reads a note letter with an optional sharp or flat from the front of text.
std::optional<int> readPitchClass(std::string_view& text) {
  if (text.empty()) return {};
  int s = semitoneOf(text[0]);
  if (s < 0) return {};
  text.remove_prefix(1);
  // No chord quality starts with '#' or 'b', so either one right after the letter is an accidental.
  if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
    s += text[0] == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  // The value is not wrapped into 0..11: Cb gives -1 and B# gives 12, so adding the octave lands
  // in the neighbouring one.
  return s;
}

// The pieces are views into text and stay valid only as long as its characters do.
std::vector<std::string_view> tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Drum and rhythm strings without the characters that only help reading.
std::string compact(std::string_view s) {
  // Bar lines and spaces take up no rows: "x.. | x.." becomes "x..x..".
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c)) && c != '|') out += c;
  return out;
}

// The sum is made as an int so that it cannot wrap before the check. The range 1..96 runs from C-0
// to B-7.
uint8_t shifted(uint8_t note, int semitones) {
  const int n = note + semitones;
  if (n < 1 || n > 96) throw std::out_of_range("note out of the tracker's range");
  return static_cast<uint8_t>(n);
}

// Packs the second and third chord notes into the two nibbles; the cell's own note supplies the
// root. A major chord gives 0x47, a two-note fifth gets the octave and gives 0x7C, and a fourth
// note is left out.
uint8_t arpeggioParam(const Chord& c) {
  const int a = c.intervals.size() > 1 ? c.intervals[1] : 0;
  const int b = c.intervals.size() > 2 ? c.intervals[2] : 12;
  return static_cast<uint8_t>((std::min(a, 15) << 4) | std::min(b, 15));
}

}  // namespace

uint8_t parseNote(std::string_view token) {
  if (token == "." || token == "..." || token == "---") return xm::kNoNote;
  if (token == "^^^" || token == "===" || token == "off" || token == "OFF" || token == "^^") return xm::kKeyOff;
  std::string_view rest = token;
  // The question mark stands in for an empty token, so that it fails as a bad note instead of
  // being read out of bounds.
  int s = semitoneOf(rest.empty() ? '?' : rest[0]);
  if (s < 0) throw bad("not a note", token);
  rest.remove_prefix(1);
  // The dash is only filler, so "C4" and "C-4" mean the same note.
  if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b' || rest[0] == '-')) {
    if (rest[0] == '#') ++s;
    if (rest[0] == 'b') --s;
    rest.remove_prefix(1);
  }
  if (rest.size() != 1 || !std::isdigit(static_cast<unsigned char>(rest[0]))) throw bad("not a note", token);
  // Note numbers start at 1 because C-0 is 1: C-4 is 4 * 12 + 0 + 1 = 49, and Bb3 is 3 * 12 + 10 +
  // 1 = 47.
  const int n = (rest[0] - '0') * 12 + s + 1;
  if (n < 1 || n > 96) throw bad("note out of range", token);
  return static_cast<uint8_t>(n);
}

// Rests stay in the result as kNoNote, so a note's position still tells its row.
std::vector<uint8_t> parseNotes(std::string_view text) {
  std::vector<uint8_t> out;
  for (std::string_view t : tokens(text)) out.push_back(parseNote(t));
  return out;
}

Chord parseChord(std::string_view name, int octave) {
  std::string_view rest = name;
  const std::optional<int> pc = readPitchClass(rest);
  if (!pc) throw bad("not a chord", name);
  // Intervals are semitones above the root; a ninth is 14, an octave plus two. What follows the
  // pitch must match a key exactly, including case.
  static const std::map<std::string_view, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},  {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},  {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},   {"dim", {0, 3, 6}},
      {"aug", {0, 4, 8}},     {"5", {0, 7}},           {"6", {0, 4, 7, 9}},   {"m6", {0, 3, 7, 9}},
      {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 14}},
  };
  const auto q = kQualities.find(rest);
  if (q == kQualities.end()) throw bad("unknown chord", name);
  // Am7 in octave 4 has its root at 4 * 12 + 9 + 1 = 58. Only the root is checked here; chords
  // checks the higher notes through shifted.
  const int root = octave * 12 + *pc + 1;
  if (root < 1 || root > 96) throw bad("chord out of range", name);
  return {static_cast<uint8_t>(root), q->second};
}

// Looked up by index on each call, since adding a pattern to the song may move the others in
// memory.
xm::Pattern& PatternBuilder::pattern() { return song_->module().patterns.at(index_); }

xm::Cell& PatternBuilder::cell(int row, int channel) {
  xm::Pattern& p = pattern();
  if (channel < 0 || channel >= p.channels) throw std::out_of_range("channel outside the song");
  if (row < 0 || row >= p.rows) throw std::out_of_range("row outside the pattern");
  return p.at(row, channel);
}

// Writes one note but leaves the cell's effect alone. A wrong channel throws, while rows outside
// the pattern are dropped, so long text is cut off at the end. A rest returns early and does not
// erase what the cell holds.
void PatternBuilder::put(int row, int channel, uint8_t note, int instrument, int volume) {
  xm::Pattern& p = pattern();
  if (channel < 0 || channel >= p.channels) throw std::out_of_range("channel outside the song");
  if (row < 0 || row >= p.rows || note == xm::kNoNote) return;
  xm::Cell& c = p.at(row, channel);
  c.note = note;
  c.instrument = note == xm::kKeyOff ? 0 : static_cast<uint8_t>(instrument);
  // A negative volume leaves the volume column empty.
  c.volume = note != xm::kKeyOff && volume >= 0 ? xm::volumeColumn(volume) : 0;
}

PatternBuilder& PatternBuilder::notes(int channel, int instrument, std::string_view text, int step, int volume,
                                      int startRow) {
  // The whole text is parsed before the first write, so a bad token leaves the pattern as it was.
  const std::vector<uint8_t> parsed = parseNotes(text);
  // With step 2 and start row 4, the third token lands on row 8. A step below 1 counts as 1, which
  // keeps notes from piling up on one row.
  for (size_t i = 0; i < parsed.size(); ++i)
    put(startRow + static_cast<int>(i) * std::max(1, step), channel, parsed[i], instrument, volume);
  return *this;
}

PatternBuilder& PatternBuilder::bass(int channel, int instrument, std::string_view roots, std::string_view rhythm,
                                     int volume) {
  const std::string beat = compact(rhythm);
  if (beat.empty()) throw std::invalid_argument("bass rhythm is empty");
  int row = 0;
  // Each root plays the rhythm once: "C-2 G-2" over "x.o." puts C-2 on row 0, C-3 on row 2, G-2 on
  // row 4 and G-3 on row 6. A rest as root still uses up its rows.
  for (uint8_t root : parseNotes(roots)) {
    for (char c : beat) {
      if (root != xm::kNoNote && root != xm::kKeyOff) {
        if (c == 'x') put(row, channel, root, instrument, volume);
        else if (c == 'o') put(row, channel, shifted(root, 12), instrument, volume);
        else if (c == '5') put(row, channel, shifted(root, 7), instrument, volume);
      }
      // A key-off in place of a root is written wherever the rhythm has an 'x'.
      if (c == '^' || (root == xm::kKeyOff && c == 'x')) put(row, channel, xm::kKeyOff, 0, -1);
      ++row;
    }
  }
  return *this;
}

PatternBuilder& PatternBuilder::chords(int firstChannel, int voices, int instrument, std::string_view chordNames,
                                       int rowsPerChord, int octave, int volume) {
  int row = 0;
  for (std::string_view name : tokens(chordNames)) {
    if (name == "." || name == "-") {  // hold the chord before
      row += rowsPerChord;
      continue;
    }
    const bool off = name == "^^^" || name == "off";
    Chord chord;
    if (!off) chord = parseChord(name, octave);
    for (int v = 0; v < voices; ++v) {
      if (off) {
        put(row, firstChannel + v, xm::kKeyOff, 0, -1);
        continue;
      }
      const size_t n = chord.intervals.size();
      // Voices beyond the chord's notes repeat them an octave up: the fourth voice of a C major
      // chord gets 12. Only one octave is added, so a seventh voice doubles the fourth.
      const int interval = v < static_cast<int>(n) ? chord.intervals[v] : 12 + chord.intervals[(v - n) % n];
      put(row, firstChannel + v, shifted(chord.root, interval), instrument, volume);
    }
    row += rowsPerChord;
  }
  return *this;
}

PatternBuilder& PatternBuilder::arpeggio(int channel, int instrument, std::string_view chordNames, int rowsPerChord,
                                         int octave, std::string_view rhythm, int volume) {
  const std::string beat = compact(rhythm);
  if (beat.empty()) throw std::invalid_argument("arpeggio rhythm is empty");
  int row = 0;
  for (std::string_view name : tokens(chordNames)) {
    if (name == "." || name == "-") {
      row += rowsPerChord;
      continue;
    }
    const Chord chord = parseChord(name, octave);
    const uint8_t param = arpeggioParam(chord);
    for (int r = 0; r < rowsPerChord; ++r) {
      // The rhythm starts over with each chord, even if the last pass was cut short.
      const char c = beat[r % beat.size()];
      const int at = row + r;
      // put would ignore such a row, but cell below would throw.
      if (at >= pattern().rows) break;
      if (c == 'x') put(at, channel, chord.root, instrument, volume);
      if (c == '^') put(at, channel, xm::kKeyOff, 0, -1);
      // A '-' keeps the arpeggio running on a sounding note without striking it again; other rows
      // get no arpeggio effect.
      if (c == 'x' || c == '-') {
        xm::Cell& cl = cell(at, channel);
        cl.effect = xm::kArpeggio;
        cl.param = param;
      }
    }
    row += rowsPerChord;
  }
  return *this;
}

PatternBuilder& PatternBuilder::drums(int channel, int instrument, std::string_view hits, std::string_view note) {
  return drumLine(channel, hits, {{'x', instrument}, {'o', instrument}}, note, true);
}

PatternBuilder& PatternBuilder::drumKit(int channel, std::string_view hits, const std::map<char, int>& kit,
                                        std::string_view note) {
  return drumLine(channel, hits, kit, note, false);
}

PatternBuilder& PatternBuilder::drumLine(int channel, std::string_view hits, const std::map<char, int>& kit,
                                         std::string_view note, bool oIsGhost) {
  const std::string line = compact(hits);
  // An empty line means no hits, unlike an empty rhythm in bass or arpeggio, which throws.
  if (line.empty()) return *this;
  const uint8_t n = parseNote(note);
  // The line repeats to fill the pattern: "x..." over 64 rows gives 16 hits.
  for (int row = 0; row < pattern().rows; ++row) {
    const char c = line[row % line.size()];
    if (c == '.' || c == '-') continue;
    // Capitals mark accents, so kit keys have to be lower case to be found.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto it = kit.find(lower);
    if (it == kit.end()) throw std::invalid_argument(std::string("drum line names no instrument for '") + c + "'");
    const bool accent = std::isupper(static_cast<unsigned char>(c));
    // In drums a small 'o' is a ghost hit at 24 and a capital 'O' an accent at 64. In drumKit 'o'
    // is an ordinary key at 48.
    const int volume = oIsGhost && c == 'o' ? 24 : accent ? 64 : 48;
    put(row, channel, n, it->second, volume);
  }
  return *this;
}

PatternBuilder& PatternBuilder::effect(int row, int channel, uint8_t effect, uint8_t param) {
  xm::Cell& c = cell(row, channel);
  c.effect = effect;
  c.param = param;
  return *this;
}

Song::Song(std::string name, int channels, int bpm, int tempo) {
  module_.name = std::move(name);
  module_.channels = channels;
  module_.bpm = bpm;
  module_.tempo = tempo;
}

// Returns the instrument's number counted from 1, as cells use it; put writes 0 where a cell names
// no instrument.
int Song::addInstrument(xm::Instrument instrument) {
  if (module_.instruments.size() >= 128) throw std::length_error("XM songs hold at most 128 instruments");
  module_.instruments.push_back(std::move(instrument));
  return static_cast<int>(module_.instruments.size());
}

PatternBuilder Song::pattern(int rows) {
  if (rows < 1 || rows > 256) throw std::invalid_argument("pattern rows must be 1..256");
  // New patterns take the channel count the song has at this moment.
  module_.patterns.emplace_back(rows, module_.channels);
  return PatternBuilder(*this, static_cast<int>(module_.patterns.size()) - 1);
}

PatternBuilder Song::edit(int index) {
  if (index < 0 || index >= static_cast<int>(module_.patterns.size())) throw std::out_of_range("no such pattern");
  return PatternBuilder(*this, index);
}

void Song::setOrder(std::vector<int> order, int restartPosition) {
  if (order.empty() || order.size() > 256) throw std::invalid_argument("the order needs 1..256 entries");
  if (restartPosition < 0 || restartPosition >= static_cast<int>(order.size()))
    throw std::out_of_range("restart position outside the order");
  // The order is checked in a separate list, so a bad entry leaves the old order in place.
  std::vector<uint8_t> checked;
  for (int p : order) {
    if (p < 0 || p >= static_cast<int>(module_.patterns.size())) throw std::out_of_range("order names a missing pattern");
    checked.push_back(static_cast<uint8_t>(p));
  }
  module_.order = std::move(checked);
  module_.restartPosition = restartPosition;
}

double Song::seconds() const {
  double rows = 0;
  for (uint8_t p : module_.order) rows += module_.patterns.at(p).rows;
  return rows * module_.tempo * 2.5 / module_.bpm;
}

}  // namespace assets::music
