#pragma once
// Image lists: named pictures cut into equal frames (patterns), drawn on surfaces plain,
// rotated or tiled. Frames run left to right, top to bottom; a pattern size of 0 takes the
// whole picture as one frame.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dxpack/surface.h"
#include "vcl/bitmap.h"
#include "vcl/component.h"
#include "vcl/exception.h"

namespace dx {

class TDXDraw;

// An image name the list does not hold, or a bad index.
class EPictureCollectionError : public vcl::Exception {
 public:
  using vcl::Exception::Exception;
};

class TPictureCollectionItem {
 public:
  TPictureCollectionItem();
  ~TPictureCollectionItem();
  TPictureCollectionItem(const TPictureCollectionItem&) = delete;
  TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;

  std::string Name;
  vcl::TBitmap* Picture;
  int PatternWidth = 0, PatternHeight = 0;
  // Pixels of TransparentColor are not drawn (pixels with alpha always blend).
  bool Transparent = true;
  vcl::TColor TransparentColor = vcl::clBlack;
  bool SystemMemory = false;

  // The frame size.
  int Width() const;
  int Height() const;
  // How many whole frames the picture holds (1 for a picture smaller than a frame, 0 empty).
  int PatternCount() const;
  vcl::TRect PatternRect(int index) const;

  // Frames wrap around: index mod PatternCount.
  void Draw(TDirectDrawSurface* dest, int x, int y, int patternIndex) const;
  void StretchDraw(TDirectDrawSurface* dest, const vcl::TRect& r, int patternIndex) const;
  // The frame scaled to width x height and turned by angle (256 to a full turn, clockwise)
  // about the point (x, y), which is where the frame's point (centerX, centerY) lands
  // (0.5, 0.5 is the frame's middle). alpha 0..255 fades the whole frame.
  void DrawRotate(TDirectDrawSurface* dest, int x, int y, int width, int height, int patternIndex,
                  double centerX, double centerY, int angle, int alpha = 255) const;
  // Kept for callers that restore pictures after changing them: drawing always uses the
  // current picture.
  void Restore() {}
};

class TPictureCollection {
 public:
  TPictureCollection();
  ~TPictureCollection();
  TPictureCollection(const TPictureCollection&) = delete;
  TPictureCollection& operator=(const TPictureCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EPictureCollectionError when out of range.
  TPictureCollectionItem* operator[](int index) const;
  TPictureCollectionItem* Items(int index) const { return (*this)[index]; }
  TPictureCollectionItem* Add();
  TPictureCollectionItem* Add(const std::string& name);
  void Delete(int index);
  void Clear();

  // The first item of that name (case-insensitive); raises EPictureCollectionError
  // "Image not found: <name>" when there is none.
  TPictureCollectionItem* Find(const std::string& name) const;
  int IndexOf(const std::string& name) const;  // -1 when missing

  // Replaces the items with the images of an image-list file ("data.dxg"), found
  // case-insensitively. Raises vcl::EFOpenError for a missing file and EDxgError for a
  // damaged one; the list is unchanged then.
  void LoadFromFile(const std::filesystem::path& path);
  // Writes the items to an image-list file.
  void SaveToFile(const std::filesystem::path& path) const;

 private:
  std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
};

class TDXImageList : public vcl::TComponent {
 public:
  explicit TDXImageList(vcl::TComponent* AOwner);

  TDXDraw* DXDraw = nullptr;
  TPictureCollection Items;
};

}  // namespace dx
