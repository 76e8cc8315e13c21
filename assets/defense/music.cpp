// The music: the menu's slow space ambience ("MainMenu.mp3", looping), the tune under a level
// ("Game.ogg", looping) and the two jingles of a won and a lost level ("Ok.ogg", "Fail.ogg").
// Each is written as a module with the toolkit's instruments and played into samples.
#include <map>
#include <string>

#include "assets/generator.h"
#include "assets/instruments.h"
#include "assets/music.h"
#include "assets/sound.h"
#include "assets/sound_file.h"
#include "assets/xm_render.h"

using namespace assets;

namespace {

// Turns a finished song into samples and sets its loudness, so the level passed here decides how
// loud a tune is against the others: 0.75 for the menu, 0.7 for the level, 0.8 for the jingles.
// Loop seams and fades come afterwards, on the samples this returns.
Sound rendered(const music::Song& song, float level) {
  Sound s = xm::render(song.module());
  normalize(s, level);
  return s;
}

// A minor, 84 bpm: pads and a bell arpeggio over a soft bass, a lonely lead in the middle.
Sound menuTheme() {
  music::Song song("Orbit", 8, 84, 6);
  const int pad = song.addInstrument(instruments::pad({.attack = 0.8, .release = 1.2, .brightness = 0.3}));
  const int bell = song.addInstrument(instruments::bell(1.4));
  const int bass = song.addInstrument(instruments::bass({.wave = Waveform::Triangle, .brightness = 0.3}));
  const int lead = song.addInstrument(
      instruments::lead({.wave = Waveform::Triangle, .brightness = 0.4, .vibratoDepth = 4, .release = 0.8}));
  const int hat = song.addInstrument(instruments::hat(3));
  const char* progressions[2] = {"Am F C G", "Dm Am Em Am"};
  const char* roots[2] = {"A-1 F-1 C-2 G-1", "D-2 A-1 E-1 A-1"};
  // Sections 0 and 1 play the two progressions bare, 2 and 3 repeat them with the lead and the
  // hat, so half picks the chords and section decides the scoring.
  for (int section = 0; section < 4; ++section) {
    const int half = section % 2;
    music::PatternBuilder p = song.pattern(64);
    // Four chords of 16 rows fill the 64-row pattern. The three pad voices take channels 0 to 2,
    // which is why the arpeggio starts at 3; a fourth voice would run into it.
    p.chords(0, 3, pad, progressions[half], 16, 3, 22);
    p.arpeggio(3, bell, progressions[half], 16, 5, "x.x.x.x.x.x.x.x.", 20);
    p.bass(4, bass, roots[half], "x.......x.......", 34);
    if (section >= 2) {
      // Here an entry lasts two rows, so 32 entries span the pattern; a melody with more or fewer
      // would no longer line up with the chords.
      p.notes(5, lead,
              section == 2 ? "E-5 . . . D-5 . C-5 .  A-4 . . . G-4 . . .  E-5 . . . G-5 . A-5 .  G-5 . . . . . . ."
                           : "F-5 . . . E-5 . D-5 .  C-5 . . . A-4 . . .  B-4 . . . C-5 . B-4 .  A-4 . . . . . . .",
              2, 30);
      p.drums(6, hat, "..x...x...x...x...x...x...x...x...x...x...x...x...x...x...x...x.");
    }
  }
  song.setOrder({0, 1, 0, 1, 2, 3, 2, 3});
  return rendered(song, 0.75f);
}

// E minor, 112 bpm: a driving bass and drums with a plucked arpeggio; the lead keeps watch.
Sound gameTheme() {
  music::Song song("Vigil", 8, 112, 6);
  const int pad = song.addInstrument(instruments::pad({.attack = 0.3, .release = 0.6, .brightness = 0.35}));
  const int pluck = song.addInstrument(instruments::pluck(6, 0.6));
  const int bass = song.addInstrument(instruments::bass({.wave = Waveform::Saw, .brightness = 0.4, .pluck = 0.7}));
  const int lead = song.addInstrument(
      instruments::lead({.wave = Waveform::Square, .brightness = 0.45, .vibratoDepth = 3, .release = 0.3}));
  // Letters of the drum strings mapped to instruments. A braced list is evaluated left to right,
  // so kick, snare and hat are added in that order.
  const std::map<char, int> kit = {{'k', song.addInstrument(instruments::kick())},
                                   {'s', song.addInstrument(instruments::snare())},
                                   {'h', song.addInstrument(instruments::hat())}};
  const char* progressions[3] = {"Em C G D", "Em Am C B", "Am Em C D"};
  const char* roots[3] = {"E-1 C-2 G-1 D-2", "E-1 A-1 C-2 B-1", "A-1 E-1 C-2 D-2"};
  // A null melody leaves the first section without a lead; the loop tests for it before calling
  // notes.
  const char* melodies[3] = {
      nullptr,
      "B-4 . . . G-4 . A-4 .  B-4 . . . D-5 . . .  C-5 . . . B-4 . A-4 .  F#4 . . . . . . .",
      "A-4 . C-5 . E-5 . . .  B-4 . . . G-4 . . .  E-5 . D-5 . C-5 . . .  D-5 . . . F#5 . . ."};
  for (int section = 0; section < 3; ++section) {
    music::PatternBuilder p = song.pattern(64);
    p.chords(0, 3, pad, progressions[section], 16, 3, 16);
    p.arpeggio(3, pluck, progressions[section], 16, 4, "x.xx.x.xx.x.x.x.", 24);
    p.bass(4, bass, roots[section], "x.x.x..xx.x.x..x", 36);
    if (melodies[section]) p.notes(5, lead, melodies[section], 2, 26);
    p.drumKit(6, "k...s..kk...s...k...s..kk...s...k...s..kk...s...k...s..k..s.s.s", kit);
    // The hat has its own channel because a module channel sounds one note at a time: on row 0
    // kick and hat fall together, and sharing would lose one.
    p.drumKit(7, "h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h.h", kit);
  }
  // Section 2 closes on D, which leads back into the Em that opens section 0 when the tune loops.
  song.setOrder({0, 1, 0, 2, 1, 2});
  return rendered(song, 0.7f);
}

Sound jingle(bool won) {
  music::Song song(won ? "Done" : "Lost", 6, won ? 120 : 80, 6);
  const int lead = song.addInstrument(instruments::bell(won ? 1.6 : 2.2));
  const int pad = song.addInstrument(instruments::pad({.attack = 0.05, .release = 1.0, .brightness = 0.4}));
  const int bass = song.addInstrument(instruments::bass({.wave = Waveform::Triangle}));
  music::PatternBuilder p = song.pattern(32);
  if (won) {
    p.notes(0, lead, "C-5 . E-5 . G-5 . C-6 . . . . . E-6 . . . . . . . . . . . . . . . . . . .", 1, 44);
    p.chords(1, 3, pad, "C F C C", 8, 4, 26);
    p.bass(4, bass, "C-2 F-1 C-2 C-2", "x.......", 40);
  } else {
    p.notes(0, lead, "E-5 . . . D#5 . . . D-5 . . . . . . . C#5 . . . . . . . . . . . . . . .", 1, 44);
    p.chords(1, 3, pad, "Am Dm Am Am", 8, 3, 24);
    p.bass(4, bass, "A-1 D-1 A-1 A-1", "x.......", 40);
  }
  song.setOrder({0});
  Sound s = rendered(song, 0.8f);
  // The jingle is played once, so its ringing end is faded out instead of being joined to its
  // start.
  fadeOut(s, 0.4);
  return s;
}

}  // namespace

ASSET_GENERATOR(music) {
  const auto dir = outDir / "Data/Sound";
  Sound menu = menuTheme();
  // Has to run before the file is written, because it works on the samples that get encoded.
  makeSeamlessLoop(menu, 0.05);
  writeMp3(dir / "MainMenu.mp3", menu, 160);
  Sound game = gameTheme();
  makeSeamlessLoop(game, 0.05);
  writeOgg(dir / "Game.ogg", game, 0.5f);
  writeOgg(dir / "Ok.ogg", jingle(true), 0.5f);
  writeOgg(dir / "Fail.ogg", jingle(false), 0.5f);
}
