#include "core/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/pixel_kernels.h"

namespace vsk {

namespace {

// A start before 0 moves up to 0; the paired start moves with it and the run gets shorter by as
// much.
void clampStart(int64_t& start, int64_t& paired, int64_t& length) {
  if (start < 0) {
    paired -= start;
    length += start;
    start = 0;
  }
}

} // namespace

bool clipDraw(DrawRect& r, int targetWidth, int targetHeight) {
  // 64-bit sums: positions and sizes come from hosts unchecked.
  int64_t w = r.w, h = r.h;
  if (int64_t{r.x} + w > targetWidth)
    w = int64_t{targetWidth} - r.x;
  if (int64_t{r.y} + h > targetHeight)
    h = int64_t{targetHeight} - r.y;
  int64_t x = r.x, y = r.y, sx = r.sx, sy = r.sy;
  clampStart(x, sx, w);
  clampStart(y, sy, h);
  if (w <= 0 || h <= 0)
    return false;
  r = DrawRect{int(x), int(y), int(w), int(h), int(sx), int(sy)};
  return true;
}

namespace {

// The source rectangle as the kernels take it; rows of a copy when source and target are the
// same buffer, so a draw onto itself reads the picture as it was before the draw.
class SourceRect {
public:
  SourceRect(TCustomBuffer* target, TCustomBuffer* source, const DrawRect& r)
      : fRect{pixelRows(source), r.sx, r.sy} {
    if (target == source) {
      fCopy.resize(size_t(r.w) * r.h);
      for (int i = 0; i < r.h; ++i)
        std::memcpy(&fCopy[size_t(i) * r.w], fRect.row(i), size_t(r.w) * 4);
      fRect = px::Rect{px::Rows{fCopy.data(), size_t(r.w), nullptr}, 0, 0};
    }
  }
  const px::Rect& rect() const { return fRect; }

private:
  px::Rect fRect;
  std::vector<uint32_t> fCopy;
};

px::Rect targetRect(TCustomBuffer* target, int x, int y) { return px::Rect{pixelRows(target), x, y}; }

// A rectangle that lies inside both buffers, as the exports clip it.
bool insideBoth(TCustomBuffer* target, TCustomBuffer* source, const DrawRect& r) {
  return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.sx >= 0 && r.sy >= 0 &&
         r.x + r.w <= target->fWidth && r.y + r.h <= target->fHeight &&
         r.sx + r.w <= source->fWidth && r.sy + r.h <= source->fHeight;
}

// The source rectangle (left..right, top..bottom, inclusive) drawn at (x, y), cut to the part
// that lies inside the source; false when none does or it starts past any target.
bool clipToSource(DrawRect& r, TCustomBuffer* source, int left, int top, int right, int bottom, int x, int y) {
  int64_t sx = left, sy = top, w = int64_t{right} - left + 1, h = int64_t{bottom} - top + 1;
  int64_t px = x, py = y;
  clampStart(sx, px, w);
  clampStart(sy, py, h);
  w = std::min<int64_t>(w, source->fWidth - sx);
  h = std::min<int64_t>(h, source->fHeight - sy);
  if (w <= 0 || h <= 0 || px > INT32_MAX || py > INT32_MAX)
    return false;
  r = DrawRect{int(px), int(py), int(w), int(h), int(sx), int(sy)};
  return true;
}

} // namespace

void blendRect(TCustomBuffer* target, TCustomBuffer* source, const DrawRect& r) {
  if (!insideBoth(target, source, r))
    return;
  SourceRect from(target, source, r);
  px::blendRect(targetRect(target, r.x, r.y), from.rect(), r.w, r.h);
}

void maskRect(TCustomBuffer* target, TCustomBuffer* source, const DrawRect& r, uint32_t colour) {
  if (!insideBoth(target, source, r))
    return;
  SourceRect from(target, source, r);
  px::maskRect(targetRect(target, r.x, r.y), from.rect(), r.w, r.h, colour);
}

namespace {

bool drawClipped(TCustomBuffer* target, TCustomBuffer* source, DrawRect r) {
  if (!target->hasPixels())
    return false;
  if (!clipDraw(r, target->fWidth, target->fHeight))
    return true;
  return source->Draw(target, r.x, r.y, r.w, r.h, r.sx, r.sy);
}

} // namespace

bool drawBuffer(TCustomBuffer* target, TCustomBuffer* source, int x, int y) {
  return drawClipped(target, source, DrawRect{x, y, source->fWidth, source->fHeight, 0, 0});
}

bool drawBufferRect(TCustomBuffer* target, TCustomBuffer* source, int left, int top, int right,
                    int bottom, int x, int y) {
  if (!target->hasPixels())
    return false;
  DrawRect r;
  if (!clipToSource(r, source, left, top, right, bottom, x, y))
    return true;
  return drawClipped(target, source, r);
}

bool drawBufferMask(TCustomBuffer* target, TCustomBuffer* source, int x, int y, uint32_t colour) {
  if (!target->hasPixels() || !source->hasPixels())
    return false;
  DrawRect r{x, y, source->fWidth, source->fHeight, 0, 0};
  if (!clipDraw(r, target->fWidth, target->fHeight))
    return true;
  tRGBA c;
  c.rgba = colour;
  return source->DrawMask(target, r.x, r.y, r.w, r.h, r.sx, r.sy, c);
}

bool copyBuffer(TCustomBuffer* target, TCustomBuffer* source, int x, int y) {
  if (!target->hasPixels() || !source->hasPixels())
    return false;
  DrawRect r{x, y, source->fWidth, source->fHeight, 0, 0};
  if (!clipDraw(r, target->fWidth, target->fHeight))
    return true;
  PixelRows to = pixelRows(target), from = pixelRows(source);
  if (target == source && r.y > r.sy) {
    // A copy within one buffer walks rows away from the overlap; memmove handles each row.
    for (int i = r.h - 1; i >= 0; --i)
      std::memmove(to.at(r.y + i) + r.x, from.at(r.sy + i) + r.sx, size_t(r.w) * 4);
    return true;
  }
  px::copyRect(px::Rect{to, r.x, r.y}, px::Rect{from, r.sx, r.sy}, r.w, r.h);
  return true;
}

FillResult fillRect(TCustomBuffer* buffer, int x1, int y1, int x2, int y2, uint32_t colour) {
  if (!buffer->hasPixels())
    return FillResult::WrongKind;
  if (x1 > x2)
    std::swap(x1, x2);
  if (y2 < y1)
    std::swap(y1, y2);
  x1 = std::clamp(x1, 0, int(buffer->fWidth));
  x2 = std::clamp(x2, 0, int(buffer->fWidth));
  y1 = std::clamp(y1, 0, int(buffer->fHeight));
  y2 = std::clamp(y2, 0, int(buffer->fHeight));
  if (x1 >= x2 || y1 >= y2)
    return FillResult::Empty;
  uint32_t alpha = colour >> 24;
  if (alpha == 0)
    return FillResult::Filled;
  px::Rect to = targetRect(buffer, x1, y1);
  if (alpha == 255)
    px::fillRectOpaque(to, x2 - x1, y2 - y1, colour);
  else
    px::fillRectBlend(to, x2 - x1, y2 - y1, colour);
  return FillResult::Filled;
}

void setAlpha(TCustomBuffer* buffer, uint8_t alpha) {
  for (uint16_t y = 0; y < buffer->fHeight; ++y) {
    uint32_t* p = buffer->GetLine(y);
    for (int x = 0; p && x < buffer->fWidth; ++x)
      p[x] = (p[x] & 0x00FFFFFFu) | (uint32_t{alpha} << 24);
  }
}

void setColorAlpha(TCustomBuffer* buffer, uint32_t key, uint8_t alpha) {
  for (uint16_t y = 0; y < buffer->fHeight; ++y) {
    uint32_t* p = buffer->GetLine(y);
    for (int x = 0; p && x < buffer->fWidth; ++x)
      if ((p[x] & 0x00FFFFFFu) == key)
        p[x] = (p[x] & 0x00FFFFFFu) | (uint32_t{alpha} << 24);
  }
}

namespace {

// A plain copy of a buffer's pixels, row-major.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Copies b into p; false, with b untouched, when the memory for the copy cannot be had.
bool snapshot(TCustomBuffer* b, Picture& p) {
  p = Picture{b->fWidth, b->fHeight, {}};
  try {
    p.px.resize(size_t(p.w) * p.h);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (p.px.empty())
    return true; // no width: no row to copy, and none to index
  for (int y = 0; y < p.h; ++y)
    std::memcpy(&p.px[size_t(y) * p.w], b->GetLine(uint16_t(y)), size_t(p.w) * 4);
  return true;
}

uint8_t channel(uint32_t c, int k) { return uint8_t(c >> (8 * k)); }

// Rounded mean of n bytes, halves to even.
uint32_t meanRoundEven(uint32_t sum, uint32_t n) {
  return uint32_t(std::nearbyint(double(sum) / n));
}

} // namespace

bool scaleBuffer(TCustomBuffer* buffer, int width, int height, int mode) {
  if (!buffer->hasPixels() || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
      (mode != 0 && mode != 1))
    return false;
  Picture old;
  if (!snapshot(buffer, old))
    return false;
  if (!buffer->SetSize(uint16_t(width), uint16_t(height)))
    return false;
  if (old.w == 0 || old.h == 0)
    return true; // nothing to sample: the new pixels stay transparent black
  double kx = double(old.w) / width, ky = double(old.h) / height;
  for (int j = 0; j < height; ++j) {
    uint32_t* row = buffer->GetLine(uint16_t(j));
    int v = std::min(int(j * ky), old.h - 1);
    for (int i = 0; i < width; ++i) {
      int u = std::min(int(i * kx), old.w - 1);
      if (mode == 0) {
        row[i] = old.at(u, v);
        continue;
      }
      uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
      for (int dv = 0; dv < 2; ++dv)
        for (int du = 0; du < 2; ++du) {
          if (u + du >= old.w || v + dv >= old.h)
            continue;
          uint32_t c = old.at(u + du, v + dv);
          for (int k = 0; k < 4; ++k)
            sum[k] += channel(c, k);
          ++n;
        }
      uint32_t out = 0;
      for (int k = 0; k < 4; ++k)
        out |= meanRoundEven(sum[k], n) << (8 * k);
      row[i] = out;
    }
  }
  return true;
}

namespace {

uint32_t bilinear(const Picture& p, double fx, double fy) {
  // Samples outside the picture are transparent black; colours are weighted by alpha so that
  // transparent neighbours do not darken the edge.
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  double tx = fx - x0, ty = fy - y0;
  double acc[4] = {0, 0, 0, 0};
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      int x = x0 + dx, y = y0 + dy;
      if (x < 0 || y < 0 || x >= p.w || y >= p.h)
        continue;
      double wgt = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      uint32_t c = p.at(x, y);
      double a = channel(c, 3) * wgt;
      for (int k = 0; k < 3; ++k)
        acc[k] += channel(c, k) * a;
      acc[3] += a;
    }
  if (acc[3] <= 0)
    return 0;
  uint32_t out = uint32_t(std::lround(std::min(acc[3], 255.0))) << 24;
  for (int k = 0; k < 3; ++k)
    out |= uint32_t(std::lround(std::clamp(acc[k] / acc[3], 0.0, 255.0))) << (8 * k);
  return out;
}

} // namespace

bool rotateBuffer(TCustomBuffer* buffer, int32_t* pivotX, int32_t* pivotY, float degrees, int mode) {
  if (!buffer->hasPixels() || !pivotX || !pivotY || (mode != 0 && mode != 1) || !std::isfinite(degrees))
    return false;
  Picture old;
  if (!snapshot(buffer, old))
    return false;
  double rad = double(degrees) * M_PI / 180.0;
  double c = std::cos(rad), s = std::sin(rad);
  // Snap to exact values so quarter turns are exact.
  auto snap = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : (std::fabs(std::fabs(v) - 1) < 1e-12 ? std::copysign(1.0, v) : v); };
  c = snap(c);
  s = snap(s);
  double cx = *pivotX, cy = *pivotY;
  // Corners around the pivot, rotated (y down, so positive degrees turn clockwise on screen).
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {double(old.w), 0.0}, {0.0, double(old.h)}, {double(old.w), double(old.h)}}) {
    double rx = (x - cx) * c - (y - cy) * s, ry = (x - cx) * s + (y - cy) * c;
    minX = std::min(minX, rx);
    maxX = std::max(maxX, rx);
    minY = std::min(minY, ry);
    maxY = std::max(maxY, ry);
  }
  double left = std::floor(minX + 1e-9), top = std::floor(minY + 1e-9);
  double nw = std::ceil(maxX - 1e-9) - left, nh = std::ceil(maxY - 1e-9) - top;
  // The pivot's new place must be a coordinate too (a pivot near the far end of the range,
  // turned round, would land past it).
  if (nw > 0xFFFF || nh > 0xFFFF || -left < INT32_MIN || -left > INT32_MAX || -top < INT32_MIN || -top > INT32_MAX)
    return false;
  if (!buffer->SetSize(uint16_t(nw), uint16_t(nh)))
    return false;
  for (int j = 0; j < int(nh); ++j) {
    uint32_t* row = buffer->GetLine(uint16_t(j));
    for (int i = 0; i < int(nw); ++i) {
      // Centre of the new pixel, relative to the pivot, turned back into the old picture.
      double rx = left + i + 0.5, ry = top + j + 0.5;
      double ox = rx * c + ry * s + cx, oy = -rx * s + ry * c + cy;
      if (mode == 0) {
        int u = int(std::floor(ox)), v = int(std::floor(oy));
        row[i] = (u >= 0 && v >= 0 && u < old.w && v < old.h) ? old.at(u, v) : 0;
      } else {
        row[i] = bilinear(old, ox - 0.5, oy - 0.5);
      }
    }
  }
  *pivotX = int32_t(-left);
  *pivotY = int32_t(-top);
  return true;
}

} // namespace vsk
