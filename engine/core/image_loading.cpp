// Image loading exports: platform bitmaps, bitmap files and image files with their alpha.
#include "core/image_loading.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>
#include <stb_image.h>

#include <vsk/vsk.h>

#include "core/code_page.h"
#include "core/drawing.h"
#include "core/export_helpers.h"

namespace vsk {

bool imageLibraryAvailable() {
  static const bool available = [] {
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    return (IMG_Init(wanted) & wanted) == wanted;
  }();
  return available;
}

namespace {

struct PictureSize {
  int64_t w = 0, h = 0;
};

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t le32(const uint8_t* p) { return le16(p + 2) << 16 | le16(p); }

// The size a JPEG's frame header states: the first start-of-frame marker after the segments
// before it (every kind of frame, arithmetic and lossless included).
std::optional<PictureSize> jpegSize(std::FILE* f) {
  if (std::fseek(f, 2, SEEK_SET) != 0)
    return std::nullopt;
  for (;;) {
    if (std::fgetc(f) != 0xFF)
      return std::nullopt;
    int marker;
    do
      marker = std::fgetc(f);
    while (marker == 0xFF); // fill bytes
    if (marker == EOF)
      return std::nullopt;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
      continue; // markers without a segment
    uint8_t seg[7];
    if (std::fread(seg, 1, 2, f) != 2)
      return std::nullopt;
    long length = long(be16(seg));
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (std::fread(seg + 2, 1, 5, f) != 5) // precision, height, width
        return std::nullopt;
      return PictureSize{be16(seg + 5), be16(seg + 3)};
    }
    if (length < 2 || std::fseek(f, length - 2, SEEK_CUR) != 0)
      return std::nullopt;
  }
}

// The width and height a picture file's header states, read without decoding it; nothing when
// the header is not understood.
std::optional<PictureSize> statedSize(const std::filesystem::path& file) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
  if (!f)
    return std::nullopt;
  uint8_t head[26] = {};
  size_t n = std::fread(head, 1, sizeof head, f.get());
  if (n >= 24 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0)
    return PictureSize{be32(head + 16), be32(head + 20)};
  if (n >= 26 && head[0] == 'B' && head[1] == 'M') {
    if (le32(head + 14) == 12) // the old OS/2 header: 16-bit sizes
      return PictureSize{le16(head + 18), le16(head + 20)};
    int64_t h = int32_t(le32(head + 22)); // negative: rows from the top
    return PictureSize{int32_t(le32(head + 18)), h < 0 ? -h : h};
  }
  if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
    return jpegSize(f.get());
  // GIF, TGA, PSD, PNM and the rest that stb_image knows.
  int w = 0, h = 0, channels = 0;
  if (std::fseek(f.get(), 0, SEEK_SET) == 0 && stbi_info_from_file(f.get(), &w, &h, &channels))
    return PictureSize{w, h};
  return std::nullopt;
}

// A decoder makes its whole picture before it reads the pixels, so a header of a few bytes
// claiming 65535 x 65535 would cost 16 GiB and most of a minute before the missing data is
// noticed. What no buffer could hold is refused before decoding; a header that is not
// understood is left to the decoder.
bool fitsABuffer(const std::filesystem::path& file) {
  std::optional<PictureSize> size = statedSize(file);
  if (!size)
    return true;
  return size->w >= 0 && size->h >= 0 && size->w <= 0xFFFF && size->h <= 0xFFFF &&
         uint64_t(size->w) * uint64_t(size->h) <= kMaxBufferPixels;
}

} // namespace

SDL_Surface* loadImageFile(std::string_view fileName) {
  if (fileName.empty())
    return nullptr;
  std::filesystem::path file = hostFileName(fileName);
  if (!fitsABuffer(file))
    return nullptr;
  return IMG_Load(file.c_str());
}

} // namespace vsk

using namespace vsk;

extern "C" {

VSK_API vskBool8 vskLoadFromBitmap(vskHandle buffer, SDL_Surface* bitmap) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    TCustomBuffer* b = pixelBufferOrFail(buffer);
    if (!b)
      return 0;
    if (!bitmap) {
      setLastError(kErrorHandle);
      return 0;
    }
    if (!b->LoadFromBitmap(bitmap))
      return 0; // too large or unconvertible: the buffer keeps its picture
    setAlpha(b, 255);
    return 1;
  });
}

VSK_API vskBool8 vskLoadFromBitmapFile(vskHandle buffer, const char* fileName) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    TCustomBuffer* b = pixelBufferOrFail(buffer);
    if (!b)
      return 0;
    SDL_Surface* picture = loadImageFile(nameOf(fileName));
    if (!picture || !b->LoadFromBitmap(picture))
      b->SetSize(0, 0); // the host tells a failed load by the empty size
    SDL_FreeSurface(picture);
    setAlpha(b, 255);
    return 1;
  });
}

VSK_API vskBool8 vskLoadFromImageFile(vskHandle buffer, const char* fileName) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    TCustomBuffer* b = pixelBufferOrFail(buffer);
    if (!b)
      return 0;
    SDL_Surface* picture = loadImageFile(nameOf(fileName));
    if (!picture)
      return 0; // missing or undecodable: the buffer keeps its picture
    bool ok = b->LoadFromBitmap(picture);
    SDL_FreeSurface(picture);
    return ok ? 1 : 0;
  });
}

}
