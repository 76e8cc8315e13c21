#pragma once
// A texture of the drawing kit: a picture file loaded in one of the pixel formats, laid into
// a texture of a given size (the picture's own when 0; a picture smaller than the texture
// sits in its top-left corner, the rest transparent black) and cut into equal patterns
// numbered from 0, row by row (one pattern, the whole texture, when no pattern size is given).

#include <filesystem>
#include <memory>
#include <vector>

#include "powerd3d/pixel_format.h"

namespace pd3d {

class TPowerGraph;

// The part of a pattern that can change the screen (pattern coordinates, right and bottom
// exclusive); empty when none does.
struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

struct TextureData {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row
  int patternWidth = 0, patternHeight = 0;
  int columns = 0, patternCount = 0;
  // Per pattern: where alpha is above 0 (what blending draws), and where colour is also
  // above 0 (what adding draws).
  std::vector<InkBox> blendInk, addInk;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class TAGFImage {
 public:
  // The image belongs to the device it is drawn with (not owned).
  explicit TAGFImage(TPowerGraph* graph);

  // Raises vcl::EFOpenError for a missing file and vcl::EInvalidGraphic for one that holds
  // no picture, or vcl::EInvalidOperation for a pattern size or texture size out of range
  // (negative, or a pattern larger than the texture); the image keeps what it had then.
  void LoadFromFile(const std::filesystem::path& file, TPixelFormat format, int patternWidth = 0,
                    int patternHeight = 0, int textureWidth = 0, int textureHeight = 0);
  // The same from pixels in memory (0xAARRGGBB, width x height).
  void LoadFromPixels(const std::vector<uint32_t>& argb, int width, int height, TPixelFormat format,
                      int patternWidth = 0, int patternHeight = 0, int textureWidth = 0, int textureHeight = 0);

  bool Loaded() const { return data_ != nullptr; }
  int Width() const { return data_ ? data_->width : 0; }
  int Height() const { return data_ ? data_->height : 0; }
  int PatternWidth() const { return data_ ? data_->patternWidth : 0; }
  int PatternHeight() const { return data_ ? data_->patternHeight : 0; }
  int PatternCount() const { return data_ ? data_->patternCount : 0; }
  // A texture pixel as the device holds it (0 outside).
  uint32_t Pixel(int x, int y) const;

  TPowerGraph* Graph() const { return graph_; }
  // Shared with the scenes that draw it, so a scene stays valid after the image is reloaded.
  std::shared_ptr<const TextureData> Data() const { return data_; }

 private:
  TPowerGraph* graph_;
  std::shared_ptr<const TextureData> data_;
};

}  // namespace pd3d
