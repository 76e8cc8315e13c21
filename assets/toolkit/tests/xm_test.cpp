/*
 * Encodes small XM modules in memory and has two independent players read them, so the encoder is
 * never judged by its own reading of the format. libxmp exposes the parsed structure, which is
 * compared field by field with the module built here, and also renders audio. SDL_mixer plays the
 * same bytes through an audio device, where a callback on the audio thread collects the output for
 * the test thread. Further tests cover modules the encoder must refuse and the tuning of samples.
 * Most of them start from one shared module, so changing it changes the numbers expected
 * throughout.
 */
#include "assets/xm.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "assets/instruments.h"
#include "assets/music.h"
#include "xm_player.h"

using namespace assets;

namespace {

// Four sine cycles of 100 samples. The loop covers the last three, so it joins without a click.
// The data is 16-bit in both cases; eightBit only tells the encoder how to store it.
xm::Sample sineSample(bool eightBit) {
  xm::Sample s;
  s.name = eightBit ? "sine8" : "sine16";
  s.eightBit = eightBit;
  for (int i = 0; i < 400; ++i) s.data.push_back(static_cast<int16_t>(std::lround(30000 * std::sin(i * 2 * M_PI / 100))));
  s.loop = xm::Loop::Forward;
  s.loopStart = 100;
  s.loopLength = 300;
  s.volume = 60;
  s.relativeNote = 5;
  // Negative on purpose, so that reading it back also checks the sign.
  s.finetune = -20;
  return s;
}

// Two channels, two patterns, two instruments (16-bit with an envelope, 8-bit without).
xm::Module smallModule() {
  xm::Module m;
  m.name = "test song";
  m.channels = 2;
  m.tempo = 5;
  m.bpm = 140;
  xm::Instrument a;
  a.name = "lead";
  a.samples.push_back(sineSample(false));
  // Points are {tick, value}. The sustain point is an index into this list, so 2 means {10, 40}.
  a.volumeEnvelope.points = {{0, 0}, {4, 64}, {10, 40}, {30, 0}};
  a.volumeEnvelope.sustainPoint = 2;
  a.fadeout = 1000;
  xm::Instrument b;
  b.name = "bass";
  b.samples.push_back(sineSample(true));
  m.instruments = {a, b};
  // Rows first, then channels. The row counts differ so that mixed-up patterns would show.
  xm::Pattern p0(16, 2), p1(32, 2);
  // at() takes row, then channel. The cell holds note, instrument counted from 1, volume column,
  // effect and effect parameter; 0 leaves a field empty.
  p0.at(0, 0) = {xm::note(4, 0), 1, xm::volumeColumn(48), 0, 0};        // C-4
  p0.at(4, 1) = {xm::note(2, 9), 2, 0, xm::kArpeggio, 0x37};            // A-2 with arpeggio
  p0.at(8, 0) = {xm::kKeyOff, 0, 0, 0, 0};
  p1.at(0, 0) = {xm::note(5, 7), 1, xm::volumeColumn(64), xm::kVibrato, 0x44};  // G-5
  p1.at(31, 1) = {xm::note(3, 4), 2, xm::volumeColumn(20), xm::kSetVolume, 0x30};  // all five fields
  m.patterns = {p0, p1};
  // Four entries over two patterns, so the song length and the pattern count cannot be confused.
  // The restart position is an index into this list.
  m.order = {0, 1, 1, 0};
  m.restartPosition = 1;
  return m;
}

}  // namespace

