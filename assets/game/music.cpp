// The match's music, "Data/Music/QX_Theme_1.ogg": a calm folk tune in D minor for the long
// stretches of building and gathering - plucked strings, a soft lead, pad, bass and light
// drums - written as a tracker module, rendered with libxmp and looped without a seam.
#include <xmp.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/instruments.h"
#include "assets/music.h"
#include "assets/sound.h"
#include "assets/sound_file.h"
#include "assets/xm.h"

using namespace assets;

namespace {

// The pad plays chords of three voices and takes channels 2, 3 and 4, which is why the bass starts
// at 5.
enum Channel { kLead = 0, kArp = 1, kPad = 2, kBass = 5, kDrums = 6, kHats = 7, kChannels = 8 };

// One section becomes one pattern of 64 rows: four chords and four bass notes of 16 rows each.
struct Section {
  const char* chords;
  const char* bass;
  const char* melody; // 32 eighths, or nullptr
  bool drums;
};

// The position in this table is the pattern number used in the playing order, so inserting a
// section shifts those numbers.
const Section kSections[] = {
    {"Dm C A# A", "D-2 C-2 A#1 A-1", nullptr, false},
    {"Dm C A# A", "D-2 C-2 A#1 A-1",
     "D-5 . F-5 . A-5 . G-5 F-5  E-5 . C-5 . E-5 . G-5 .  F-5 . D-5 . F-5 . A-5 G-5  E-5 . . . C#5 . . .", true},
    {"Dm A# F C", "D-2 A#1 F-2 C-2",
     "A-5 . A-5 G-5 F-5 . D-5 .  D-5 . F-5 . G-5 . F-5 D-5  C-5 . F-5 . A-5 . C-6 .  A#5 . A-5 . G-5 . E-5 .", true},
    {"Gm Dm A# A", "G-1 D-2 A#1 A-1",
     "G-5 . A#5 . D-6 . A#5 .  A-5 . F-5 . D-5 . F-5 .  F-5 . D-5 . A#4 . D-5 F-5  E-5 . C#5 . A-4 . . .", true},
    {"Dm C A# A", "D-2 C-2 A#1 A-1",
     "D-5 . . F-5 A-5 . D-6 .  C-6 . A-5 . G-5 . E-5 .  F-5 . G-5 . A-5 . D-5 .  E-5 . . . A-4 . . .", true},
};

std::vector<uint8_t> writeModule() {
  music::Song song("Tarkelm", kChannels, 96, 6);
  const int lead = song.addInstrument(instruments::lead({.wave = Waveform::Triangle, .brightness = 0.35, .vibratoDepth = 3, .release = 0.35}));
  // The voice is changed before it is added to the song. In XM 128 is the middle, so the pluck at
  // 96 sits a little left and the hat at 160 equally far right.
  xm::Instrument pluckVoice = instruments::pluck(6, 1.0);
  for (xm::Sample& s : pluckVoice.samples) s.panning = 96;
  const int arp = song.addInstrument(pluckVoice);
  const int pad = song.addInstrument(instruments::pad({.wave = Waveform::Saw, .detuneCents = 10, .attack = 0.6, .release = 1.0, .brightness = 0.25}));
  const int bass = song.addInstrument(instruments::bass({.wave = Waveform::Triangle, .brightness = 0.4, .pluck = 0.4}));
  const int kick = song.addInstrument(instruments::kick());
  const int snare = song.addInstrument(instruments::snare());
  xm::Instrument hatVoice = instruments::hat();
  for (xm::Sample& s : hatVoice.samples) s.panning = 160;
  const int hat = song.addInstrument(hatVoice);
  for (const Section& sec : kSections) {
    music::PatternBuilder p = song.pattern(64);
    p.chords(kPad, 3, pad, sec.chords, 16, 4, 22);
    p.arpeggio(kArp, arp, sec.chords, 16, 4, "x-x-x-x-x-x-x-x-", 26);
    p.bass(kBass, bass, sec.bass, "x...x.5.x...o.5.", 40);
    // Each melody step lasts two rows, so 32 eighths fill the 64 rows.
    if (sec.melody) p.notes(kLead, lead, sec.melody, 2, 34);
    if (sec.drums) {
      p.drumKit(kDrums, "k.......s.....k.k.......s.......", {{'k', kick}, {'s', snare}});
      p.drums(kHats, hat, "..x...x...x...x.");
    }
  }
  // Section 0 is heard once as an opening, then 1 to 4 twice.
  song.setOrder({0, 1, 2, 3, 4, 1, 2, 3, 4}, 0);
  return xm::encode(song.module());
}

Sound renderModule(const std::vector<uint8_t>& bytes) {
  xmp_context ctx = xmp_create_context();
  // The context is a plain C handle that nothing frees by itself, so it is released before the
  // throw.
  if (xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    xmp_free_context(ctx);
    throw std::runtime_error("libxmp cannot read the module");
  }
  // Format 0 is libxmp's default, signed 16-bit stereo, which the two channels and the int16_t
  // cast below rely on.
  xmp_start_player(ctx, 44100, 0);
  Sound out;
  out.channels = 2;
  xmp_frame_info fi;
  // The player would start the song over and over. The check comes before the copy, so the first
  // repeated frame is not added.
  while (xmp_play_frame(ctx) == 0) {
    xmp_get_frame_info(ctx, &fi);
    if (fi.loop_count > 0) break;
    const auto* pcm = static_cast<const int16_t*>(fi.buffer);
    // buffer_size counts bytes, hence the half. Dividing by 32768 maps -32768 to -1.0 and 16384 to
    // 0.5.
    for (int i = 0; i < fi.buffer_size / 2; ++i) out.samples.push_back(pcm[i] / 32768.0f);
  }
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  return out;
}

}  // namespace

ASSET_GENERATOR(music) {
  Sound theme = renderModule(writeModule());
  // The end runs into the opening bars again without a click.
  makeSeamlessLoop(theme, 0.25);
  // The level is set after the loop is made, so that it applies to the samples actually written.
  normalize(theme, 0.85f);
  std::filesystem::create_directories(outDir / "Data" / "Music");
  writeOgg(outDir / "Data" / "Music" / "QX_Theme_1.ogg", theme, 0.5f);
}
