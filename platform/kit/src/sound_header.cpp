/*
 * Checks the header of a sound stream before it is decoded and returns the reason to refuse it, or
 * nothing. The first twelve bytes decide the form; wave and AIFF files then have their chunks
 * walked one by one, with each size held against the file's end and the format fields against
 * fixed ranges. Forms that are not recognised bring no fault. The stream is set back to where it
 * stood, so the caller can go on to decode it.
 */
#include <kit/sound_header.h>

#include <cctype>
#include <cstdint>
#include <cstring>

namespace kit {
namespace {

// Put together byte by byte, so neither alignment nor the machine's byte order matters: the bytes
// 44 AC give 0xAC44, which is 44100.
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

constexpr uint32_t kMaxChannels = 8;
constexpr uint32_t kMaxRate = 384000;
constexpr uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// fmt must point at 16 readable bytes, the part of the format chunk that every wave format shares.
std::optional<std::string> formatFault(const uint8_t* fmt) {
  const uint32_t tag = le16(fmt), channels = le16(fmt + 2), rate = le32(fmt + 4);
  const uint32_t blockAlign = le16(fmt + 12), bits = le16(fmt + 14);
  if (channels < 1 || channels > kMaxChannels)
    return "the wave file has " + std::to_string(channels) + " channels";
  if (rate < 1 || rate > kMaxRate) return "the wave file plays at " + std::to_string(rate) + " Hz";
  if (blockAlign == 0) return "the wave file's frames have no size";
  if (tag == kPcm || tag == kFloat || tag == kExtensible) {
    // Only for these tags must a sample be a whole number of bytes. Compressed formats such as
    // ADPCM use smaller samples and skip both tests.
    if (bits == 0 || bits % 8 != 0 || bits > 64) return "the wave file's samples have " + std::to_string(bits) + " bits";
    // Two channels of 16 bits need frames of at least 4 bytes. The channel count is already
    // limited, so the product stays small.
    if (blockAlign < channels * (bits / 8)) return "the wave file's frames are too small for their samples";
  }
  return std::nullopt;
}

// The chunks from firstChunk on.
std::optional<std::string> waveFault(SDL_RWops* s, Sint64 firstChunk, Sint64 fileSize) {
  bool format = false, data = false;
  // Fewer than 8 bytes at the end cannot hold a chunk header and are ignored. If SDL cannot tell
  // the size it gives -1, the loop never runs, and the file is refused as having no format.
  for (Sint64 at = firstChunk; at + 8 <= fileSize;) {
    uint8_t chunk[8 + 16];
    if (SDL_RWseek(s, at, RW_SEEK_SET) < 0 || SDL_RWread(s, chunk, 1, 8) != 8) return "the wave file cannot be read";
    // Held in 64 bits, so a claimed size near 4 GB neither turns negative nor overflows the sums
    // below.
    const Sint64 size = le32(chunk + 4);
    const std::string name(reinterpret_cast<const char*>(chunk), 4);
    // The loop condition keeps the right side from going below zero.
    if (size > fileSize - at - 8)
      return "the wave file's chunk '" + name + "' claims " + std::to_string(size) + " bytes, past the file's end";
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !format) {
      // The stream stands just behind the chunk header, so this read gets the first 16 bytes of
      // the chunk's content.
      if (size < 16 || SDL_RWread(s, chunk + 8, 1, 16) != 16) return "the wave file's format is cut short";
      if (std::optional<std::string> fault = formatFault(chunk + 8)) return fault;
      format = true;
    }
    data = data || std::memcmp(chunk, "data", 4) == 0;
    // A chunk of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1); // chunks are padded to even sizes
  }
  if (!format) return "the wave file has no format";
  if (!data) return "the wave file has no sound data";
  return std::nullopt;
}

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }

