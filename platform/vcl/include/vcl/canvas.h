#pragma once
// Drawing on a bitmap with GDI's rules: rectangles exclude their right and bottom edge, the
// pen outlines and the brush fills, text fills its cell with the brush unless the brush style
// is bsClear. Texts are 8-bit in the form library's code page (see SetCodePage).

#include <string>
#include <string_view>

#include "vcl/color.h"
#include "vcl/font.h"
#include "vcl/types.h"

namespace vcl {

class TBitmap;

enum TFillStyle { fsBorder, fsSurface };

class TCanvas {
 public:
  explicit TCanvas(TBitmap& target);
  virtual ~TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont Font;
  TPen Pen;
  TBrush Brush;

  // Fills with the brush colour (even when the brush style is bsClear, as GDI's FillRect).
  void FillRect(const TRect& r);
  // Outline with the pen, inside with the brush; the outline covers x1..x2-1, y1..y2-1.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void FrameRect(const TRect& r);  // a one-pixel frame in the brush colour
  void Ellipse(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // the end point itself is not drawn
  TPoint PenPos() const { return penPos_; }

  // Text with its top-left corner at (x, y).
  void TextOut(int x, int y, std::string_view text);
  // Text clipped to r, starting at (x, y).
  void TextRect(const TRect& r, int x, int y, std::string_view text);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);

  // Fills the area around (x, y) with the brush: fsBorder up to pixels of colour,
  // fsSurface across the pixels of colour.
  void FloodFill(int x, int y, TColor color, TFillStyle style);

  // Draws a bitmap with its top-left corner at (x, y), honouring its Transparent setting.
  void Draw(int x, int y, const TBitmap& source);
  void StretchDraw(const TRect& dest, const TBitmap& source);
  void CopyRect(const TRect& dest, const TBitmap& source, const TRect& src);

  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);

  TBitmap& Target() { return *target_; }

  // Where the drawing lands: coordinates are shifted by the origin and clipped to the clip
  // rectangle (in target pixels). The form uses these to paint its controls.
  void SetOrigin(int x, int y) { origin_ = {x, y}; }
  TPoint Origin() const { return origin_; }
  void SetClipRect(const TRect& r);
  TRect ClipRect() const;  // in target pixels, inside the target
  void ResetClip();

 protected:
  void blendSpan(int x1, int x2, int y, uint32_t argb);  // target coordinates, clipped
  void fillTargetRect(TRect r, TColor c);                // target coordinates, clipped
  void frameTargetRect(const TRect& r, TColor c);        // one-pixel outline, as fillTargetRect
  void plot(int x, int y, TColor c);                      // canvas coordinates

 private:
  TBitmap* target_;
  TPoint origin_{};
  TRect clip_{};  // meaningful only with hasClip_
  bool hasClip_ = false;
  TPoint penPos_{};
};

// The code page the library's 8-bit texts are in: 1251 (Cyrillic) unless changed; 65001
// takes the texts as UTF-8.
void SetCodePage(int codepage);
int CodePage();

}  // namespace vcl
