// Pictures from platform bitmaps (SDL surfaces) and image files.
#pragma once
#include <string_view>

struct SDL_Surface;

namespace vsk {

// Whether the image decoder library (SDL2_image with PNG and JPEG) is usable.
bool imageLibraryAvailable();

// The decoded picture of a file (any format SDL2_image reads), or nullptr with last error 5
// (missing, unreadable or undecodable) or 1 (larger than a buffer can hold). The caller frees it.
SDL_Surface* loadImageFile(std::string_view fileName);

} // namespace vsk
