#include <kit/image_size.h>

#include <SDL_stdinc.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kit {
namespace {

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t le32(const uint8_t* p) { return le16(p + 2) << 16 | le16(p); }

int readByte(SDL_RWops* s) {
  uint8_t b;
  return SDL_RWread(s, &b, 1, 1) == 1 ? b : -1;
}

// The first start-of-frame marker after the segments before it (every kind of frame,
// arithmetic and lossless included). `s` stands just past the start-of-image marker.
std::optional<ImageSize> jpegSize(SDL_RWops* s) {
  for (;;) {
    if (readByte(s) != 0xFF) return std::nullopt;
    int marker;
    do marker = readByte(s);
    while (marker == 0xFF); // fill bytes
    if (marker < 0) return std::nullopt;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // markers without a segment
    uint8_t seg[7];
    if (SDL_RWread(s, seg, 1, 2) != 2) return std::nullopt;
    long length = long(be16(seg));
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (SDL_RWread(s, seg + 2, 1, 5) != 5) return std::nullopt; // precision, height, width
      return ImageSize{be16(seg + 5), be16(seg + 3)};
    }
    if (length < 2 || SDL_RWseek(s, length - 2, RW_SEEK_CUR) < 0) return std::nullopt;
  }
}

bool skip(SDL_RWops* s, Sint64 n) { return SDL_RWseek(s, n, RW_SEEK_CUR) >= 0; }

// A GIF's logical screen and every frame in it: decoders allocate a frame at its own size, which
// may be far beyond the screen's. `s` stands just past the 6-byte signature.
std::optional<ImageSize> gifSize(SDL_RWops* s) {
  uint8_t screen[7];
  if (SDL_RWread(s, screen, 1, 7) != 7) return std::nullopt;
  ImageSize size{le16(screen), le16(screen + 2)};
  auto skipColourTable = [s](uint8_t flags) { return !(flags & 0x80) || skip(s, 3 * (2 << (flags & 7))); };
  auto skipSubBlocks = [s] {
    for (int length; (length = readByte(s)) > 0;)
      if (!skip(s, length)) return false;
    return true;
  };
  if (!skipColourTable(screen[4])) return std::nullopt;
  for (;;) {
    int block = readByte(s);
    if (block == 0x21) { // extension: its label, then sub-blocks
      if (readByte(s) < 0 || !skipSubBlocks()) return size;
    } else if (block == 0x2C) { // image descriptor
      uint8_t d[9];
      if (SDL_RWread(s, d, 1, 9) != 9) return size;
      size.width = std::max<int64_t>(size.width, le16(d + 4));
      size.height = std::max<int64_t>(size.height, le16(d + 6));
      if (!skipColourTable(d[8]) || readByte(s) < 0 || !skipSubBlocks()) return size;
    } else if (block == 0x3B || block < 0) {
      return size; // the trailer, or the end of what can be read
    }
    // Any other byte is skipped, as decoders skip it to look for the next block.
  }
}

// The first image of a TIFF (the one decoders read): its width and length tags.
std::optional<ImageSize> tiffSize(SDL_RWops* s, Sint64 start, bool little) {
  auto u16 = [little](const uint8_t* p) { return little ? le16(p) : be16(p); };
  auto u32 = [little](const uint8_t* p) { return little ? le32(p) : be32(p); };
  uint8_t head[8], count[2];
  if (SDL_RWseek(s, start, RW_SEEK_SET) < 0 || SDL_RWread(s, head, 1, 8) != 8) return std::nullopt;
  if (SDL_RWseek(s, start + u32(head + 4), RW_SEEK_SET) < 0 || SDL_RWread(s, count, 1, 2) != 2) return std::nullopt;
  std::optional<int64_t> width, height;
  for (uint32_t i = 0, n = u16(count); i < n && i < 4096; ++i) {
    uint8_t e[12];
    if (SDL_RWread(s, e, 1, 12) != 12) break;
    uint32_t tag = u16(e), type = u16(e + 2);
    int64_t value = type == 3 ? u16(e + 8) : u32(e + 8); // SHORT or LONG
    if (tag == 256) width = value;
    if (tag == 257) height = value;
  }
  if (!width || !height) return std::nullopt;
  return ImageSize{*width, *height};
}