// An AIFF file's chunks (big-endian sizes) and its COMM chunk: channels, frames, sample size
// and the rate as an 80-bit float, of which the exponent is enough to bound it.
std::optional<std::string> aiffFault(SDL_RWops* s, Sint64 start, Sint64 fileSize, bool compressed) {
  bool common = false, data = false;
  uint64_t frameBytes = 0; // what the format says the sound data holds
  Sint64 dataBytes = 0;
  // Starts behind "FORM", the size and the form type, 4 bytes each.
  for (Sint64 at = start + 12; at + 8 <= fileSize;) {
    uint8_t chunk[8 + 18];
    if (SDL_RWseek(s, at, RW_SEEK_SET) < 0 || SDL_RWread(s, chunk, 1, 8) != 8) return "the AIFF file cannot be read";
    const Sint64 size = be32(chunk + 4);
    const std::string name(reinterpret_cast<const char*>(chunk), 4);
    if (size > fileSize - at - 8)
      return "the AIFF file's chunk '" + name + "' claims " + std::to_string(size) + " bytes, past the file's end";
    if (std::memcmp(chunk, "COMM", 4) == 0 && !common) {
      if (size < 18 || SDL_RWread(s, chunk + 8, 1, 18) != 18) return "the AIFF file's format is cut short";
      const uint32_t channels = be16(chunk + 8), bits = be16(chunk + 14);
      // The bias of 16383 is taken off: for 44100 Hz the stored exponent is 16398, which gives 15,
      // as 2^15 <= 44100 < 2^16.
      const int exponent = int(be16(chunk + 16) & 0x7FFF) - 16383; // rate = 1.mantissa x 2^exponent
      if (channels < 1 || channels > kMaxChannels) return "the AIFF file has " + std::to_string(channels) + " channels";
      if (bits < 1 || bits > 32) return "the AIFF file's samples have " + std::to_string(bits) + " bits";
      // The top bit is the sign. Exponents 0 to 18 let through rates from 1 Hz to just under 2^19
      // = 524288 Hz.
      if ((chunk[16] & 0x80) || exponent < 0 || exponent > 18) return "the AIFF file's rate is out of range";
      // Compressed samples take at least half a byte each.
      const uint64_t samples = uint64_t(be32(chunk + 10)) * channels;
      // Sample sizes are rounded up to whole bytes: 1000 frames of two 12-bit channels make 2000
      // samples and 4000 bytes, or 1000 bytes if compressed. With at most 8 channels of 4 bytes,
      // the product fits in 64 bits.
      frameBytes = compressed ? samples / 2 : samples * ((bits + 7) / 8);
      common = true;
    }
    if (std::memcmp(chunk, "SSND", 4) == 0 && !data) {
      data = true;
      dataBytes = size;
    }
    at += 8 + size + (size & 1);
  }
  // Judged after the walk because the format and the sound data may come in either order.
  if (!common) return "the AIFF file has no format";
  if (!data) return "the AIFF file has no sound data";
  // The decoder makes room for what the format claims, not for what the data holds.
  if (frameBytes > uint64_t(dataBytes))
    return "the AIFF file claims " + std::to_string(frameBytes) + " bytes of sound in " + std::to_string(dataBytes);
  return std::nullopt;
}

} // namespace

const char* const kMidiRefused = "MIDI files are not played";

std::optional<std::string> soundHeaderFault(SDL_RWops* stream) {
  if (!stream) return "no file";
  // Offsets count from where the stream stands now, which need not be 0.
  const Sint64 start = SDL_RWtell(stream), end = SDL_RWsize(stream);
  uint8_t head[12];
  std::optional<std::string> fault;
  // A stream that cannot tell its position is not read and gives no fault. The comparisons below
  // test got first because the rest of head is uninitialised.
  const size_t got = start >= 0 ? SDL_RWread(stream, head, 1, 12) : 0;
  // MIDI is tested first because it can also come wrapped in RIFF, which the next branch would
  // report as a RIFF file without a wave.
  if (got >= 4 && (std::memcmp(head, "MThd", 4) == 0 || (got == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
                                                         std::memcmp(head + 8, "RMID", 4) == 0)))
    fault = kMidiRefused;
  else if (got == 12 && std::memcmp(head, "RIFF", 4) == 0)
    // The mixer takes a RIFF file for a wave by its name as well as by its form.
    fault = std::memcmp(head + 8, "WAVE", 4) == 0 ? waveFault(stream, start + 12, end)
                                                  : std::optional<std::string>("a RIFF file that holds no wave");
  else if (got >= 4 && std::memcmp(head, "WAVE", 4) == 0)
    fault = waveFault(stream, start + 4, end); // SDL's reader takes a wave whose RIFF header is missing
  else if (got == 12 && std::memcmp(head, "FORM", 4) == 0)
    fault = std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0
                ? aiffFault(stream, start, end, std::memcmp(head + 8, "AIFC", 4) == 0)
                : std::optional<std::string>("a FORM file that holds no AIFF sound");
  SDL_RWseek(stream, start, RW_SEEK_SET);
  return fault;
}

// Goes by the extension alone, in either case, so "SONG.MID" counts and the content is not looked
// at.
bool midiFileName(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mid" || ext == ".midi" || ext == ".kar";
}

} // namespace kit
