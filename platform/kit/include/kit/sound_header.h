#pragma once
// What a sound file's header states, checked before a decoder trusts it.
//
// SDL's wave readers take a RIFF file's sizes and counts as they come: a data chunk claiming
// 4 GB in a file of a few hundred bytes is allocated whole, and 256 channels (more than the
// byte they end up in holds) end in a division by zero. Sound loaders check the header first
// and refuse what is no whole, plausible wave file.

#include <SDL_rwops.h>

#include <filesystem>
#include <optional>
#include <string>

namespace kit {

// Why the sound in the stream cannot be taken, or nothing when it may be decoded. RIFF WAVE
// files (and waves that lack their RIFF header, which SDL's reader takes) and AIFF files are
// looked into: every chunk lies within the file, there is sound data and a
// format of 1..8 channels at a rate up to 384000 Hz (for waves, with a frame size that fits
// them); other RIFF and FORM files are refused, as the mixer would take them for one of those
// by their names. MIDI files are refused: no
// program has any, and the synthesizer behind them loops in the mixer's thread on a damaged one,
// printing an error each time round. Other formats are left to their decoders. The stream is
// read from its current position and left there.
std::optional<std::string> soundHeaderFault(SDL_RWops* stream);
extern const char* const kMidiRefused;
// Whether the mixer would take the file for MIDI by its name alone (.mid, .midi, .kar).
bool midiFileName(const std::filesystem::path& path);

} // namespace kit
