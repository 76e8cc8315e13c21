/*
 * Turns ARGB pixels into an immutable, shared texture cut into equal patterns. LoadFromFile finds
 * and decodes a picture, then hands it to LoadFromPixels, which checks the sizes, converts and
 * copies the pixels, counts the patterns and has FindInk measure them. The finished texture
 * replaces the old one in the last step, so a load that throws leaves the image as it was.
 */
#include "powerd3d/agf_image.h"

#include <kit/image.h>
#include <kit/paths.h>

#include <algorithm>
#include <string>

#include "vcl/exception.h"

namespace pd3d {

namespace {

// Boxes are half-open: a single pixel at (3, 2) gives {3, 2, 4, 3}. An empty box is replaced
// rather than widened, otherwise its stale corner would be taken in.
void Grow(InkBox& box, int x, int y) {
  if (box.empty()) {
    box = {x, y, x + 1, y + 1};
    return;
  }
  box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
}

// Boxes are relative to the pattern's own corner. Pixels with zero alpha change nothing under
// either kind of effect; black ones with alpha still darken when blended but add nothing, so they
// count for blendInk only.
void FindInk(TextureData& t) {
  t.blendInk.assign(static_cast<size_t>(t.patternCount), {});
  t.addInk.assign(static_cast<size_t>(t.patternCount), {});
  for (int p = 0; p < t.patternCount; ++p) {
    const int left = (p % t.columns) * t.patternWidth, top = (p / t.columns) * t.patternHeight;
    for (int y = 0; y < t.patternHeight; ++y)
      for (int x = 0; x < t.patternWidth; ++x) {
        const uint32_t c = t.at(left + x, top + y);
        if ((c >> 24) == 0) continue;
        Grow(t.blendInk[static_cast<size_t>(p)], x, y);
        if (c & 0xFFFFFF) Grow(t.addInk[static_cast<size_t>(p)], x, y);
      }
  }
}

}  // namespace

TAGFImage::TAGFImage(TPowerGraph* graph) : graph_(graph) {}

void TAGFImage::LoadFromFile(const std::filesystem::path& file, TPixelFormat format, int patternWidth,
                             int patternHeight, int textureWidth, int textureHeight) {
  const std::filesystem::path found = kit::findFile(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(found, ec)) throw vcl::EFOpenError("Cannot open file \"" + file.string() + "\"");
  kit::Image picture = kit::loadImage(found);
  if (picture.empty())
    throw vcl::EInvalidGraphic("\"" + file.string() + "\" holds no readable picture: " + kit::lastImageError());
  LoadFromPixels(picture.pixels, picture.width, picture.height, format, patternWidth, patternHeight, textureWidth,
                 textureHeight);
}

void TAGFImage::LoadFromPixels(const std::vector<uint32_t>& argb, int width, int height, TPixelFormat format,
                               int patternWidth, int patternHeight, int textureWidth, int textureHeight) {
  constexpr int kMaxSide = 8192;
  // The product is taken in size_t so that large sides cannot overflow int before the comparison.
  if (width <= 0 || height <= 0 || static_cast<size_t>(width) * height > argb.size())
    throw vcl::EInvalidGraphic("The picture has no pixels");
  auto texture = std::make_shared<TextureData>();
  texture->width = textureWidth > 0 ? textureWidth : width;
  texture->height = textureHeight > 0 ? textureHeight : height;
  texture->patternWidth = patternWidth > 0 ? patternWidth : texture->width;
  texture->patternHeight = patternHeight > 0 ? patternHeight : texture->height;
  if (textureWidth < 0 || textureHeight < 0 || patternWidth < 0 || patternHeight < 0 || texture->width > kMaxSide ||
      texture->height > kMaxSide || texture->patternWidth > texture->width ||
      texture->patternHeight > texture->height)
    throw vcl::EInvalidOperation("Texture " + std::to_string(texture->width) + " x " +
                                 std::to_string(texture->height) + " cannot hold patterns of " +
                                 std::to_string(texture->patternWidth) + " x " +
                                 std::to_string(texture->patternHeight));
  // Zero is transparent: a picture smaller than the texture leaves the rest empty, a larger one is
  // cropped.
  texture->pixels.assign(static_cast<size_t>(texture->width) * texture->height, 0);
  for (int y = 0; y < std::min(height, texture->height); ++y)
    for (int x = 0; x < std::min(width, texture->width); ++x)
      texture->pixels[static_cast<size_t>(y) * texture->width + x] =
          ToFormat(argb[static_cast<size_t>(y) * width + x], format);
  // Partial patterns at the right and bottom are dropped. The check above keeps columns at 1 or
  // more, which the divisions by it rely on.
  texture->columns = texture->width / texture->patternWidth;
  texture->patternCount = texture->columns * (texture->height / texture->patternHeight);
  FindInk(*texture);
  data_ = std::move(texture);
}

uint32_t TAGFImage::Pixel(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return 0;
  return data_->at(x, y);
}

}  // namespace pd3d
