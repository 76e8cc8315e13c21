#pragma once
// The engine's rumble loops without a seam, so the loop may start anywhere in it: a copy that
// starts a fraction of the way in sounds the same, but the copies of a battalion that start on
// one tick no longer add up sample by sample (eight in step clipped two samples in five).

#include <cstdint>
#include <vector>

namespace tanks {

// The WAV file's bytes with its sound data turned to start `fraction` (0..1) of the way in,
// whole frames only; empty when the bytes are no PCM WAV file.
std::vector<uint8_t> RotatedWave(const std::vector<uint8_t>& wav, double fraction);

}  // namespace tanks
