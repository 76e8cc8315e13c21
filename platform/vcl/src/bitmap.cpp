/*
 * Keeps a picture as 32-bit ARGB pixels, top row first with no padding between rows, and a canvas
 * that draws on them. Loading, assigning and resizing replace size and pixels together and then
 * reset the canvas's clip, which was meant for the old picture. Every bitmap creates a canvas
 * bound to itself and deletes it, so copies do not share one.
 */
#include "vcl/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <kit/image.h>
#include <kit/paths.h>

#include <algorithm>
#include <filesystem>

#include "vcl/exception.h"

namespace vcl {

uint32_t BlendPixel(uint32_t dst, uint32_t src) {
  const uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const uint32_t da = dst >> 24;
  const uint32_t inv = 255 - sa;
  auto channel = [&](int shift) {
    const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    // Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 over 100
    // gives (25600 + 12700 + 127) / 255 = 150.
    return ((s * sa + d * inv + 127) / 255) << shift;
  };
  // An opaque destination stays opaque: alpha 128 over 255 gives 128 + (255 * 127 + 127) / 255 =
  // 255.
  const uint32_t a = sa + (da * inv + 127) / 255;
  return (std::min<uint32_t>(a, 255) << 24) | channel(16) | channel(8) | channel(0);
}

TBitmap::TBitmap() : Canvas(new TCanvas(*this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::TBitmap(const TBitmap& other)
    : TObject(),
      Canvas(new TCanvas(*this)),
      Transparent(other.Transparent),
      TransparentColor(other.TransparentColor),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_) {
  // The drawing tools are copied, but the clip of the other canvas is not.
  Canvas->Font = other.Canvas->Font;
  Canvas->Pen = other.Canvas->Pen;
  Canvas->Brush = other.Canvas->Brush;
  Canvas->ResetClip();
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  // Unlike the copy constructor, Assign leaves this canvas's font, pen and brush as they were.
  if (this != &other) Assign(&other);
  return *this;
}

TBitmap::~TBitmap() { delete Canvas; }

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw EInvalidOperation("Bitmap size cannot be negative");
  if (width == width_ && height == height_) return;
  // New area starts as opaque black and the shared top left part is kept: going from 4 by 2 to 3
  // by 5 keeps three columns of two rows.
  std::vector<uint32_t> grown(static_cast<size_t>(width) * height, 0xFF000000u);
  const int w = std::min(width, width_), h = std::min(height, height_);
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels_.begin() + static_cast<size_t>(y) * width_, w, grown.begin() + static_cast<size_t>(y) * width);
  pixels_ = std::move(grown);
  width_ = width;
  height_ = height;
  Canvas->ResetClip();
}

void TBitmap::Assign(const TBitmap* source) {
  if (source == this) return;
  // A null source empties the bitmap but leaves its transparency settings alone.
  if (!source) {
    SetSize(0, 0);
    return;
  }
  width_ = source->width_;
  height_ = source->height_;
  pixels_ = source->pixels_;
  Transparent = source->Transparent;
  TransparentColor = source->TransparentColor;
  Canvas->ResetClip();
}

// The members change only after the picture has been decoded, so a failed load leaves the old one
// in place. Transparent and TransparentColor are not touched.
void TBitmap::LoadFromFile(const std::filesystem::path& path) {
  const std::filesystem::path found = kit::findFile(path);
  CheckReadable(found, path);
  kit::Image image = kit::loadImage(found);
  if (image.empty())
    throw EInvalidGraphic("Invalid picture \"" + path.generic_string() + "\": " + kit::lastImageError());
  width_ = image.width;
  height_ = image.height;
  pixels_ = std::move(image.pixels);
  Canvas->ResetClip();
}

void TBitmap::SaveToFile(const std::filesystem::path& path) const {
  // The surface borrows the pixels; the cast is there because SDL takes a non-const pointer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw EFOpenError("Cannot create file \"" + path.generic_string() + "\": " + SDL_GetError());
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  // The extension is compared in lower case, and anything but .png is written as BMP. The result
  // is kept so that the surface is freed before a failure throws.
  const int rc = ext == ".png" ? IMG_SavePNG(s, path.c_str()) : SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw EFOpenError("Cannot create file \"" + path.generic_string() + "\": " + SDL_GetError());
}

uint32_t TBitmap::PixelAt(int x, int y) const {
  // Outside the bitmap the answer is 0, a fully transparent pixel, rather than an error.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

bool TBitmap::IsOpaqueAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  const uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  // Any alpha above zero counts as opaque here, even 1, unless the pixel has the transparent
  // colour.
  if ((p >> 24) == 0) return false;
  return !(Transparent && (p & 0xFFFFFF) == (ToPixel(TransparentColor) & 0xFFFFFF));
}

}  // namespace vcl
