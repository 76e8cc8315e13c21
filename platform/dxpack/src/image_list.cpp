/*
 * Stores named pictures, cuts them into frames and blends a chosen frame onto a surface. The three
 * drawing methods share one path: frameOf wraps the index and describes the frame, the target is
 * clipped to the surface, and each pixel is fetched through Frame::at, which clears the
 * transparent colour, then blended. Only opaque rows in Draw are copied directly. The collection
 * owns its items, and loading builds a complete new list before it replaces the old one.
 */
#include "dxpack/image_list.h"

#include <kit/paths.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dxpack/dxg.h"

namespace dx {
namespace {

// Passing both ends makes names of different length unequal. The bytes are taken as unsigned char
// because std::tolower is undefined for negative values.
bool sameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A frame's pixels as premultiplied colour with the transparent colour made clear.
struct Frame {
  int w = 0, h = 0;
  const vcl::TBitmap* pic = nullptr;
  int left = 0, top = 0;
  bool keyed = false;
  uint32_t key = 0;

  // x and y count from the frame's corner and are not checked here; callers keep them within w and
  // h. The key is compared without alpha, so a matching colour is cleared whatever its alpha.
  uint32_t at(int x, int y) const {
    const uint32_t p = pic->ScanLine(top + y)[left + x];
    if (keyed && (p & 0xFFFFFF) == key) return 0;
    return p;
  }
};

Frame frameOf(const TPictureCollectionItem& item, int index) {
  Frame f;
  const int count = item.PatternCount();
  // An empty picture leaves pic null, which callers test before drawing; it also avoids a modulo
  // by zero below.
  if (count == 0) return f;
  // The second modulo brings negative indexes into range: with 4 frames, -1 gives (-1 + 4) % 4 =
  // 3, and 5 gives 1.
  const vcl::TRect r = item.PatternRect(((index % count) + count) % count);
  f.pic = item.Picture;
  f.left = r.Left;
  f.top = r.Top;
  f.w = r.Width();
  f.h = r.Height();
  f.keyed = item.Transparent;
  f.key = vcl::ToPixel(item.TransparentColor) & 0xFFFFFF;
  return f;
}

// True when every pixel of the run is fully opaque: blending it is a plain copy.
bool opaqueRun(const uint32_t* p, int n) {
  // ANDing keeps the top byte at 0xFF only if each pixel has it. An empty run counts as opaque.
  uint32_t all = 0xFFFFFFFFu;
  for (int i = 0; i < n; ++i) all &= p[i];
  return (all >> 24) == 0xFF;
}

uint32_t withAlpha(uint32_t p, int alpha) {
  if (alpha >= 255) return p;
  // Adding 127 rounds to nearest: pixel alpha 200 at alpha 128 gives (25600 + 127) / 255 = 100.
  const uint32_t a = ((p >> 24) * static_cast<uint32_t>(std::max(alpha, 0)) + 127) / 255;
  return (a << 24) | (p & 0xFFFFFF);
}

// Bilinear sample with the weights applied to premultiplied colour, so clear pixels do not
// darken the edges.
uint32_t sampleBilinear(const Frame& f, double sx, double sy) {
  // Pixel centres lie at half coordinates. For sx = 2.5, fx is 2 and tx is 0, so pixel 2 gets the
  // full weight.
  const double fx = sx - 0.5, fy = sy - 0.5;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  double acc[4] = {0, 0, 0, 0};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int x = x0 + i, y = y0 + j;
      // Neighbours outside the frame add nothing, so edges fade out and the next frame in the
      // picture does not bleed in.
      if (x < 0 || y < 0 || x >= f.w || y >= f.h) continue;
      const double w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      const uint32_t p = f.at(x, y);
      const double a = (p >> 24) / 255.0;
      acc[0] += w * a * ((p >> 16) & 0xFF);
      acc[1] += w * a * ((p >> 8) & 0xFF);
      acc[2] += w * a * (p & 0xFF);
      acc[3] += w * a;
    }
  // Nearly clear samples stop here, because the colours below are divided by this summed alpha to
  // undo the weighting.
  if (acc[3] <= 1e-6) return 0;
  auto ch = [&](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v / acc[3]), 0L, 255L)); };
  const uint32_t a = static_cast<uint32_t>(std::clamp(std::lround(acc[3] * 255), 0L, 255L));
  return (a << 24) | (ch(acc[0]) << 16) | (ch(acc[1]) << 8) | ch(acc[2]);
}

}  // namespace

TPictureCollectionItem::TPictureCollectionItem() : Picture(new vcl::TBitmap) {}

TPictureCollectionItem::~TPictureCollectionItem() { delete Picture; }

int TPictureCollectionItem::Width() const {
  // Capped at the picture's width, so an oversized frame setting gives one frame instead of none.
  return PatternWidth > 0 ? std::min(PatternWidth, Picture->Width()) : Picture->Width();
}

