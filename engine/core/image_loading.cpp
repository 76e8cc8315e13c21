// Image loading exports: platform bitmaps, bitmap files and image files with their alpha.
#include "core/image_loading.h"

#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <kit/file_read.h>
#include <kit/gif_decoding.h>
#include <kit/image_size.h>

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

// A file whose size cannot be told before decoding is not decoded at all (its decoder might
// make a picture of any size), nor are GIMP's working files: their reader trusts every size
// inside, and they are no format a program ships.
bool decodable(SDL_RWops* rw, const std::optional<kit::ImageSize>& size) { return size && !IMG_isXCF(rw); }

} // namespace

SDL_Surface* loadImageFile(std::string_view fileName) {
  if (fileName.empty()) {
    setLastError(kErrorFile);
    return nullptr;
  }
  SDL_RWops* rw = kit::openRegularFile(hostFileName(fileName));
  if (!rw) {
    setLastError(kErrorFile);
    return nullptr;
  }
  std::optional<kit::ImageSize> size = kit::statedImageSize(rw);
  if (size && !kit::withinImageLimits(size, kit::kMaxPictureSide, kMaxDecodedPixels)) {
    SDL_RWclose(rw);
    setLastError(kErrorConstruction);
    return nullptr;
  }
  SDL_Surface* picture = nullptr;
  if (decodable(rw, size))
    picture = kit::isGif(rw) ? kit::decodeGif(rw) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!picture)
    setLastError(kErrorFile);
  return picture;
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
    if (!b->LoadFromBitmap(bitmap)) {
      setLastError(kErrorConstruction);
      return 0; // too large or unconvertible: the buffer keeps its picture
    }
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
    bool loaded = picture && b->LoadFromBitmap(picture);
    if (picture && !loaded)
      setLastError(kErrorConstruction);
    if (!loaded)
      b->SetSize(0, 0); // the host tells a failed load by the empty size (and the error)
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
    if (!ok)
      setLastError(kErrorConstruction);
    return ok ? 1 : 0;
  });
}

}
