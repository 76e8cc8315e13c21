// Sound files: WAV (16-bit PCM), Ogg Vorbis and MP3. Writers create missing parent folders and
// throw std::runtime_error when the file cannot be written.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "assets/sound.h"

namespace assets {

// Samples are clipped to [-1, 1].
std::vector<uint8_t> encodeWav(const Sound& s);
void writeWav(const std::filesystem::path& file, const Sound& s);
// quality -0.1 .. 1 (0.4 is about 128 kbit/s).
void writeOgg(const std::filesystem::path& file, const Sound& s, float quality = 0.4f);
void writeMp3(const std::filesystem::path& file, const Sound& s, int kbps = 128);

}  // namespace assets
