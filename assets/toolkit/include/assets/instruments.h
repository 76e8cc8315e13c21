// Tracker instruments synthesised with the sound module: a bass, a lead, a pad and drums.
// Pitched instruments hold whole cycles so that their loops are seamless, and are tuned so
// that each note name plays its own pitch (A-4 = 440 Hz).
#pragma once
#include <cstdint>
#include <string>

#include "assets/sound.h"
#include "assets/synth.h"
#include "assets/xm.h"

namespace assets::instruments {

struct BassOptions {
  Waveform wave = Waveform::Saw;  // Saw, Square or Triangle
  double brightness = 0.5;        // 0 dull .. 1 bright
  double pluck = 0.6;             // how much the filter opens on the attack
};
xm::Instrument bass(const BassOptions& options = {});

struct LeadOptions {
  Waveform wave = Waveform::Square;
  double brightness = 0.6;
  int vibratoDepth = 3;  // 0 for none
  double release = 0.3;  // seconds after key off
};
xm::Instrument lead(const LeadOptions& options = {});

struct PadOptions {
  Waveform wave = Waveform::Saw;
  double detuneCents = 12;
  double attack = 0.4;  // seconds
  double release = 0.8;
  double brightness = 0.35;
};
xm::Instrument pad(const PadOptions& options = {});

// A plucked string (Karplus-Strong): bright at first, dying away by itself.
xm::Instrument pluck(uint64_t seed = 6, double decaySeconds = 1.2);
// A bell or glockenspiel (two-operator FM): a clear strike with a long ring.
xm::Instrument bell(double ringSeconds = 1.8);
// An organ (additive drawbars): steady while held.
xm::Instrument organ();

// Drums sound as recorded at C-4; higher notes play them higher and shorter.
xm::Instrument kick(uint64_t seed = 1);
xm::Instrument snare(uint64_t seed = 2);
xm::Instrument hat(uint64_t seed = 3, bool open = false);
xm::Instrument crash(uint64_t seed = 4);
xm::Instrument tom(uint64_t seed = 5);

// A one-shot instrument from any sound (mixed to mono), playing it unchanged at C-4.
xm::Instrument fromSound(const std::string& name, const Sound& sound);

}  // namespace assets::instruments