TEST(Xm, LibxmpReadsHeaderOrderAndPatterns) {
  XmpContext x;
  ASSERT_TRUE(x.load(xm::encode(smallModule())));
  const xmp_module* mod = x.module();
  EXPECT_STREQ(mod->name, "test song");
  EXPECT_EQ(mod->chn, 2);
  EXPECT_GE(mod->pat, 2);  // libxmp may add a blank pattern of its own
  EXPECT_EQ(mod->ins, 2);
  EXPECT_EQ(mod->spd, 5);
  EXPECT_EQ(mod->bpm, 140);
  EXPECT_EQ(mod->rst, 1);
  ASSERT_EQ(mod->len, 4);
  EXPECT_EQ(std::vector<int>(mod->xxo, mod->xxo + 4), (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(mod->xxp[0]->rows, 16);
  EXPECT_EQ(mod->xxp[1]->rows, 32);

  // libxmp stores each channel of a pattern as a separate track, so the lookup goes from pattern
  // to track number to row.
  auto event = [&](int pattern, int channel, int row) { return mod->xxt[mod->xxp[pattern]->index[channel]]->event[row]; };
  // libxmp counts notes from C-0 = 13 (XM's 1 plus an octave).
  EXPECT_EQ(event(0, 0, 0).note, 49 + 12);
  EXPECT_EQ(event(0, 0, 0).ins, 1);
  EXPECT_EQ(event(0, 0, 0).vol, 48 + 1);  // stored plus one, 0 meaning none
  // A-2 is 2 * 12 + 9 + 1 = 34 in XM numbering, before libxmp's extra octave.
  EXPECT_EQ(event(0, 1, 4).note, 34 + 12);
  EXPECT_EQ(event(0, 1, 4).ins, 2);
  EXPECT_EQ(event(0, 1, 4).fxp, 0x37);
  EXPECT_EQ(event(0, 0, 8).note, XMP_KEY_OFF);
  // An untouched cell must read as empty, which shows that the notes around it did not slip by a
  // row.
  EXPECT_EQ(event(0, 0, 1).note, 0);
  EXPECT_EQ(event(1, 0, 0).note, 68 + 12);
  EXPECT_EQ(event(1, 0, 0).fxt, xm::kVibrato);
  EXPECT_EQ(event(1, 0, 0).fxp, 0x44);
  EXPECT_EQ(event(1, 1, 31).note, 41 + 12);
  EXPECT_EQ(event(1, 1, 31).fxt, xm::kSetVolume);
  EXPECT_EQ(event(1, 1, 31).fxp, 0x30);
}

TEST(Xm, LibxmpReadsInstrumentsSamplesAndEnvelopes) {
  XmpContext x;
  ASSERT_TRUE(x.load(xm::encode(smallModule())));
  const xmp_module* mod = x.module();
  EXPECT_STREQ(mod->xxi[0].name, "lead");
  EXPECT_STREQ(mod->xxi[1].name, "bass");
  ASSERT_EQ(mod->xxi[0].nsm, 1);
  EXPECT_EQ(mod->xxi[0].aei.npt, 4);
  EXPECT_TRUE(mod->xxi[0].aei.flg & XMP_ENVELOPE_ON);
  EXPECT_TRUE(mod->xxi[0].aei.flg & XMP_ENVELOPE_SUS);
  EXPECT_EQ(mod->xxi[0].aei.sus, 2);
  // The points are stored flat as tick, value, tick, value, so the second point is at 2 and 3.
  EXPECT_EQ(mod->xxi[0].aei.data[2], 4);   // second point's tick
  EXPECT_EQ(mod->xxi[0].aei.data[3], 64);  // and value
  EXPECT_EQ(mod->xxi[0].rls, 2 * 1000);  // libxmp keeps the fadeout doubled
  EXPECT_FALSE(mod->xxi[1].aei.flg & XMP_ENVELOPE_ON);
  EXPECT_EQ(mod->xxi[0].sub[0].vol, 60);
  EXPECT_EQ(mod->xxi[0].sub[0].xpo, 5);
  EXPECT_EQ(mod->xxi[0].sub[0].fin, -20);

  // Samples of all instruments share one list; sid is the index into it.
  const xmp_sample& s16 = mod->xxs[mod->xxi[0].sub[0].sid];
  const xmp_sample& s8 = mod->xxs[mod->xxi[1].sub[0].sid];
  EXPECT_EQ(s16.len, 400);
  EXPECT_EQ(s16.lps, 100);
  // libxmp keeps the loop's end, not its length: 100 + 300.
  EXPECT_EQ(s16.lpe, 400);
  EXPECT_TRUE(s16.flg & XMP_SAMPLE_16BIT);
  EXPECT_TRUE(s16.flg & XMP_SAMPLE_LOOP);
  EXPECT_EQ(s8.len, 400);
  EXPECT_FALSE(s8.flg & XMP_SAMPLE_16BIT);
  // The delta coding decodes back to the values written.
  const xm::Sample original = sineSample(false);
  const auto* pcm16 = reinterpret_cast<const int16_t*>(s16.data);
  const auto* pcm8 = reinterpret_cast<const int8_t*>(s8.data);
  // Delta coding stores differences, so one wrong step shifts every value after it. Checking every
  // 13th sample is enough to notice that.
  for (int i = 0; i < 400; i += 13) {
    EXPECT_EQ(pcm16[i], original.data[i]) << i;
    // 8-bit storage keeps the high byte: 30000 becomes 117.
    EXPECT_EQ(pcm8[i], original.data[i] >> 8) << i;
  }
}

TEST(Xm, MultiSampleInstrumentKeepsItsKeymapAndLoopKinds) {
  xm::Module m = smallModule();
  xm::Instrument& ins = m.instruments[0];
  ins.samples.push_back(sineSample(true));
  ins.samples[1].loop = xm::Loop::PingPong;
  ins.samples[1].name = "upper";
  // The keymap holds sample indexes counted from 0 within the instrument, and its keys also count
  // from 0, so C-4 is 48 here though its note number is 49.
  for (int k = 48; k < 96; ++k) ins.keymap[k] = 1;  // C-4 and up play the second sample
  XmpContext x;
  ASSERT_TRUE(x.load(xm::encode(m)));
  const xmp_module* mod = x.module();
  ASSERT_EQ(mod->xxi[0].nsm, 2);
  EXPECT_EQ(mod->xxi[0].map[12 + 47].ins, 0);  // libxmp's keymap counts from C-0 + an octave
  EXPECT_EQ(mod->xxi[0].map[12 + 48].ins, 1);
  // The last of the 96 keys, to check that the map is written to its end.
  EXPECT_EQ(mod->xxi[0].map[12 + 95].ins, 1);
  const xmp_sample& upper = mod->xxs[mod->xxi[0].sub[1].sid];
  EXPECT_STREQ(upper.name, "upper");
  EXPECT_TRUE(upper.flg & XMP_SAMPLE_LOOP_BIDIR);
  // The first sample keeps its forward loop, so loop kinds are stored per sample.
  EXPECT_FALSE(mod->xxs[mod->xxi[0].sub[0].sid].flg & XMP_SAMPLE_LOOP_BIDIR);
  // The second instrument's sample follows both of the first's.
  const xmp_sample& bass = mod->xxs[mod->xxi[1].sub[0].sid];
  EXPECT_STREQ(bass.name, "sine8");
  EXPECT_EQ(bass.len, 400);
}

TEST(Xm, ModulePlaysAudioAndAnEmptyOneIsSilent) {
  XmpContext x;
  ASSERT_TRUE(x.load(xm::encode(smallModule())));
  EXPECT_GT(rmsOf(x.render(2.0)), 0.02);

  // Only the cells are emptied. Instruments and order stay, so exact silence shows that nothing
  // sounds without a note.
  xm::Module quiet = smallModule();
  for (auto& p : quiet.patterns)
    for (auto& c : p.cells) c = {};
  XmpContext y;
  ASSERT_TRUE(y.load(xm::encode(quiet)));
  EXPECT_EQ(rmsOf(y.render(2.0)), 0.0);
}

TEST(Xm, EncodeRefusesWhatTheFormatCannotHold) {
  using Edit = void (*)(xm::Module&);
  // Each edit breaks one rule, often by the smallest step. Restart 4 is just past a four-entry
  // order, a loop of 301 from 100 ends past 400 samples, instrument 3 is one more than exist, and
  // keymap entry 1 names a second sample where there is one. XM itself allows at most 32 channels
  // and 12 envelope points.
  const Edit edits[] = {
      [](xm::Module& m) { m.order.clear(); },
      [](xm::Module& m) { m.order.push_back(7); },
      [](xm::Module& m) { m.restartPosition = 4; },
      [](xm::Module& m) { m.channels = 33; },
      [](xm::Module& m) { m.tempo = 0; },
      [](xm::Module& m) { m.bpm = 300; },
      [](xm::Module& m) { m.patterns[0].at(0, 0).instrument = 3; },
      [](xm::Module& m) { m.patterns[0].at(0, 0).note = 98; },
      [](xm::Module& m) { m.patterns[1].channels = 3; },
      [](xm::Module& m) { m.instruments[0].samples[0].loopLength = 301; },
      [](xm::Module& m) { m.instruments[0].volumeEnvelope.points.resize(13); },
      [](xm::Module& m) { m.instruments[0].keymap[10] = 1; },
  };
  for (size_t i = 0; i < std::size(edits); ++i) {
    // A fresh module each time, so the exception can only come from this edit.
    xm::Module m = smallModule();
    edits[i](m);
    EXPECT_THROW(xm::encode(m), std::invalid_argument) << "edit " << i;
  }
}

TEST(Xm, TuneSampleMakesNotesSoundAtTheirPitch) {
  // Finetune is in 1/128 semitone. For 44100 Hz, 12 * log2(44100 / 8363) is about 28.78 semitones,
  // which rounds to 29 with -0.22 * 128, about -28, left over; the check allows a difference of 1.
  // A sample recorded at A-4, nine notes higher, needs nine semitones less: 20.
  struct Case {
    double rate, toneHz;
    int atNote;
    int relative, finetune;
  } cases[] = {
      {8363, 261.6256, 49, 0, 0},       // the format's own reference
      {16726, 261.6256, 49, 12, 0},     // twice the rate: an octave up
      {44100, 261.6256, 49, 29, -27},   // a sound recorded at CD rate
      {44100, 440.0, 58, 20, -27},      // A-4 recorded at 440 Hz
  };
  for (const Case& c : cases) {
    xm::Sample s;
    xm::tuneSample(s, c.rate, c.toneHz, c.atNote);
    EXPECT_EQ(s.relativeNote, c.relative) << c.rate << " " << c.toneHz;
    EXPECT_NEAR(s.finetune, c.finetune, 1) << c.rate << " " << c.toneHz;
  }
}

namespace {

// Guards the buffer below, which the audio thread fills while the test thread polls its size.
std::mutex capturedLock;
std::vector<int16_t> captured;

// Plays module bytes through SDL_mixer's own music decoder (mono, 44.1 kHz, SDL's dummy device)
// and returns about `frames` samples captured after its mixing.
std::vector<int16_t> playThroughMixer(const std::vector<uint8_t>& bytes, size_t frames) {
  std::vector<int16_t> out;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
    ADD_FAILURE() << "no audio: " << SDL_GetError();
    return out;
  }
  // The stream reads straight from bytes, which must stay alive until the music is freed. The
  // final 1 makes SDL_mixer close the stream itself.
  Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  EXPECT_NE(music, nullptr) << Mix_GetError();
  if (music) {
    // Makes sure the bytes were recognised as a module.
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    // No lock needed: the callback is not installed yet.
    captured.clear();
    // Runs on the audio thread. SDL takes a plain function pointer, so the lambda cannot capture
    // and has to use the globals. len is in bytes.
    Mix_SetPostMix(
        [](void*, Uint8* stream, int len) {
          std::lock_guard lock(capturedLock);
          const auto* pcm = reinterpret_cast<const int16_t*>(stream);
          captured.insert(captured.end(), pcm, pcm + len / 2);
        },
        nullptr);
    // Loops forever, so a short song cannot end before enough samples are in.
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    // Keeps the test from hanging if the device never calls back; the size check at the end then
    // reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      {
        // The inner scope releases the lock before the sleep. Held through it, the lock would
        // stall the audio callback.
        std::lock_guard lock(capturedLock);
        if (captured.size() >= frames || std::chrono::steady_clock::now() > deadline) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The callback goes first, so nothing more is captured while the music is stopped and freed.
    // The music must be freed before the device is closed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    std::lock_guard lock(capturedLock);
    out = captured;
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EXPECT_GE(out.size(), frames) << "the audio device did not run";
  return out;
}

// Power of a single frequency, by correlating with a cosine and a sine so that phase does not
// matter. It is not scaled by length, so only results from the same samples can be compared.
double powerAt(const std::vector<int16_t>& pcm, double hz) {
  double re = 0, im = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    re += pcm[i] * std::cos(2 * M_PI * hz * i / 44100);
    im += pcm[i] * std::sin(2 * M_PI * hz * i / 44100);
  }
  return re * re + im * im;
}

}  // namespace

TEST(Xm, SdlMixerPlaysTheModule) {
  const std::vector<int16_t> pcm = playThroughMixer(xm::encode(smallModule()), 44100);
  EXPECT_GT(rmsOf(pcm), 0.01);
}

// The games play modules through SDL_mixer, whose decoder is another player again: a note must
// come out at its pitch there too.
TEST(Xm, SdlMixerPlaysNotesAtTheirPitch) {
  music::Song song("pitch", 2, 125, 6);
  // Without vibrato the pitch stays still and the power gathers at one frequency.
  const int lead = song.addInstrument(instruments::lead({.vibratoDepth = 0}));
  song.pattern(64).notes(0, lead, "A-4");
  song.setOrder({0});
  std::vector<int16_t> pcm = playThroughMixer(xm::encode(song.module()), 33075);
  // Must stop the test on failure, because the iterators below reach 33075 samples in.
  ASSERT_GE(pcm.size(), 33075u);
  // Keeps 0.25 s to 0.75 s. Half a second separates frequencies about 2 Hz apart, far finer than
  // the 25 Hz or so between neighbouring notes here.
  pcm = std::vector<int16_t>(pcm.begin() + 11025, pcm.begin() + 33075);  // past the attack
  const double at = powerAt(pcm, 440.0);
  // The neighbours are about 466 and 415 Hz. A decoder a semitone off would put its power there
  // instead.
  EXPECT_GT(at, 20 * powerAt(pcm, 440.0 * std::pow(2.0, 1.0 / 12)));
  EXPECT_GT(at, 20 * powerAt(pcm, 440.0 * std::pow(2.0, -1.0 / 12)));
}
