/*
 * Tests music from text notation to sound. Note and chord names are parsed to tracker numbers,
 * patterns place them in cells, and songs are encoded and loaded into libxmp to prove that another
 * player accepts them. The instruments are then judged by their audio: pitched ones are rendered
 * and measured by frequency, while the bell and the drums are checked directly on their sample
 * data.
 */
#include "assets/music.h"

#include <gtest/gtest.h>

#include <cmath>

#include "assets/instruments.h"
#include "xm_player.h"

using namespace assets;
using music::parseChord;
using music::parseNote;

TEST(Notes, NamesParseToTrackerNotes) {
  struct Case {
    const char* token;
    // A note's number is 12 * octave + semitone + 1, so A-4 is 48 + 9 + 1 = 58. 0 stands for an
    // empty row and 97 for key off.
    int note;
  } cases[] = {
      {"C-0", 1}, {"C-4", 49}, {"c-4", 49}, {"C#4", 50}, {"Db4", 50}, {"A-4", 58}, {"B-7", 96}, {"Cb4", 48},
      {"E4", 53}, {"...", 0},  {".", 0},    {"---", 0},  {"^^^", 97}, {"===", 97}, {"off", 97},
  };
  for (const Case& c : cases) EXPECT_EQ(parseNote(c.token), c.note) << c.token;
  // B#7 would come to 97 and Cb0 to 0, which already mean key off and empty, so both must be
  // refused and not wrap into those values.
  for (const char* bad : {"", "H-4", "C-8x", "C-", "C##4", "B#7", "Cb0", "4"})
    EXPECT_THROW(parseNote(bad), std::invalid_argument) << bad;
  EXPECT_EQ(music::parseNotes("  C-4\tE-4 .  G-4 "), (std::vector<uint8_t>{49, 53, 0, 56}));
}

TEST(Notes, ChordNamesGiveRootAndIntervals) {
  struct Case {
    const char* name;
    int octave;
    int root;
    // Semitones above the root. The root follows the same numbering as single notes: Am in octave
    // 3 is 36 + 9 + 1 = 46. In "D5" the 5 is part of the chord name, giving root and fifth, while
    // the octave comes separately.
    std::vector<int> intervals;
  } cases[] = {
      {"C", 4, 49, {0, 4, 7}},       {"Am", 3, 46, {0, 3, 7}},      {"F#m", 3, 43, {0, 3, 7}},
      {"Bb", 2, 35, {0, 4, 7}},      {"G7", 3, 44, {0, 4, 7, 10}},  {"Cmaj7", 4, 49, {0, 4, 7, 11}},
      {"Esus4", 3, 41, {0, 5, 7}},   {"Bdim", 3, 48, {0, 3, 6}},    {"Ebm7", 3, 40, {0, 3, 7, 10}},
      {"D5", 2, 27, {0, 7}},
  };
  for (const Case& c : cases) {
    const music::Chord chord = parseChord(c.name, c.octave);
    EXPECT_EQ(chord.root, c.root) << c.name;
    EXPECT_EQ(chord.intervals, c.intervals) << c.name;
  }
  for (const char* bad : {"", "X", "Cmajor", "m", "C-4"}) EXPECT_THROW(parseChord(bad, 4), std::invalid_argument) << bad;
}

namespace {
// Six channels at tempo 120 with 6 ticks per row. Instruments are numbered from 1, so the lead is
// 1 and the kick 2. Patterns count from 0 and have 16 and 32 rows.
music::Song twoPatternSong() {
  music::Song song("demo", 6, 120, 6);
  song.addInstrument(instruments::lead());
  song.addInstrument(instruments::kick());
  song.pattern(16);
  song.pattern(32);
  return song;
}
}  // namespace

TEST(Pattern, NotesAndBassLandOnTheirRows) {
  music::Song song = twoPatternSong();
  auto p = song.edit(0);
  // The step of 2 puts the four tokens on rows 0, 2, 4 and 6. A dot still uses up its step.
  p.notes(0, 1, "C-5 . E-5 ^^^", 2, 40);
  EXPECT_EQ(p.cell(0, 0), (xm::Cell{61, 1, xm::volumeColumn(40), 0, 0}));
  EXPECT_TRUE(p.cell(2, 0).empty());
  EXPECT_EQ(p.cell(4, 0).note, 65);
  // Key off carries neither instrument nor volume, even though the call gives both.
  EXPECT_EQ(p.cell(6, 0), (xm::Cell{xm::kKeyOff, 0, 0, 0, 0}));

  p.bass(1, 1, "A-2 C-3", "x.o. 5.^.");  // spaces only help reading
  // The rhythm runs once for each root. From A-2 = 34, 'x' plays the root, 'o' the octave 46, '5'
  // the fifth 41 and '^' releases at 97. C-3 = 37 gives 49 and 44 the same way.
  const int expected[16] = {34, 0, 46, 0, 41, 0, 97, 0, 37, 0, 49, 0, 44, 0, 97, 0};
  for (int r = 0; r < 16; ++r) EXPECT_EQ(p.cell(r, 1).note, expected[r]) << r;

  // Notes past the pattern's end are dropped; channels outside the song are errors.
  p.notes(2, 1, "C-4 C-4 C-4", 8);
  EXPECT_EQ(p.cell(8, 2).note, 49);
  EXPECT_THROW(p.notes(6, 1, "C-4"), std::out_of_range);
  EXPECT_THROW(p.bass(1, 1, "C-3", ""), std::invalid_argument);
}

