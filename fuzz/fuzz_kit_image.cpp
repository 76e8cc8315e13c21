// Picture files from anywhere through the kit's loader, which every game's platform uses: from a
// file (its extension the type hint) and from memory. A picture comes out whole and within the
// decoding budget, or not at all with the reason said.
#include <kit/image.h>
#include <kit/image_size.h>

#include <cstdint>
#include <cstring>

#include "scratch_dir.h"

namespace {

const char* const kExtensions[] = {"bmp", "png", "jpg", "tga", "gif", "pcx", "img"};

void check(const kit::Image& image) {
  if (image.empty()) {
    VSK_FUZZ_CHECK(!kit::lastImageError().empty());
    return;
  }
  VSK_FUZZ_CHECK(image.width > 0 && image.height > 0);
  VSK_FUZZ_CHECK(int64_t(image.width) * image.height <= kit::kMaxPicturePixels);
  VSK_FUZZ_CHECK(image.pixels.size() == size_t(image.width) * size_t(image.height));
  (void)image.at(image.width - 1, image.height - 1);
}

}  // namespace

// The whole input is the picture; its last byte also picks the name and the colour key.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
#if !__has_include(<kit/gif_decoding.h>)
  // GIF files go to SDL_image's GIF reader until the kit decodes them with giflib as the library
  // does; that reader frees a pointer it never allocated on damaged files, a known fault.
  if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) return 0;
#endif
  const uint8_t how = data[size - 1];
  const char* extension = kExtensions[how % std::size(kExtensions)];
  const uint8_t* picture = data;
  const size_t bytes = size;

  const std::filesystem::path file = vsk::fuzz::scratchDir() / (std::string("picture.") + extension);
  vsk::fuzz::writeFile(file, picture, bytes);
  const std::optional<uint32_t> key = how & 0x80 ? std::optional<uint32_t>(0xFF00FF) : std::nullopt;
  check(kit::loadImage(file, key));
  check(kit::loadImageFromMemory(picture, bytes, key, how & 0x40 ? "TGA" : nullptr));
  std::filesystem::remove(file);
  return 0;
}
