#pragma once
// The width and height a picture's header states, read without decoding the picture.
//
// A decoder allocates its whole picture before it reads the pixels, so a file of a few bytes
// claiming 65535 x 65535 would cost gigabytes before the missing data is noticed. Loaders ask
// for the stated size first and refuse what they could not hold.

#include <SDL_rwops.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kit {

struct ImageSize {
  int64_t width = 0;
  int64_t height = 0;
};

// PNG, BMP (all header kinds), JPEG (every frame kind), GIF (the largest of its screen and every
// frame), TIFF (its first image), ICO and CUR (their largest image) and what stb_image
// recognises (TGA, PSD, PNM...). Nothing when the header is not understood. The stream is read from its current
// position and left there.
//
// With the type hint "TGA" (any case) the TGA header is read whatever the file holds: SDL_image
// decodes a file it is told is TGA as TGA before it looks at any signature.
std::optional<ImageSize> statedImageSize(SDL_RWops* stream, const char* typeHint = nullptr);
std::optional<ImageSize> statedImageSize(const std::filesystem::path& file);

// Whether a picture of the stated size fits the limits; a size that is not known passes (the
// decoder then decides).
bool withinImageLimits(const std::optional<ImageSize>& size, int64_t maxSide, int64_t maxPixels);

// The decoding budget of every loader of picture files, the kit's and the vsk library's: four
// times the largest picture a game ships (1024 x 768), 12 MB a copy at four bytes a pixel. A
// file claiming more is refused before anything is decoded.
inline constexpr int64_t kMaxPictureSide = 65535;
inline constexpr int64_t kMaxPicturePixels = 4 * 1024 * 768;

} // namespace kit
