#pragma once
// A 32-bit picture in memory with a canvas. Pixels are 0xAARRGGBB; a bitmap that is
// Transparent is drawn without its pixels of TransparentColor.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "vcl/canvas.h"
#include "vcl/color.h"
#include "vcl/types.h"

namespace vcl {

class TBitmap : public TObject {
 public:
  TBitmap();
  TBitmap(int width, int height);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap() override;

  // Created with the bitmap; its font, pen and brush survive SetSize and Assign.
  TCanvas* Canvas;

  bool Transparent = false;
  TColor TransparentColor = clBlack;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // New pixels are black; a grown bitmap keeps its old pixels in the top-left corner.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }

  // Copies pixels and transparency from source (nullptr empties this bitmap).
  void Assign(const TBitmap* source);

  // BMP, PNG, JPEG, TGA or GIF; the name is found case-insensitively. Raises EFOpenError
  // for a missing file and EInvalidGraphic for one that holds no readable picture; this
  // bitmap is unchanged then.
  void LoadFromFile(const std::filesystem::path& path);
  // Writes a 32-bit BMP (or PNG for a ".png" name); raises EFOpenError on failure.
  void SaveToFile(const std::filesystem::path& path) const;

  uint32_t* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint32_t* ScanLine(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  std::vector<uint32_t>& Pixels() { return pixels_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  // 0 outside the bitmap.
  uint32_t PixelAt(int x, int y) const;

  // True when the pixel at (x, y) is drawn: inside, not fully transparent, and not the
  // transparent colour of a Transparent bitmap.
  bool IsOpaqueAt(int x, int y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

// Puts src over dst by src's alpha (both 0xAARRGGBB; the result keeps dst's alpha at least).
uint32_t BlendPixel(uint32_t dst, uint32_t src);

}  // namespace vcl
