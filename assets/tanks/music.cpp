// The music: a title tune ("sound/0.xm") and four battle tunes ("sound/1.xm" .. "sound/4.xm").
// Each is eight channels - lead, arpeggio, three pad voices, bass, drums and cymbals - built from
// sections of four bars, with the order table looping back past the intro.
#include <map>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/instruments.h"
#include "assets/music.h"

using namespace assets;
using instruments::BassOptions;
using instruments::LeadOptions;

namespace {

// kPad is the first of three channels, 2 to 4, which is why kBass is 5. kChannels is the count
// handed to the song, so it must stay one above the last channel.
enum Channel { kLead = 0, kArp = 1, kPad = 2, kBass = 5, kDrums = 6, kCymbals = 7, kChannels = 8 };

// One pattern: four bars of sixteen rows, a chord a bar.
struct Section {
  const char* chords;       // four chord names
  const char* melody;       // 32 eighth notes for the lead, or nullptr
  const char* bass;         // four root notes
  // The defaults describe a full section with drums and pad, so the tunes below name only what
  // departs from that.
  bool drums = true;
  bool arpeggio = false;
  bool pad = true;
  int leadVolume = 48;
};

// The choice sets both the instrument and its volume in writeTune, so a new voice needs an answer
// in both places.
enum class ArpVoice { Triangle, Pluck, Bell };

struct Tune {
  const char* name;
  int bpm;
  ArpVoice arpVoice;
  LeadOptions lead;
  BassOptions bass;
  // Sixteen characters, one for each row of a bar; writeTune plays it in every section, also in
  // those without drums.
  const char* bassRhythm;  // one bar
  // May also be two bars long, as in battle3; drumLine repeats whatever length it gets. It must
  // not be empty.
  const char* groove;      // one bar of kick (k) and snare (s), repeated
  // Has to be sixteen characters once compacted, because it is appended to exactly 48 rows to fill
  // a 64-row pattern.
  const char* fill;        // the fourth bar of every drummed section
  // The first character is replaced by a crash in the first bar of a drummed section, so this must
  // hold at least one character.
  const char* cymbals;     // one bar of hats (h, o for open)
  std::vector<Section> sections;
  // Holds indexes into sections, so inserting or moving a section means renumbering this list.
  std::vector<int> order;
  // A position in order, not a section number. With 1, the first entry is heard once and the loop
  // runs from the second entry to the end.
  int restart;
};

// A rhythm without the spaces and bar lines that only help reading.
std::string compact(const char* rhythm) {
  std::string out;
  for (const char* c = rhythm; *c; ++c)
    if (*c != ' ' && *c != '|') out += *c;
  return out;
}

// Four bars of drums: the groove (one or two bars) repeated, the fill in the last bar.
std::string drumLine(const std::string& groove, const std::string& fill) {
  // The groove is repeated until it covers three bars and is then cut at 48 rows. A one-bar groove
  // A gives A A A fill, a two-bar groove AB gives A B A fill. An empty groove would never end the
  // loop.
  std::string line;
  while (line.size() < 48) line += groove;
  return line.substr(0, 48) + fill;
}

// Instruments are added first because the patterns need the numbers that addInstrument returns.
// Then each section becomes one 64-row pattern, made in the order of t.sections so that the
// indexes in t.order match, and the order list is set before the song is written.
void writeTune(const Tune& t, const std::filesystem::path& file) {
  music::Song song(t.name, kChannels, t.bpm, 6);
  // Spread over the stereo field: the arpeggio a little left, the cymbals a little right.
  auto panned = [](xm::Instrument ins, int pan) {
    // The instrument is passed by value, so the caller's own is untouched. Panning in XM runs from
    // 0 to 255 with the middle near 128: 88 lies to the left, 168 to the right.
    for (xm::Sample& s : ins.samples) s.panning = static_cast<uint8_t>(pan);
    return ins;
  };
  const int lead = song.addInstrument(instruments::lead(t.lead));
  // Only the voice the tune asks for is built. The triangle one reuses the lead builder, without
  // vibrato and with a short release, so that it stays behind the melody.
  const xm::Instrument arpVoice =
      t.arpVoice == ArpVoice::Pluck ? instruments::pluck(6, 0.5)
      : t.arpVoice == ArpVoice::Bell
          ? instruments::bell(0.6)
          : instruments::lead({.wave = Waveform::Triangle, .brightness = 0.3, .vibratoDepth = 0, .release = 0.1});
  const int arp = song.addInstrument(panned(arpVoice, 88));
  // Plucks and bells die away between strikes, so they play a little louder.
  const int arpVolume = t.arpVoice == ArpVoice::Pluck ? 30 : t.arpVoice == ArpVoice::Bell ? 24 : 18;
  const int pad = song.addInstrument(instruments::pad());
  const int bass = song.addInstrument(instruments::bass(t.bass));
  // The keys are the letters used in the groove and fill strings. A braced list is evaluated from
  // left to right, so the instruments are numbered in the order written here.
  const std::map<char, int> kit = {{'k', song.addInstrument(instruments::kick())},
                                   {'s', song.addInstrument(panned(instruments::snare(), 120))},
                                   {'t', song.addInstrument(panned(instruments::tom(), 100))}};
  // Cymbals have their own map and channel, since a tracker channel plays one note at a time and a
  // hat would otherwise cut off a kick or snare.
  const std::map<char, int> cymbals = {{'h', song.addInstrument(panned(instruments::hat(), 168))},
                                       {'o', song.addInstrument(panned(instruments::hat(3, true), 168))},
                                       {'c', song.addInstrument(panned(instruments::crash(), 150))}};
  // This is the same for every section, so it is compacted once before the loop.
  const std::string hats = compact(t.cymbals);

  for (const Section& s : t.sections) {
    music::PatternBuilder p = song.pattern(64);
    // 32 notes of 2 rows each fill the 64 rows. A null melody leaves the lead channel empty, as
    // the intros do.
    if (s.melody) p.notes(kLead, lead, s.melody, 2, s.leadVolume);
    // Four chords of 16 rows each fill the pattern, spread over the three voices from kPad upward.
    if (s.pad) p.chords(kPad, 3, pad, s.chords, 16, 3, 20);
    if (s.arpeggio) p.arpeggio(kArp, arp, s.chords, 16, 5, "x--.x--.x--.x-x-", arpVolume);
    p.bass(kBass, bass, s.bass, t.bassRhythm, 38);
    if (s.drums) {
      p.drumKit(kDrums, drumLine(compact(t.groove), compact(t.fill)), kit);
      // The crash takes the place of the first hat so that the row count stays right: 1 + 15 + 3 *
      // 16 = 64. "h.h.h.h." at the start becomes "c.h.h.h.".
      p.drumKit(kCymbals, "c" + hats.substr(1) + hats + hats + hats, cymbals);
    } else {
      // Quiet sections keep only the pulse of a closed hat.
      p.drumKit(kCymbals, "h...h...h...h...", cymbals);
    }
  }
  song.setOrder(t.order, t.restart);
  song.write(file);
}

// Ironveld's title: D minor, a steady march.
Tune title() {
  // The first pass plays seven patterns, 28 bars. The loop then leaves out the lead-free opening
  // and repeats six patterns, 24 bars. Section 4 is the quiet one, with long notes, no drums and
  // the lead down from 48 to 30.
  return {
      .name = "Ironveld",
      .bpm = 96,
      .arpVoice = ArpVoice::Bell,
      .lead = {.wave = Waveform::Square, .brightness = 0.5, .vibratoDepth = 3, .release = 0.4},
      .bass = {.wave = Waveform::Saw, .brightness = 0.3},
      .bassRhythm = "x...x.x.x...x.o.",
      .groove = "k...s...k.k.s...",
      .fill = "k...s.s.s.ssS.SS",
      .cymbals = "h.h.h.h.h.h.h.h.",
      .sections =
          {
              {.chords = "Dm Bb F C", .melody = nullptr, .bass = "D-2 Bb1 F-2 C-2", .arpeggio = true},
              {.chords = "Dm Bb F C",
               .melody = "D-5 . A-4 . D-5 E-5 F-5 .   F-5 . E-5 D-5 . . . .   "
                         "C-5 . A-4 . C-5 D-5 E-5 .   E-5 . D-5 C-5 . . ^^^ .",
               .bass = "D-2 Bb1 F-2 C-2"},
              {.chords = "Gm Dm Bb A",
               .melody = "G-5 . F-5 . D-5 . Bb4 .   A-4 . D-5 . F-5 . A-5 .   "
                         "Bb5 . A-5 . G-5 . F-5 .   E-5 . C#5 . A-4 . . .",
               .bass = "G-1 D-2 Bb1 A-1",
               .arpeggio = true},
              {.chords = "Dm Bb C Dm",
               .melody = "D-5 . A-4 . D-5 E-5 F-5 .   F-5 . G-5 . A-5 . Bb5 .   "
                         "A-5 . G-5 . E-5 . C-5 .   D-5 . . . . . ^^^ .",
               .bass = "D-2 Bb1 C-2 D-2"},
              {.chords = "Bb F Gm A",
               .melody = "D-5 . . . . . . .   C-5 . . . . . . .   Bb4 . . . . . . .   C#5 . . . . . . .",
               .bass = "Bb1 F-2 G-1 A-1",
               .drums = false,
               .arpeggio = true,
               .leadVolume = 30},
          },
      .order = {0, 1, 2, 3, 4, 2, 3},
      .restart = 1,
  };
}

// Battle 1: A minor, driving rock.
Tune battle1() {
  // The intro is bare bass and drums, with the pad switched off and no lead. Sections 1 and 2
  // share three bars of melody almost to the end and differ in how they close; section 2 comes
  // last, before the loop returns to section 1.
  return {
      .name = "Steel Advance",
      .bpm = 140,
      .arpVoice = ArpVoice::Triangle,
      .lead = {.wave = Waveform::Square, .brightness = 0.7, .vibratoDepth = 2, .release = 0.2},
      .bass = {.wave = Waveform::Saw, .brightness = 0.5, .pluck = 0.8},
      .bassRhythm = "x.x.x.x.x.x.o.x.",
      .groove = "k...s..kk.k.s...",
      .fill = "k...s.s.t.t.tsSS",
      .cymbals = "h.hhh.hhh.hhh.ho",
      .sections =
          {
              {.chords = "Am F C G", .melody = nullptr, .bass = "A-1 F-1 C-2 G-1", .pad = false},
              {.chords = "Am F C G",
               .melody = "A-4 . C-5 . E-5 . A-5 .   G-5 . F-5 . E-5 . C-5 .   "
                         "E-5 . G-5 . C-6 . B-5 .   D-5 . . . B-4 . G-4 .",
               .bass = "A-1 F-1 C-2 G-1"},
              {.chords = "Am F C G",
               .melody = "A-4 . C-5 . E-5 . A-5 .   G-5 . F-5 . E-5 . C-5 .   "
                         "E-5 . G-5 . C-6 . D-6 .   B-5 . . . . . ^^^ .",
               .bass = "A-1 F-1 C-2 G-1",
               .arpeggio = true},
              {.chords = "F G Em Am",
               .melody = "A-5 . . G-5 F-5 . E-5 F-5   G-5 . . F-5 D-5 . B-4 D-5   "
                         "E-5 . . D-5 B-4 . G-4 B-4   A-4 . . . . . ^^^ .",
               .bass = "F-1 G-1 E-1 A-1",
               .arpeggio = true},
              {.chords = "Am F Am G", .melody = nullptr, .bass = "A-1 F-1 A-1 G-1", .drums = false, .arpeggio = true},
          },
      .order = {0, 1, 2, 3, 1, 4, 3, 2},
      .restart = 1,
  };
}

// Battle 2: E minor, fast, with arpeggios all through.
Tune battle2() {
  // Section 3 leaves out both the arpeggio and the pad, so the lead stands over bass and drums
  // alone. The lead-free section 4 that follows brings both back and drops the drums.
  return {
      .name = "Iron Rain",
      .bpm = 150,
      .arpVoice = ArpVoice::Pluck,
      .lead = {.wave = Waveform::Saw, .brightness = 0.5, .vibratoDepth = 3, .release = 0.2},
      .bass = {.wave = Waveform::Square, .brightness = 0.4},
      .bassRhythm = "x.xox.xox.xox.xo",
      .groove = "k.k.s.k..kk.s.k.",
      .fill = "k.k.s.k.t.tts.SS",
      .cymbals = "h.h.h.h.h.h.h.hh",
      .sections =
          {
              {.chords = "Em C G D", .melody = nullptr, .bass = "E-1 C-2 G-1 D-2", .arpeggio = true},
              {.chords = "Em C G D",
               .melody = "E-5 . E-5 G-5 . E-5 B-5 .   A-5 . G-5 . E-5 . . .   "
                         "D-5 . D-5 G-5 . D-5 B-5 .   A-5 . F#5 . D-5 . . .",
               .bass = "E-1 C-2 G-1 D-2",
               .arpeggio = true},
              {.chords = "Am C D B",
               .melody = "C-6 . B-5 . A-5 . E-5 .   G-5 . E-5 . C-5 . E-5 .   "
                         "F#5 . A-5 . D-6 . C-6 .   B-5 . . . D#5 . F#5 .",
               .bass = "A-1 C-2 D-2 B-1",
               .arpeggio = true},
              {.chords = "Em C D Em",
               .melody = "E-5 . E-5 G-5 . E-5 B-5 .   C-6 . B-5 . A-5 . G-5 .   "
                         "D-5 . D-5 G-5 . A-5 B-5 .   E-5 . . . . . ^^^ .",
               .bass = "E-1 C-2 D-2 E-1",
               .pad = false},
              {.chords = "C D Em Em", .melody = nullptr, .bass = "C-2 D-2 E-1 E-1", .drums = false, .arpeggio = true},
          },
      .order = {0, 1, 2, 3, 4, 1, 2, 3},
      .restart = 1,
  };
}

// Battle 3: C minor, heavy and half-time.
Tune battle3() {
  // The groove is two bars long, so a drummed section plays its first bar, its second, its first
  // again and then the fill. The section without drums is the intro here, and the loop never
  // returns to it.
  return {
      .name = "Cold Front",
      .bpm = 120,
      .arpVoice = ArpVoice::Pluck,
      .lead = {.wave = Waveform::Square, .brightness = 0.4, .vibratoDepth = 4, .release = 0.5},
      .bass = {.wave = Waveform::Saw, .brightness = 0.25, .pluck = 0.4},
      .bassRhythm = "x.......x..x..o.",
      .groove = "k.......s.......k..k....s.......",
      .fill = "k.......s...t.t.",
      .cymbals = "h.h.h.h.h.h.o...",
      .sections =
          {
              {.chords = "Cm Ab Eb Bb", .melody = nullptr, .bass = "C-2 Ab1 Eb2 Bb1", .drums = false},
              {.chords = "Cm Ab Eb Bb",
               .melody = "C-5 . . . G-4 . C-5 D-5   Eb5 . . . D-5 . C-5 .   "
                         "Bb4 . . . G-4 . Bb4 C-5   D-5 . . . . . ^^^ .",
               .bass = "C-2 Ab1 Eb2 Bb1"},
              {.chords = "Fm Cm Ab G",
               .melody = "F-5 . . Eb5 . . C-5 .   G-5 . . F-5 . . Eb5 .   "
                         "Ab5 . G-5 . F-5 . Eb5 .   D-5 . . . B-4 . . .",
               .bass = "F-1 C-2 Ab1 G-1",
               .arpeggio = true},
              {.chords = "Cm Ab Eb G",
               .melody = "C-5 . . . G-4 . C-5 D-5   Eb5 . . . F-5 . G-5 .   "
                         "Bb5 . . . G-5 . Eb5 .   D-5 . . . . . ^^^ .",
               .bass = "C-2 Ab1 Eb2 G-1",
               .arpeggio = true},
          },
      .order = {0, 1, 2, 3, 1, 2, 3},
      .restart = 1,
  };
}

// Battle 4: G minor, an upbeat march with snare rolls.
Tune battle4() {
  // The hat pattern is the same one that sections without drums use, so in section 4 only the drum
  // channel and the opening crash fall away. The last pattern ends on Gm, the chord on which
  // section 1 starts the loop again.
  return {
      .name = "Last Line",
      .bpm = 132,
      .arpVoice = ArpVoice::Triangle,
      .lead = {.wave = Waveform::Saw, .brightness = 0.6, .vibratoDepth = 2, .release = 0.25},
      .bass = {.wave = Waveform::Square, .brightness = 0.35},
      .bassRhythm = "x...o...x...o.5.",
      .groove = "k.s.k.s.k.s.kss.",
      .fill = "k.s.sss.s.sss.SS",
      .cymbals = "h...h...h...h...",
      .sections =
          {
              {.chords = "Gm F Eb F", .melody = nullptr, .bass = "G-1 F-1 Eb1 F-1", .arpeggio = true},
              {.chords = "Gm F Eb F",
               .melody = "G-4 . Bb4 . D-5 . G-5 .   F-5 . . D-5 C-5 . A-4 .   "
                         "Bb4 . Eb5 . G-5 . Bb5 .   A-5 . . F-5 . . ^^^ .",
               .bass = "G-1 F-1 Eb1 F-1"},
              {.chords = "Eb F Gm D",
               .melody = "G-5 . F-5 . Eb5 . D-5 .   C-5 . D-5 . Eb5 . F-5 .   "
                         "D-5 . . Bb4 G-4 . Bb4 .   A-4 . . . F#4 . A-4 .",
               .bass = "Eb1 F-1 G-1 D-2",
               .arpeggio = true},
              {.chords = "Gm F Eb Gm",
               .melody = "G-4 . Bb4 . D-5 . G-5 .   A-5 . G-5 . F-5 . D-5 .   "
                         "Eb5 . G-5 . Bb5 . A-5 .   G-5 . . . . . ^^^ .",
               .bass = "G-1 F-1 Eb1 G-1"},
              {.chords = "Cm Gm Eb D", .melody = nullptr, .bass = "C-2 G-1 Eb1 D-2", .drums = false, .arpeggio = true},
          },
      .order = {0, 1, 2, 3, 4, 2, 1, 3},
      .restart = 1,
  };
}

}  // namespace

ASSET_GENERATOR(music) {
  const Tune tunes[] = {title(), battle1(), battle2(), battle3(), battle4()};
  for (int n = 0; n < 5; ++n) writeTune(tunes[n], outDir / ("sound/" + std::to_string(n) + ".xm"));
}
