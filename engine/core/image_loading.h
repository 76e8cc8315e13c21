// Pictures from platform bitmaps (SDL surfaces) and image files.
#pragma once
#include <cstdint>
#include <string_view>

#include <kit/image_size.h>

struct SDL_Surface;

namespace vsk {

// The most pixels one picture file may decode to: the decoding budget the kit's loader keeps too
// (3 million, 12 MB at four bytes a pixel, 2048 x 1536). The decoder, the conversion and the
// buffer each hold a copy, so a file of a few bytes whose headers claim more is refused before
// anything is decoded.
constexpr int64_t kMaxDecodedPixels = kit::kMaxPicturePixels;

// Whether the image decoder library (SDL2_image with PNG and JPEG) is usable.
bool imageLibraryAvailable();

// The decoded picture of a regular file, or nullptr with last error 5 (missing, no regular file,
// unreadable or undecodable) or 1 (larger than kMaxDecodedPixels). Read are the formats SDL2_image
// decodes whose size the header states (PNG, JPEG, GIF, BMP, TIFF, ICO, PNM, PSD...). The caller
// frees it.
SDL_Surface* loadImageFile(std::string_view fileName);

} // namespace vsk
