// The title tune of Orvanel ("title.xm"), built into the program as its MUSIC/TITLE resource
// rather than shipped as data. A light, rolling piece in F major at 112 BPM: a bell melody
// over a plucked arpeggio, a soft pad, a round bass and brushed drums, in sections of four
// bars; the order loops back past the intro, so it can play for as long as the game runs.
#include <map>
#include <string>

#include "assets/generator.h"
#include "assets/instruments.h"
#include "assets/music.h"

using namespace assets;

namespace {

enum Channel { kLead = 0, kArp = 1, kPad = 2, kBass = 5, kDrums = 6, kHats = 7, kChannels = 8 };

xm::Instrument Panned(xm::Instrument ins, int pan) {
  for (xm::Sample& s : ins.samples) s.panning = static_cast<uint8_t>(pan);
  return ins;
}

}  // namespace

ASSET_GENERATOR(title_music) {
  music::Song song("Orvanel", kChannels, 112, 6);
  const int bell = song.addInstrument(Panned(instruments::bell(1.4), 112));
  const int pluck = song.addInstrument(Panned(instruments::pluck(6, 0.7), 84));
  const int pad = song.addInstrument(instruments::pad({.attack = 0.6, .release = 1.0, .brightness = 0.3}));
  const int bass = song.addInstrument(instruments::bass({.wave = Waveform::Triangle, .brightness = 0.35}));
  const std::map<char, int> drums = {{'k', song.addInstrument(instruments::kick())},
                                     {'s', song.addInstrument(Panned(instruments::snare(), 116))}};
  const std::map<char, int> hats = {{'h', song.addInstrument(Panned(instruments::hat(), 164))},
                                    {'o', song.addInstrument(Panned(instruments::hat(3, true), 164))}};
  const char* kBassRhythm = "x..x..x.x...o...";
  const char* kGroove = "k.....k.s.....k.k.....k.s...s.k.";
  const char* kHatLine = "h.h.h.h.h.h.h.ho";

  struct Section {
    const char* chords;
    const char* roots;
    const char* melody;  // 32 eighths, or nullptr
    bool drums;
  };
  const Section sections[] = {
      // 0: intro, the arpeggio alone with the pad
      {"F Dm Bb C", "F-2 D-2 Bb1 C-2", nullptr, false},
      // 1: the theme
      {"F Dm Bb C", "F-2 D-2 Bb1 C-2",
       "C-5 . F-5 . A-5 . G-5 F-5   D-5 . . . F-5 . A-5 .   Bb5 . A-5 . G-5 . F-5 .   G-5 . . . . . ^^^ .", true},
      // 2: the theme answered
      {"F Dm Gm C", "F-2 D-2 G-1 C-2",
       "C-5 . F-5 . A-5 . C-6 A-5   D-6 . C-6 . A-5 . F-5 .   G-5 . A-5 . Bb5 . D-5 .   E-5 . . . . . ^^^ .", true},
      // 3: the bridge, a step away
      {"Bb C Am Dm", "Bb1 C-2 A-1 D-2",
       "D-5 . F-5 . Bb5 . . .   C-5 . E-5 . G-5 . . .   A-5 . G-5 . E-5 . C-5 .   D-5 . E-5 . F-5 . . .", true},
      // 4: home again
      {"Gm C F F", "G-1 C-2 F-2 F-2",
       "Bb4 . D-5 . G-5 . F-5 .   E-5 . C-5 . G-5 . E-5 .   F-5 . . . A-5 . C-6 .   F-5 . . . . . ^^^ .", true},
  };
  for (const Section& s : sections) {
    music::PatternBuilder p = song.pattern(64);
    if (s.melody) p.notes(kLead, bell, s.melody, 2, 40);
    p.arpeggio(kArp, pluck, s.chords, 16, 4, "x-x-x-x-x-x-x-x-", s.melody ? 26 : 32);
    p.chords(kPad, 3, pad, s.chords, 16, 3, 16);
    p.bass(kBass, bass, s.roots, kBassRhythm, 40);
    if (s.drums) {
      p.drumKit(kDrums, std::string(kGroove) + kGroove, drums);
      p.drumKit(kHats, std::string(kHatLine) + kHatLine + kHatLine + kHatLine, hats);
    } else {
      p.drumKit(kHats, "h.......h.......h.......h...h.h.", hats);
    }
  }
  song.setOrder({0, 1, 2, 1, 3, 4, 0}, 1);
  song.write(outDir / "title.xm");
}
