#include "powerd3d/agf_image.h"

#include <kit/image.h>
#include <kit/paths.h>

#include <string>

#include "vcl/exception.h"

namespace pd3d {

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
  texture->pixels.assign(static_cast<size_t>(texture->width) * texture->height, 0);
  for (int y = 0; y < std::min(height, texture->height); ++y)
    for (int x = 0; x < std::min(width, texture->width); ++x)
      texture->pixels[static_cast<size_t>(y) * texture->width + x] =
          ToFormat(argb[static_cast<size_t>(y) * width + x], format);
  texture->columns = texture->width / texture->patternWidth;
  texture->patternCount = texture->columns * (texture->height / texture->patternHeight);
  data_ = std::move(texture);
}

uint32_t TAGFImage::Pixel(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return 0;
  return data_->at(x, y);
}

}  // namespace pd3d
