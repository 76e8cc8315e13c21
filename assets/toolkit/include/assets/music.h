// Writing tracker music as a few readable lines: notes by name ("C-4", "F#3"), chords by name
// ("Am", "G7"), bass lines, arpeggios and drum patterns, placed into the patterns of an XM song.
//
//   Song song("Title", 8, 125);
//   int lead = song.addInstrument(instruments::lead());
//   song.pattern(64).notes(0, lead, "C-5 . E-5 . G-5 . ^^^ .").drums(6, kick, "x... x... x... x...");
//   song.setOrder({0, 0, 1}, 0);
//   song.write(out / "music.xm");
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/xm.h"

namespace assets::music {

// "C-4", "C#4", "Db4" (also lower case) -> XM note 1..96; "^^^", "===" or "off" -> key off;
// ".", "..." or "---" -> no note. Throws std::invalid_argument for anything else.
uint8_t parseNote(std::string_view token);
// Whitespace-separated tokens, as parseNote reads them.
std::vector<uint8_t> parseNotes(std::string_view text);

struct Chord {
  uint8_t root = 0;            // XM note
  std::vector<int> intervals;  // semitones above the root, the root's 0 first
};
// "C", "Am", "F#m", "G7", "Cmaj7", "Dm7", "Esus4", "Esus2", "Bdim", "Caug", "A5" with the root
// in the given octave. Throws std::invalid_argument for an unknown name.
Chord parseChord(std::string_view name, int octave);

class Song;

// Fills one pattern. Methods return the builder so that lines chain; rows past the pattern's
// end are dropped, and channels outside the song throw std::out_of_range.
class PatternBuilder {
 public:
  PatternBuilder(Song& song, int index) : song_(&song), index_(index) {}
  int index() const { return index_; }
  xm::Pattern& pattern();
  xm::Cell& cell(int row, int channel);

  // One token per `step` rows from `startRow`; volume 0..64, or -1 for the sample's own.
  PatternBuilder& notes(int channel, int instrument, std::string_view tokens, int step = 1, int volume = -1,
                        int startRow = 0);
  // Each root note (tokens) lasts as many rows as `rhythm` has characters. Rhythm characters:
  // 'x' the root, 'o' an octave up, '5' the fifth, '^' key off, '.' (or '-') nothing.
  PatternBuilder& bass(int channel, int instrument, std::string_view roots, std::string_view rhythm, int volume = -1);
  // Chords held for rowsPerChord rows each, one voice per channel from firstChannel; the last
  // voices repeat the root an octave up when the chord has fewer notes than voices.
  PatternBuilder& chords(int firstChannel, int voices, int instrument, std::string_view chordNames, int rowsPerChord,
                         int octave, int volume = -1);
  // Chords played as a fast arpeggio on one channel (the tracker's 0xy effect; the first
  // three chord notes). Rhythm per chord, repeated: 'x' strike, '-' ring on, '^' key off, '.' rest.
  PatternBuilder& arpeggio(int channel, int instrument, std::string_view chordNames, int rowsPerChord, int octave,
                           std::string_view rhythm = "x-", int volume = -1);
  // A drum line repeated over the pattern: 'X' accent, 'x' hit, 'o' ghost, '.' rest; spaces
  // and '|' are ignored. Drums play at `note` (C-4 plays a drum sample as recorded).
  PatternBuilder& drums(int channel, int instrument, std::string_view hits, std::string_view note = "C-4");
  // Several drums on one channel: each letter names an instrument in `kit` (upper case = accent).
  PatternBuilder& drumKit(int channel, std::string_view hits, const std::map<char, int>& kit,
                          std::string_view note = "C-4");
  // An effect on one cell (speed changes, slides, a pattern break...).
  PatternBuilder& effect(int row, int channel, uint8_t effect, uint8_t param);

 private:
  void put(int row, int channel, uint8_t note, int instrument, int volume);
  PatternBuilder& drumLine(int channel, std::string_view hits, const std::map<char, int>& kit, std::string_view note,
                           bool oIsGhost);
  Song* song_;
  int index_;
};

class Song {
 public:
  Song(std::string name, int channels, int bpm = 125, int tempo = 6);

  // The instrument's number for cells (1-based).
  int addInstrument(xm::Instrument instrument);
  // Appends an empty pattern.
  PatternBuilder pattern(int rows = 64);
  // A builder for a pattern made before.
  PatternBuilder edit(int index);
  // The play order (pattern numbers) and the order index the song loops back to.
  void setOrder(std::vector<int> order, int restartPosition = 0);

  // Playing time of the order once through (speed and BPM changes inside are not counted).
  double seconds() const;
  const xm::Module& module() const { return module_; }
  xm::Module& module() { return module_; }
  void write(const std::filesystem::path& file) const { xm::write(file, module_); }

 private:
  xm::Module module_;
};

}  // namespace assets::music