int TPictureCollectionItem::Height() const {
  return PatternHeight > 0 ? std::min(PatternHeight, Picture->Height()) : Picture->Height();
}

int TPictureCollectionItem::PatternCount() const {
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return 0;
  // Partial frames at the right and bottom are left out: a 100x64 picture with 32x32 frames holds
  // 3 * 2 = 6.
  return (Picture->Width() / w) * (Picture->Height() / h);
}

vcl::TRect TPictureCollectionItem::PatternRect(int index) const {
  const int w = Width(), h = Height();
  const int count = PatternCount();
  if (count == 0 || index < 0 || index >= count) return {};
  const int columns = Picture->Width() / w;
  // With 3 columns of 32x32 frames, index 4 is column 1, row 1, so its corner is (32, 32).
  return vcl::Bounds((index % columns) * w, (index / columns) * h, w, h);
}

void TPictureCollectionItem::Draw(TDirectDrawSurface* dest, int x, int y, int patternIndex) const {
  if (!dest) return;
  const Frame f = frameOf(*this, patternIndex);
  if (!f.pic) return;
  vcl::TBitmap& out = dest->Bitmap();
  const vcl::TRect r = vcl::Bounds(x, y, f.w, f.h).Intersect(vcl::Rect(0, 0, out.Width(), out.Height()));
  for (int dy = r.Top; dy < r.Bottom; ++dy) {
    uint32_t* row = out.ScanLine(dy);
    // Keyed frames skip the copy, since an opaque pixel may still be the transparent colour.
    if (!f.keyed) {
      // Opaque rows (a background) are copied: the same pixels as blending, far sooner.
      const uint32_t* src = f.pic->ScanLine(f.top + dy - y) + f.left + (r.Left - x);
      if (opaqueRun(src, r.Width())) {
        std::copy_n(src, r.Width(), row + r.Left);
        continue;
      }
    }
    for (int dx = r.Left; dx < r.Right; ++dx) row[dx] = vcl::BlendPixel(row[dx], f.at(dx - x, dy - y));
  }
}

void TPictureCollectionItem::StretchDraw(TDirectDrawSurface* dest, const vcl::TRect& r, int patternIndex) const {
  if (!dest || r.IsEmpty()) return;
  const Frame f = frameOf(*this, patternIndex);
  if (!f.pic) return;
  vcl::TBitmap& out = dest->Bitmap();
  const vcl::TRect c = r.Intersect(vcl::Rect(0, 0, out.Width(), out.Height()));
  for (int dy = c.Top; dy < c.Bottom; ++dy) {
    uint32_t* row = out.ScanLine(dy);
    // Measured from r, not from the clipped part, so a picture partly off the surface keeps its
    // scale and position. The 64-bit product cannot overflow. For 32 rows stretched to 64, offset
    // 63 reads row 31, the last one.
    const int sy = static_cast<int>(static_cast<int64_t>(dy - r.Top) * f.h / r.Height());
    for (int dx = c.Left; dx < c.Right; ++dx) {
      const int sx = static_cast<int>(static_cast<int64_t>(dx - r.Left) * f.w / r.Width());
      row[dx] = vcl::BlendPixel(row[dx], f.at(sx, sy));
    }
  }
}

