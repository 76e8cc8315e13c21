// Simple filters for shaping synthesised sounds.
#pragma once
#include "assets/sound.h"
#include "assets/synth.h"

namespace assets {

// One-pole low pass (6 dB per octave).
class LowPass {
 public:
  LowPass(double cutoff, int sampleRate) { setCutoff(cutoff, sampleRate); }
  void setCutoff(double cutoff, int sampleRate);
  float process(float x) { return state_ += coefficient_ * (x - state_); }

 private:
  float coefficient_ = 1, state_ = 0;
};

// One-pole high pass (the RC form, which passes everything up to half the rate).
class HighPass {
 public:
  HighPass(double cutoff, int sampleRate) { setCutoff(cutoff, sampleRate); }
  void setCutoff(double cutoff, int sampleRate);
  float process(float x) {
    output_ = coefficient_ * (output_ + x - input_);
    input_ = x;
    return output_;
  }

 private:
  float coefficient_ = 1, input_ = 0, output_ = 0;
};

// Resonant two-pole low pass (a state-variable filter in its trapezoidal form, true to its
// cutoff up to half the rate); resonance 0 (none) .. 1 (near ringing).
class ResonantLowPass {
 public:
  ResonantLowPass(double cutoff, double resonance, int sampleRate) { set(cutoff, resonance, sampleRate); }
  void set(double cutoff, double resonance, int sampleRate);
  float process(float x);
  float bandPass() const { return band_; }

 private:
  float a1_ = 0, a2_ = 0, a3_ = 0, s1_ = 0, s2_ = 0, band_ = 0;
};

// Whole-sound forms; cutoffs may sweep over the sound's length. Each channel is filtered alone.
void lowPass(Sound& s, Sweep cutoff);
void highPass(Sound& s, Sweep cutoff);
void resonantLowPass(Sound& s, Sweep cutoff, double resonance);
// Band pass from the state-variable filter: keeps what is near the centre frequency.
void bandPass(Sound& s, Sweep centre, double resonance);
inline void lowPass(Sound& s, double cutoff) { lowPass(s, Sweep{cutoff, cutoff}); }
inline void highPass(Sound& s, double cutoff) { highPass(s, Sweep{cutoff, cutoff}); }

}  // namespace assets
