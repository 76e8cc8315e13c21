// Picture files: PNG, JPEG, TGA, BMP and GIF. Every writer creates missing parent folders and
// throws std::runtime_error when the file cannot be written.
#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "assets/image.h"
#include "assets/palette.h"

namespace assets {

void writePng(const std::filesystem::path& file, const Image& img);
// Alpha is dropped; quality 1..100.
void writeJpeg(const std::filesystem::path& file, const Image& img, int quality = 92);
// Uncompressed 32-bit TGA.
void writeTga(const std::filesystem::path& file, const Image& img);

enum class BmpBits { Rgb24, Rgba32 };
// A Windows BMP: 24-bit (alpha dropped) or 32-bit with an alpha mask.
void writeBmp(const std::filesystem::path& file, const Image& img, BmpBits bits = BmpBits::Rgb24);

struct GifOptions {
  // The palette to use; when empty one of at most maxColors is made from the picture.
  Palette palette;
  int maxColors = 256;
  // When set, pixels with alpha < 128 take this index and the file marks it transparent;
  // the palette keeps this slot free for it.
  std::optional<int> transparentIndex;
  // For animations: delay between frames in hundredths of a second; loops forever.
  int frameDelay = 10;
};
void writeGif(const std::filesystem::path& file, const Image& img, const GifOptions& options = {});
// An animated GIF of equally sized frames sharing one palette.
void writeGif(const std::filesystem::path& file, const std::vector<Image>& frames, const GifOptions& options = {});

// Picks the writer from the file's extension (.png .jpg .jpeg .tga .bmp .gif, any case).
void writeImage(const std::filesystem::path& file, const Image& img);

}  // namespace assets
