#pragma once
// What a sound file's header states, checked before a decoder trusts it.
//
// SDL's wave readers take a RIFF file's sizes and counts as they come: a data chunk claiming
// 4 GB in a file of a few hundred bytes is allocated whole, and 256 channels (more than the
// byte they end up in holds) end in a division by zero. Sound loaders check the header first
// and refuse what is no whole, plausible wave file.

#include <SDL_rwops.h>

#include <optional>
#include <string>

namespace kit {

// Why the sound in the stream cannot be taken, or nothing when it may be decoded. RIFF WAVE
// files are looked into: every chunk lies within the file, there is a data chunk and a format
// of 1..8 channels at 1..384000 Hz with a frame size that fits them. Other formats are left to
// their decoders. The stream is read from its current position and left there.
std::optional<std::string> soundHeaderFault(SDL_RWops* stream);

} // namespace kit