TEST(Pattern, ChordsArpeggiosAndDrums) {
  music::Song song = twoPatternSong();
  auto p = song.edit(1);
  p.chords(0, 4, 1, "Am F", 16, 4, 32);
  // A triad has three notes, so the fourth voice repeats the root an octave up: Am gives 58, 61,
  // 65 and then 58 + 12 = 70.
  const int am[4] = {58, 61, 65, 70}, f[4] = {54, 58, 61, 66};
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(p.cell(0, v).note, am[v]) << v;
    EXPECT_EQ(p.cell(16, v).note, f[v]) << v;
    EXPECT_EQ(p.cell(0, v).volume, xm::volumeColumn(32));
  }

  p.arpeggio(4, 1, "Cm G", 16, 5, "x---x-^.");
  EXPECT_EQ(p.cell(0, 4).note, 61);
  // The two hex digits are the semitones above the root: 3 and 7 for a minor chord, 4 and 7 for
  // the major one further down.
  EXPECT_EQ(p.cell(0, 4).param, 0x37);
  // '-' holds the note, so the row has no new note but must repeat the arpeggio parameter to keep
  // the chord sounding.
  EXPECT_EQ(p.cell(1, 4).param, 0x37);
  EXPECT_EQ(p.cell(1, 4).note, 0);
  EXPECT_EQ(p.cell(6, 4).note, xm::kKeyOff);
  EXPECT_EQ(p.cell(7, 4).param, 0);
  EXPECT_EQ(p.cell(16, 4).note, 68);
  EXPECT_EQ(p.cell(16, 4).param, 0x47);

  // Spaces and bars are skipped, leaving 16 steps for 32 rows. The case of a letter sets the
  // volume, 64 for a capital and 48 otherwise, and the map gives its instrument.
  p.drumKit(5, "K.h. s.h. | k.hh s.hh", {{'k', 2}, {'s', 1}, {'h', 1}});
  EXPECT_EQ(p.cell(0, 5).volume, xm::volumeColumn(64));  // accent
  EXPECT_EQ(p.cell(2, 5).volume, xm::volumeColumn(48));
  EXPECT_EQ(p.cell(0, 5).instrument, 2);
  EXPECT_EQ(p.cell(4, 5).instrument, 1);
  EXPECT_EQ(p.cell(16, 5).instrument, 2);  // the line repeats over the pattern
  EXPECT_TRUE(p.cell(17, 5).empty());
  // A letter missing from the map is an error, not a silent rest.
  EXPECT_THROW(p.drumKit(5, "z...", {{'k', 2}}), std::invalid_argument);

  // One drum: 'o' is a ghost note; in a kit it is just another letter.
  p.drums(3, 2, "x.o.X...");
  EXPECT_EQ(p.cell(0, 3).volume, xm::volumeColumn(48));
  EXPECT_EQ(p.cell(2, 3).volume, xm::volumeColumn(24));
  EXPECT_EQ(p.cell(4, 3).volume, xm::volumeColumn(64));
  p.drumKit(2, "o...", {{'o', 1}});
  EXPECT_EQ(p.cell(0, 2).volume, xm::volumeColumn(48));
}

TEST(Song, OrderLengthAndFile) {
  music::Song song = twoPatternSong();
  song.setOrder({0, 1, 1}, 1);
  // 80 rows of 6 ticks, each tick 2.5 / 120 s, make 10 seconds. A pattern counts each time the
  // order plays it.
  EXPECT_DOUBLE_EQ(song.seconds(), (16 + 32 + 32) * 6 * 2.5 / 120);
  EXPECT_THROW(song.setOrder({2}), std::out_of_range);
  EXPECT_THROW(song.pattern(0), std::invalid_argument);
  XmpContext x;
  ASSERT_TRUE(x.load(xm::encode(song.module())));
  // Still three entries, so the refused calls above left the order unchanged.
  EXPECT_EQ(x.module()->len, 3);
  EXPECT_EQ(x.module()->rst, 1);
  EXPECT_STREQ(x.module()->xxi[0].name, "lead");
}