void TPictureCollectionItem::DrawRotate(TDirectDrawSurface* dest, int x, int y, int width, int height,
                                        int patternIndex, double centerX, double centerY, int angle,
                                        int alpha) const {
  if (!dest || width <= 0 || height <= 0 || alpha <= 0) return;
  const Frame f = frameOf(*this, patternIndex);
  if (!f.pic) return;
  // Wraps any angle to 0..255, negatives too: -64 becomes 192.
  angle &= 255;
  const double theta = angle * 2 * std::numbers::pi / 256.0;
  // Quarter turns are exact; only in-between angles need filtering.
  double c = std::cos(theta), s = std::sin(theta);
  const bool quarter = angle % 64 == 0;
  if (quarter) {
    // cos and sin of a quarter turn come out slightly off 0 or 1; rounding removes that error.
    c = std::round(c);
    s = std::round(s);
  }
  // The pivot in scaled-frame pixels; it lands on (x, y).
  const double px = centerX * width, py = centerY * height;
  // Bounding box of the turned frame.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (double cx : {-px, width - px})
    for (double cy : {-py, height - py}) {
      // y grows downwards, so this turns clockwise: at angle 64 (c = 0, s = 1) the point (1, 0)
      // goes to (0, 1).
      const double rx = cx * c - cy * s, ry = cx * s + cy * c;
      minX = std::min(minX, rx);
      maxX = std::max(maxX, rx);
      minY = std::min(minY, ry);
      maxY = std::max(maxY, ry);
    }
  vcl::TBitmap& out = dest->Bitmap();
  const vcl::TRect box = vcl::Rect(x + static_cast<int>(std::floor(minX)), y + static_cast<int>(std::floor(minY)),
                                   x + static_cast<int>(std::ceil(maxX)), y + static_cast<int>(std::ceil(maxY)))
                             .Intersect(vcl::Rect(0, 0, out.Width(), out.Height()));
  const double scaleX = static_cast<double>(f.w) / width, scaleY = static_cast<double>(f.h) / height;
  // A quarter turn at the frame's own size maps pixels one to one, so they are read directly; at
  // other sizes it is filtered too.
  const bool exact = quarter && f.w == width && f.h == height;
  for (int dy = box.Top; dy < box.Bottom; ++dy) {
    uint32_t* row = out.ScanLine(dy);
    for (int dx = box.Left; dx < box.Right; ++dx) {
      // Works backwards from each target pixel's centre, undoing the turn to find its place in the
      // frame. Going forwards from the frame would leave holes at slanted angles.
      const double ox = dx + 0.5 - x, oy = dy + 0.5 - y;
      const double lx = ox * c + oy * s + px, ly = -ox * s + oy * c + py;
      // The box is larger than a slanted frame; its corners are skipped here, which also keeps the
      // direct read within the frame.
      if (lx < 0 || ly < 0 || lx >= width || ly >= height) continue;
      uint32_t p;
      if (exact) {
        p = f.at(static_cast<int>(lx), static_cast<int>(ly));
      } else {
        p = sampleBilinear(f, lx * scaleX, ly * scaleY);
      }
      row[dx] = vcl::BlendPixel(row[dx], withAlpha(p, alpha));
    }
  }
}

TPictureCollection::TPictureCollection() = default;
TPictureCollection::~TPictureCollection() = default;

TPictureCollectionItem* TPictureCollection::operator[](int index) const {
  if (index < 0 || index >= Count())
    throw EPictureCollectionError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)].get();
}

TPictureCollectionItem* TPictureCollection::Add() {
  // Growing the vector moves the unique_ptrs, not the items, so pointers handed out earlier stay
  // good until their item is deleted, cleared or replaced by a load.
  items_.push_back(std::make_unique<TPictureCollectionItem>());
  return items_.back().get();
}

TPictureCollectionItem* TPictureCollection::Add(const std::string& name) {
  TPictureCollectionItem* item = Add();
  item->Name = name;
  return item;
}

// The lookup's result is dropped; it is made for its range check, which throws before erase could
// get a bad iterator.
void TPictureCollection::Delete(int index) {
  (void)(*this)[index];
  items_.erase(items_.begin() + index);
}

void TPictureCollection::Clear() { items_.clear(); }

int TPictureCollection::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (sameName(items_[i]->Name, name)) return static_cast<int>(i);
  return -1;
}

TPictureCollectionItem* TPictureCollection::Find(const std::string& name) const {
  const int i = IndexOf(name);
  if (i < 0) throw EPictureCollectionError("Image not found: " + name);
  return items_[static_cast<size_t>(i)].get();
}

void TPictureCollection::LoadFromFile(const std::filesystem::path& path) {
  // Reading and decoding finish before items_ is touched, so an exception leaves the list as it
  // was.
  const std::vector<DxgImage> images = readDxgFile(kit::findFile(path));
  std::vector<std::unique_ptr<TPictureCollectionItem>> loaded;
  for (const DxgImage& image : images) {
    auto item = std::make_unique<TPictureCollectionItem>();
    item->Name = image.name;
    item->PatternWidth = image.patternWidth;
    item->PatternHeight = image.patternHeight;
    item->Transparent = image.transparent;
    item->TransparentColor = image.transparentColor;
    item->Picture->SetSize(image.width, image.height);
    item->Picture->Pixels() = image.pixels;
    loaded.push_back(std::move(item));
  }
  // The old items are destroyed here, so pointers to them, such as a sprite's Image, must be
  // looked up again.
  items_ = std::move(loaded);
}

void TPictureCollection::SaveToFile(const std::filesystem::path& path) const {
  std::vector<DxgImage> images;
  for (const auto& item : items_) {
    DxgImage image;
    image.name = item->Name;
    image.width = item->Picture->Width();
    image.height = item->Picture->Height();
    image.patternWidth = item->PatternWidth;
    image.patternHeight = item->PatternHeight;
    image.transparent = item->Transparent;
    image.transparentColor = item->TransparentColor;
    image.pixels = item->Picture->Pixels();
    images.push_back(std::move(image));
  }
  // An item without a name, or with a frame size larger than its picture, can be drawn but not
  // saved: encoding throws EDxgError before the file is opened.
  writeDxgFile(path, images);
}

TDXImageList::TDXImageList(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

}  // namespace dx
