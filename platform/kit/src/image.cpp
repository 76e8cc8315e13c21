#include <kit/image.h>

#include <kit/file_read.h>
#include <kit/gif_decoding.h>
#include <kit/image_size.h>
#include <kit/paths.h>

#include <SDL_image.h>

#include <cerrno>
#include <cstring>

namespace kit {
namespace {

thread_local std::string gLastError;

Image finish(SDL_Surface* loaded, std::optional<uint32_t> colorKey, const std::string& what) {
  if (!loaded) {
    gLastError = what + ": " + SDL_GetError();
    return {};
  }
  Image image = imageFromSurface(loaded);
  SDL_FreeSurface(loaded);
  if (image.empty()) gLastError = what + ": " + SDL_GetError();
  else if (colorKey) applyColorKey(image, *colorKey);
  return image;
}

SDL_Surface* decodeWithinLimits(SDL_RWops* rw, const char* typeHint) {
  // GIMP's working files are no format a program ships, and SDL_image's reader of them trusts
  // every size inside: a damaged file of a hundred bytes makes it fill gigabytes.
  if (IMG_isXCF(rw)) {
    SDL_RWclose(rw);
    SDL_SetError("GIMP working files are not read");
    return nullptr;
  }
  // A picture whose header does not say its size is not decoded at all, as in the vsk library:
  // its decoder might make a picture of any size from a few bytes.
  const std::optional<ImageSize> size = statedImageSize(rw, typeHint);
  if (!size) {
    SDL_RWclose(rw);
    SDL_SetError("the picture's size cannot be told from its header");
    return nullptr;
  }
  if (!withinImageLimits(size, kMaxPictureSide, kMaxPicturePixels)) {
    SDL_RWclose(rw);
    SDL_SetError("the picture is larger than a program can hold");
    return nullptr;
  }
  // GIFs go through giflib whatever the file is called: SDL_image's GIF reader frees a pointer
  // it never allocated on some damaged files.
  if (isGif(rw)) {
    SDL_Surface* picture = decodeGif(rw);
    SDL_RWclose(rw);
    if (!picture) SDL_SetError("a damaged GIF picture");
    return picture;
  }
  return typeHint ? IMG_LoadTyped_RW(rw, 1, typeHint) : IMG_Load_RW(rw, 1);
}

} // namespace

Image::Image(int w, int h, uint32_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(w > 0 && h > 0 ? w : 0) * (h > 0 ? h : 0), fill) {
  // Keeps the three members in step: if either side is zero or negative there are no pixels, so
  // both sides become 0.
  if (pixels.empty()) width = height = 0;
}

std::string lastImageError() { return gLastError; }

Image imageFromSurface(SDL_Surface* surface) {
  if (!surface) return {};
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!converted) return {};
  Image image(converted->w, converted->h);
  if (!image.empty()) {
    SDL_LockSurface(converted);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < image.height; ++y)
      std::memcpy(&image.at(0, y), static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch,
                  static_cast<size_t>(image.width) * 4);
    SDL_UnlockSurface(converted);
  }
  SDL_FreeSurface(converted);
  return image;
}

SurfacePtr surfaceFromImage(const Image& image) {
  if (image.empty()) return nullptr;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, image.pixels.data() + static_cast<size_t>(y) * image.width,
                static_cast<size_t>(image.width) * 4);
  return surface;
}

// Compares colour only and ignores alpha: with key 0xFF00FF, the pixel 0xFFFF00FF becomes
// 0x00FF00FF.
void applyColorKey(Image& image, uint32_t rgb) {
  rgb &= 0xFFFFFF;
  for (uint32_t& p : image.pixels)
    if ((p & 0xFFFFFF) == rgb) p = rgb; // alpha 0
}

Image loadImage(const std::filesystem::path& path, std::optional<uint32_t> colorKey) {
  std::filesystem::path found = findFile(path);
  SDL_RWops* rw = openRegularFile(found);
  if (!rw) {
    gLastError = found.string() + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno));
    return {};
  }
  // As IMG_Load: the extension is the type hint, which signature-less formats (TGA) need.
  std::string ext = found.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  return finish(decodeWithinLimits(rw, ext.empty() ? nullptr : ext.c_str()), colorKey, found.string());
}

SurfacePtr loadSurface(const std::filesystem::path& path, std::optional<uint32_t> colorKey) {
  return surfaceFromImage(loadImage(path, colorKey));
}

Image loadImageFromMemory(const void* data, size_t size, std::optional<uint32_t> colorKey, const char* typeHint) {
  // SDL reads the caller's buffer in place, so it must stay valid until this call returns; the
  // stream is closed by then.
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) {
    gLastError = SDL_GetError();
    return {};
  }
  return finish(decodeWithinLimits(rw, typeHint), colorKey, "image in memory");
}

} // namespace kit
