// Image loading exports: platform bitmaps, bitmap files and image files with their alpha.
#include "core/image_loading.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_image.h>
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

// What no buffer could hold is refused before decoding (a header of a few bytes can claim
// 65535 x 65535); a header that is not understood is left to the decoder.
bool fitsABuffer(const std::filesystem::path& file) {
  return kit::withinImageLimits(kit::statedImageSize(file), 0xFFFF, int64_t(kMaxBufferPixels));
}

// GIMP's working files are no format a program ships, and SDL_image's reader of them trusts
// every size inside: a damaged file of a hundred bytes makes it fill gigabytes.
bool isGimpFile(const std::filesystem::path& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw)
    return false;
  bool xcf = IMG_isXCF(rw) != 0;
  SDL_RWclose(rw);
  return xcf;
}

} // namespace

SDL_Surface* loadImageFile(std::string_view fileName) {
  if (fileName.empty()) {
    setLastError(kErrorFile);
    return nullptr;
  }
  std::filesystem::path file = hostFileName(fileName);
  if (!fitsABuffer(file)) {
    setLastError(kErrorConstruction);
    return nullptr;
  }
  SDL_Surface* picture = isGimpFile(file) ? nullptr : IMG_Load(file.c_str());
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
