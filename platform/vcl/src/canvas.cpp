/*
 * Draws shapes, text and pictures directly into a bitmap's pixels. The public drawing calls take
 * coordinates relative to origin_, which is added once on the way, and the result is clipped to
 * ClipRect() before a pixel is written. fillTargetRect, frameTargetRect and blendSpan expect
 * bitmap coordinates, while plot adds the origin itself. Colours come from Brush, Pen and Font as
 * they are at the time of the call, and LineTo starts where the last MoveTo or LineTo ended.
 */
#include "vcl/canvas.h"

#include <kit/codepage.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "text_raster.h"
#include "vcl/bitmap.h"

namespace vcl {
namespace {

// One setting for the whole library, not one per canvas.
int g_codePage = 1251;

uint32_t rgbOf(uint32_t argb) { return argb & 0xFFFFFF; }

}  // namespace

void SetCodePage(int codepage) {
  // UTF-8 is let through by its own test, apart from the kit's list. An unsupported page throws
  // before the old setting is changed.
  if (codepage != kit::codepage::Utf8 && !kit::isSupportedCodepage(codepage))
    throw std::invalid_argument("unsupported code page " + std::to_string(codepage));
  g_codePage = codepage;
}

int CodePage() { return g_codePage; }

TCanvas::TCanvas(TBitmap& target) : target_(&target) {}

void TCanvas::ResetClip() { hasClip_ = false; }

// The rectangle is in bitmap coordinates: ClipRect uses it without adding origin_.
void TCanvas::SetClipRect(const TRect& r) {
  clip_ = r;
  hasClip_ = true;
}

// Several canvases may draw on one bitmap, which may change size under them, so the
// bitmap's bounds are taken afresh each time.
TRect TCanvas::ClipRect() const {
  const TRect whole = Rect(0, 0, target_->Width(), target_->Height());
  return hasClip_ ? clip_.Intersect(whole) : whole;
}

// Covers x1 up to but not including x2. Clipping comes before ScanLine, so no row outside the
// bitmap is asked for.
void TCanvas::blendSpan(int x1, int x2, int y, uint32_t argb) {
  const TRect clip = ClipRect();
  if (y < clip.Top || y >= clip.Bottom) return;
  x1 = std::max(x1, clip.Left);
  x2 = std::min(x2, clip.Right);
  if (x1 >= x2) return;
  uint32_t* row = target_->ScanLine(y);
  if ((argb >> 24) == 255) {
    std::fill(row + x1, row + x2, argb);
  } else {
    for (int x = x1; x < x2; ++x) row[x] = BlendPixel(row[x], argb);
  }
}

void TCanvas::fillTargetRect(TRect r, TColor c) {
  // Clipping here as well keeps the loop from walking rows that lie outside the bitmap.
  r = r.Intersect(ClipRect());
  for (int y = r.Top; y < r.Bottom; ++y) blendSpan(r.Left, r.Right, y, ToPixel(c));
}

void TCanvas::plot(int x, int y, TColor c) {
  x += origin_.X;
  y += origin_.Y;
  if (!ClipRect().Contains(x, y)) return;
  // The pixel is replaced, not blended.
  target_->ScanLine(y)[x] = ToPixel(c);
}

void TCanvas::FillRect(const TRect& r) { fillTargetRect(r.Offset(origin_.X, origin_.Y), Brush.Color); }

void TCanvas::FrameRect(const TRect& r) {
  if (r.IsEmpty()) return;
  frameTargetRect(r.Offset(origin_.X, origin_.Y), Brush.Color);
}

void TCanvas::frameTargetRect(const TRect& r, TColor c) {
  fillTargetRect({r.Left, r.Top, r.Right, r.Top + 1}, c);
  fillTargetRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, c);
  fillTargetRect({r.Left, r.Top, r.Left + 1, r.Bottom}, c);
  fillTargetRect({r.Right - 1, r.Top, r.Right, r.Bottom}, c);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  TRect t = Rect(x1, y1, x2, y2).Offset(origin_.X, origin_.Y);
  if (t.IsEmpty()) return;
  // A clear pen has width 0, so the brush fills the whole rectangle and no frame follows. With a
  // pen of 2, a 10 by 10 rectangle gets a 6 by 6 filling and two rings around it.
  const int w = Pen.Style == psClear ? 0 : std::max(1, Pen.Width);
  if (Brush.Style == bsSolid) {
    TRect inner{t.Left + w, t.Top + w, t.Right - w, t.Bottom - w};
    fillTargetRect(inner, Brush.Color);
  }
  for (int i = 0; i < w; ++i) {
    TRect f{t.Left + i, t.Top + i, t.Right - i, t.Bottom - i};
    // A pen too thick for the rectangle stops here: at 4 pixels wide with a pen of 3, the rings
    // are 4 and 2 wide and the third is empty.
    if (f.IsEmpty()) break;
    frameTargetRect(f, Pen.Color);
  }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  // Tests the centre of the pixel. In a 4 by 4 ellipse at 0, 0 pixel (0, 0) gives 0.5625 + 0.5625,
  // above 1 and so outside, while (1, 0) gives 0.0625 + 0.5625 and is inside.
  auto inside = [&](int x, int y) {
    const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
  const bool pen = Pen.Style != psClear;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      if (!inside(x, y)) continue;
      // An edge pixel is an inside one with an outside neighbour on one of its four sides, so the
      // outline is thin whatever Pen.Width says.
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      if (edge && pen)
        plot(x, y, Pen.Color);
      else if (Brush.Style == bsSolid)
        plot(x, y, Brush.Color);
    }
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  int x0 = penPos_.X, y0 = penPos_.Y;
  // The pen moves before the style is tested, so a line drawn with a clear pen still sets the
  // start of the next one.
  penPos_ = {x, y};
  if (Pen.Style == psClear) return;
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  // Bresenham's algorithm in whole numbers for all directions. From (0, 0) to (4, 2) err starts at
  // 4 - 2 = 2, and the pixels drawn are (0, 0), (1, 1), (2, 1) and (3, 2).
  int err = dx + dy;
  // Thick lines stamp a square at each step: width 3 reaches one pixel to every side, width 2 adds
  // one to the right and below.
  const int w = std::max(1, Pen.Width), half = (w - 1) / 2;
  // The end point itself is not drawn, as in GDI, so a line to the pen's own position draws
  // nothing.
  while (x0 != x || y0 != y) {
    for (int py = 0; py < w; ++py)
      for (int px = 0; px < w; ++px) plot(x0 - half + px, y0 - half + py, Pen.Color);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  // TextRect adds the origin to its rectangle, so it is taken off the clip here first.
  TextRect(ClipRect().Offset(-origin_.X, -origin_.Y), x, y, text);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  const std::string utf8 = detail::ToUtf8(text);
  const TRect clip = ClipRect().Intersect(r.Offset(origin_.X, origin_.Y));
  // A solid brush paints a background behind the text; any other style leaves what is there.
  if (Brush.Style == bsSolid && !utf8.empty()) {
    const int w = detail::TextWidth(Font, utf8), h = detail::TextHeight(Font);
    fillTargetRect(Bounds(x + origin_.X, y + origin_.Y, w, h).Intersect(clip), Brush.Color);
  }
  const detail::TextMask& mask = detail::RenderText(Font, utf8);
  const uint32_t rgb = rgbOf(ToPixel(Font.Color));
  for (int my = 0; my < mask.height; ++my) {
    const int ty = y + origin_.Y + my;
    if (ty < clip.Top || ty >= clip.Bottom) continue;
    uint32_t* row = target_->ScanLine(ty);
    for (int mx = 0; mx < mask.width; ++mx) {
      const int tx = x + origin_.X + mx;
      if (tx < clip.Left || tx >= clip.Right) continue;
      const uint8_t a = mask.coverage[static_cast<size_t>(my) * mask.width + mx];
      // The glyph's coverage serves as alpha, which blends its edges smoothly into the background.
      if (a) row[tx] = BlendPixel(row[tx], (static_cast<uint32_t>(a) << 24) | rgb);
    }
  }
}

int TCanvas::TextWidth(std::string_view text) { return detail::TextWidth(Font, detail::ToUtf8(text)); }

// The height depends on the font alone, so the text is not looked at.
int TCanvas::TextHeight(std::string_view) { return detail::TextHeight(Font); }

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  x += origin_.X;
  y += origin_.Y;
  const TRect clip = ClipRect();
  if (!clip.Contains(x, y)) return;
  const uint32_t key = rgbOf(ToPixel(color));
  const uint32_t fill = ToPixel(Brush.Color);
  const int w = target_->Width();
  // With fsBorder the given colour is the border that stops the fill; otherwise it is the colour
  // of the area to be replaced. Alpha is ignored in both cases.
  auto wanted = [&](int px, int py) {
    const bool isKey = rgbOf(target_->ScanLine(py)[px]) == key;
    return style == fsBorder ? !isKey : isKey;
  };
  if (!wanted(x, y)) return;
  // A filled pixel can still pass wanted(), as when the brush has the colour being replaced, so
  // this map is what makes the fill end.
  std::vector<uint8_t> seen(static_cast<size_t>(w) * target_->Height(), 0);
  std::vector<TPoint> stack{{x, y}};
  while (!stack.empty()) {
    TPoint p = stack.back();
    stack.pop_back();
    int left = p.X;
    auto ok = [&](int px, int py) {
      return clip.Contains(px, py) && !seen[static_cast<size_t>(py) * w + px] && wanted(px, py);
    };
    // A start point may have been filled by another run since it was pushed, so it is tested
    // again.
    if (!ok(p.X, p.Y)) continue;
    while (ok(left - 1, p.Y)) --left;
    int right = p.X;
    while (ok(right + 1, p.Y)) ++right;
    for (int px = left; px <= right; ++px) {
      seen[static_cast<size_t>(p.Y) * w + px] = 1;
      target_->ScanLine(p.Y)[px] = fill;
    }
    for (int ny : {p.Y - 1, p.Y + 1}) {
      if (ny < clip.Top || ny >= clip.Bottom) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool can = ok(px, ny);
        // One start point per unbroken stretch is enough, since the run is widened when it is
        // taken off the stack. If five pixels read yes, yes, no, yes, yes, the first and the
        // fourth are pushed.
        if (can && !inRun) stack.push_back({px, ny});
        inRun = can;
      }
    }
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
  CopyRect(Bounds(x, y, source.Width(), source.Height()), source, Rect(0, 0, source.Width(), source.Height()));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& source) {
  CopyRect(dest, source, Rect(0, 0, source.Width(), source.Height()));
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& source, const TRect& src) {
  if (dest.IsEmpty() || src.IsEmpty()) return;
  const TRect t = dest.Offset(origin_.X, origin_.Y);
  const TRect visible = t.Intersect(ClipRect());
  const uint32_t key = rgbOf(ToPixel(source.TransparentColor));
  for (int ty = visible.Top; ty < visible.Bottom; ++ty) {
    // Picks the nearest earlier source row: two rows stretched over five give 0, 0, 0, 1, 1.
    // Counting from t.Top and not from the visible part keeps the picture in place when it is
    // clipped, and 64 bits keep the product from overflowing.
    const int sy = src.Top + static_cast<int>(static_cast<int64_t>(ty - t.Top) * src.Height() / t.Height());
    // The source rectangle may reach past the source bitmap; the target is left as it is there.
    if (sy < 0 || sy >= source.Height()) continue;
    const uint32_t* srow = source.ScanLine(sy);
    uint32_t* drow = target_->ScanLine(ty);
    for (int tx = visible.Left; tx < visible.Right; ++tx) {
      const int sx = src.Left + static_cast<int>(static_cast<int64_t>(tx - t.Left) * src.Width() / t.Width());
      if (sx < 0 || sx >= source.Width()) continue;
      const uint32_t p = srow[sx];
      if (source.Transparent && rgbOf(p) == key) continue;
      drow[tx] = BlendPixel(drow[tx], p);
    }
  }
}

TColor TCanvas::GetPixel(int x, int y) const {
  // Reading adds the origin but ignores the clip.
  return FromPixel(target_->PixelAt(x + origin_.X, y + origin_.Y));
}

void TCanvas::SetPixel(int x, int y, TColor c) { plot(x, y, c); }

}  // namespace vcl