// Every image of an icon or cursor file: the size its own bitmap or PNG header states.
std::optional<ImageSize> iconSize(SDL_RWops* s, Sint64 start, uint32_t count) {
  ImageSize size;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t entry[16], head[24];
    if (SDL_RWseek(s, start + 6 + 16 * Sint64(i), RW_SEEK_SET) < 0 || SDL_RWread(s, entry, 1, 16) != 16)
      return std::nullopt;
    if (SDL_RWseek(s, start + le32(entry + 12), RW_SEEK_SET) < 0 || SDL_RWread(s, head, 1, 24) != 24)
      return std::nullopt;
    bool png = std::memcmp(head, "\x89PNG", 4) == 0;
    int64_t w = png ? be32(head + 16) : int32_t(le32(head + 4));
    int64_t h = png ? be32(head + 20) : int32_t(le32(head + 8)) / 2; // colour and mask rows
    size.width = std::max(size.width, w < 0 ? -w : w);
    size.height = std::max(size.height, h < 0 ? -h : h);
  }
  return size;
}

int stbRead(void* user, char* data, int size) {
  return int(SDL_RWread(static_cast<SDL_RWops*>(user), data, 1, size > 0 ? size_t(size) : 0));
}
void stbSkip(void* user, int n) { SDL_RWseek(static_cast<SDL_RWops*>(user), n, RW_SEEK_CUR); }
int stbEof(void* user) {
  auto* s = static_cast<SDL_RWops*>(user);
  Sint64 here = SDL_RWtell(s), size = SDL_RWsize(s);
  return here < 0 || size < 0 || here >= size;
}

std::optional<ImageSize> sizeFrom(SDL_RWops* s, Sint64 start) {
  uint8_t head[26] = {};
  size_t n = SDL_RWread(s, head, 1, sizeof head);
  if (n >= 24 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0)
    return ImageSize{be32(head + 16), be32(head + 20)};
  if (n >= 26 && head[0] == 'B' && head[1] == 'M') {
    if (le32(head + 14) == 12) return ImageSize{le16(head + 18), le16(head + 20)}; // OS/2: 16-bit sizes
    int64_t h = int32_t(le32(head + 22));                                          // negative: top-down rows
    return ImageSize{int32_t(le32(head + 18)), h < 0 ? -h : h};
  }
  if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    if (SDL_RWseek(s, start + 2, RW_SEEK_SET) < 0) return std::nullopt;
    return jpegSize(s);
  }
  if (n >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) {
    if (SDL_RWseek(s, start + 6, RW_SEEK_SET) < 0) return std::nullopt;
    return gifSize(s);
  }
  if (n >= 8 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0))
    return tiffSize(s, start, head[0] == 'I');
  if (n >= 6 && head[0] == 0 && head[1] == 0 && (head[2] == 1 || head[2] == 2) && head[3] == 0 && le16(head + 4) > 0)
    return iconSize(s, start, le16(head + 4));
  if (SDL_RWseek(s, start, RW_SEEK_SET) < 0) return std::nullopt;
  stbi_io_callbacks io{stbRead, stbSkip, stbEof};
  int w = 0, h = 0, channels = 0;
  if (stbi_info_from_callbacks(&io, s, &w, &h, &channels)) return ImageSize{w, h};
  return std::nullopt;
}

// A TGA header: the width and height at bytes 12 and 14.
std::optional<ImageSize> tgaSize(SDL_RWops* s) {
  uint8_t head[18];
  if (SDL_RWread(s, head, 1, sizeof head) != sizeof head) return std::nullopt;
  return ImageSize{le16(head + 12), le16(head + 14)};
}

} // namespace

std::optional<ImageSize> statedImageSize(SDL_RWops* stream, const char* typeHint) {
  if (!stream) return std::nullopt;
  Sint64 start = SDL_RWtell(stream);
  if (start < 0) return std::nullopt;
  std::optional<ImageSize> size = typeHint && SDL_strcasecmp(typeHint, "TGA") == 0 ? tgaSize(stream)
                                                                                 : sizeFrom(stream, start);
  SDL_RWseek(stream, start, RW_SEEK_SET);
  return size;
}

std::optional<ImageSize> statedImageSize(const std::filesystem::path& file) {
  std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> s(SDL_RWFromFile(file.c_str(), "rb"), SDL_RWclose);
  return statedImageSize(s.get());
}

bool withinImageLimits(const std::optional<ImageSize>& size, int64_t maxSide, int64_t maxPixels) {
  if (!size) return true;
  return size->width >= 0 && size->height >= 0 && size->width <= maxSide && size->height <= maxSide &&
         size->width * size->height <= maxPixels;
}

} // namespace kit
