#pragma once
// Pictures loaded with SDL2_image (BMP, PNG, JPEG, TGA) and giflib (GIF) as 32-bit ARGB8888 pixels:
// one uint32_t per pixel read as 0xAARRGGBB, rows top to bottom without padding.

#include <SDL_surface.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Image() = default;
  Image(int w, int h, uint32_t fill = 0);
  bool empty() const { return pixels.empty(); }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

constexpr uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
constexpr uint8_t alphaOf(uint32_t c) { return c >> 24; }
constexpr uint8_t redOf(uint32_t c) { return (c >> 16) & 0xFF; }
constexpr uint8_t greenOf(uint32_t c) { return (c >> 8) & 0xFF; }
constexpr uint8_t blueOf(uint32_t c) { return c & 0xFF; }

// The colour key is an RGB value (0xRRGGBB, alpha ignored): pixels of that colour become
// fully transparent. The path is found case-insensitively. Empty image / null on failure;
// lastImageError() says why. A picture is refused unread when its header does not state its
// size or states one past the decoding budget (kit/image_size.h).
Image loadImage(const std::filesystem::path& path, std::optional<uint32_t> colorKey = {});
SurfacePtr loadSurface(const std::filesystem::path& path, std::optional<uint32_t> colorKey = {});
// From pictures held in memory (a resource, an archive member). TGA has no signature, so it
// needs typeHint "TGA"; the other formats are recognised by their content.
Image loadImageFromMemory(const void* data, size_t size, std::optional<uint32_t> colorKey = {},
                          const char* typeHint = nullptr);
std::string lastImageError();

void applyColorKey(Image& image, uint32_t rgb);

// Conversions; any SDL surface format in, ARGB8888 out.
Image imageFromSurface(SDL_Surface* surface);
SurfacePtr surfaceFromImage(const Image& image);

} // namespace kit