// Each synthesised instrument, played alone by libxmp at a note, sounds and has that pitch.
TEST(Instruments, PlayAtTheirNotesPitch) {
  struct Case {
    const char* name;
    xm::Instrument (*make)();
    const char* note;
    double hz;
  } cases[] = {
      {"bass", [] { return instruments::bass(); }, "A-1", 55.0},
      {"bass high", [] { return instruments::bass({.wave = Waveform::Square}); }, "A-2", 110.0},
      {"lead", [] { return instruments::lead({.vibratoDepth = 0}); }, "A-4", 440.0},
      {"lead low", [] { return instruments::lead({.wave = Waveform::Saw, .vibratoDepth = 0}); }, "E-3", 164.81},
      {"pad", [] { return instruments::pad(); }, "C-4", 261.63},
      {"pluck", [] { return instruments::pluck(); }, "G-3", 196.0},
      {"organ", [] { return instruments::organ(); }, "D-5", 587.33},
  };
  for (const Case& c : cases) {
    music::Song song("pitch", 2, 125, 6);
    const int ins = song.addInstrument(c.make());
    // 64 rows of 6 ticks at tempo 125 last 7.68 s, so the two seconds rendered below end before
    // the song does.
    song.pattern(64).notes(0, ins, c.note);
    song.setOrder({0});
    XmpContext x;
    ASSERT_TRUE(x.load(xm::encode(song.module()))) << c.name;
    std::vector<int16_t> pcm = x.render(2.0);
    ASSERT_GT(pcm.size(), 44100u) << c.name;
    pcm.erase(pcm.begin(), pcm.begin() + 4410);  // past the attack
    // Half a second of sound separates tones about 2 Hz apart. That is enough even at 55 Hz, where
    // a semitone is only about 3 Hz.
    pcm.resize(22050);
    EXPECT_GT(rmsOf(pcm), 0.02) << c.name;
    // Strongest frequency near the expected one, by correlating with sines.
    auto power = [&](double hz) {
      // Summing against both cosine and sine makes the result independent of the phase at which
      // the note starts.
      double re = 0, im = 0;
      for (size_t i = 0; i < pcm.size(); ++i) {
        re += pcm[i] * std::cos(2 * M_PI * hz * i / 44100);
        im += pcm[i] * std::sin(2 * M_PI * hz * i / 44100);
      }
      return re * re + im * im;
    };
    // Four times the power is twice the amplitude.
    const double at = power(c.hz);
    EXPECT_GT(at, 4 * power(c.hz * std::pow(2.0, 1.0 / 12))) << c.name;   // a semitone up
    EXPECT_GT(at, 4 * power(c.hz * std::pow(2.0, -1.0 / 12))) << c.name;  // a semitone down
  }
}

TEST(Instruments, BellRingsAndDiesAway) {
  const xm::Instrument ins = instruments::bell(1.0);
  const xm::Sample& s = ins.samples[0];
  EXPECT_EQ(s.loop, xm::Loop::None);
  // The level of 4410 samples from the given index, in 16-bit units. The sample must be at least
  // that long, as the last call subtracts 4410 from an unsigned size.
  auto level = [&](size_t from) {
    double sum = 0;
    for (size_t i = from; i < from + 4410; ++i) sum += static_cast<double>(s.data[i]) * s.data[i];
    return std::sqrt(sum / 4410);
  };
  EXPECT_GT(level(0), 5000);
  EXPECT_LT(level(s.data.size() - 4410), level(0) * 0.1);
}

TEST(Instruments, DrumsSoundAndEnd) {
  // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
  // which a braced list in a range loop cannot mix.
  for (auto make : {+[] { return instruments::kick(); }, +[] { return instruments::snare(); },
                    +[] { return instruments::hat(); }, +[] { return instruments::hat(3, true); },
                    +[] { return instruments::crash(); }, +[] { return instruments::tom(); }}) {
    const xm::Instrument ins = make();
    ASSERT_EQ(ins.samples.size(), 1u);
    const xm::Sample& s = ins.samples[0];
    EXPECT_EQ(s.loop, xm::Loop::None) << ins.name;
    EXPECT_GT(s.data.size(), 1000u) << ins.name;
    EXPECT_LT(s.data.size(), 44100u * 2) << ins.name;
    int16_t loudest = 0;
    for (int16_t v : s.data) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(v)));
    // About 60 percent of full 16-bit scale.
    EXPECT_GT(loudest, 20000) << ins.name;
    EXPECT_LT(std::abs(s.data.back()), 300) << ins.name;  // fades out, no click at the end
  }
  // The same seed gives the same drum.
  EXPECT_EQ(instruments::snare(9).samples[0].data, instruments::snare(9).samples[0].data);
}
