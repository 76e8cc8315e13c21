/*
 * Draws a push button with a picture and a caption, and turns mouse and key input into Click. A
 * left press sets down_, moves keep over_ up to date, and a release inside the button clicks;
 * Space and Enter click at once. Paint takes the pressed look from Down() and shows a greyed copy
 * of the picture while the button is disabled. The button creates Glyph and deletes it in its
 * destructor.
 */
#include "vcl/bit_btn.h"

#include <kit/vkeys.h>

#include <algorithm>

#include "vcl/panel.h"

namespace vcl {
namespace {

// A dotted frame, as Windows marks the focused control.
void focusFrame(TCanvas& canvas, const TRect& r) {
  // Setting every second pixel gives the dots; right and bottom are exclusive, so the far edges
  // lie one pixel inside them.
  for (int x = r.Left; x < r.Right; x += 2) {
    canvas.SetPixel(x, r.Top, clBlack);
    canvas.SetPixel(x, r.Bottom - 1, clBlack);
  }
  for (int y = r.Top; y < r.Bottom; y += 2) {
    canvas.SetPixel(r.Left, y, clBlack);
    canvas.SetPixel(r.Right - 1, y, clBlack);
  }
}

}  // namespace

TBitmap GreyedCopy(const TBitmap& source) {
  TBitmap out(source);
  const uint32_t face = ToPixel(clBtnFace);
  // The transparent colour is compared without its alpha byte, and matching pixels are left
  // untouched so that they still match when the copy is drawn.
  const uint32_t key = ToPixel(source.TransparentColor) & 0xFFFFFF;
  for (uint32_t& p : out.Pixels()) {
    if (source.Transparent && (p & 0xFFFFFF) == key) continue;
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 255 * 299 /
    // 1000 = 76; with a face whose green is 192 the grey below becomes (76 * 45 + 192 * 55) / 100
    // = 139.
    const int luma = (r * 299 + g * 587 + b * 114) / 1000;
    // Flattened toward the button face so the picture reads as switched off.
    const int grey = ((luma * 45) + (((face >> 8) & 0xFF) * 55)) / 100;
    uint32_t g8 = static_cast<uint32_t>(std::clamp(grey, 0, 255));
    // A grey equal to the transparent colour would vanish when drawn, so its lowest bit is
    // flipped: with a key of 0x808080, 0x80 becomes 0x81.
    if (source.Transparent && ((g8 << 16) | (g8 << 8) | g8) == key) g8 ^= 1;
    p = (p & 0xFF000000u) | (g8 << 16) | (g8 << 8) | g8;
  }
  return out;
}

TBitBtn::TBitBtn(TWinControl* AParent) : TWinControl(AParent), Glyph(new TBitmap) {}

TBitBtn::~TBitBtn() { delete Glyph; }

void TBitBtn::Paint(TCanvas& canvas) {
  if (!Enabled) down_ = false;  // a press cut short by disabling ends here
  const bool pressed = Down();
  TRect r = ClientRect();
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color;
  canvas.FillRect(r);
  if (pressed) {
    canvas.Brush.Color = cl3DDkShadow;
    canvas.FrameRect(r);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    DrawBevel(canvas, r, bvLowered, 1);
  } else {
    // Windows' raised button: white and face outside, dark grey and grey inside.
    canvas.Brush.Color = clBtnHighlight;
    // The light lines stop one pixel short, leaving the top right and bottom left corners to the
    // dark lines drawn next.
    canvas.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
    canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1});
    canvas.Brush.Color = cl3DDkShadow;
    canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    canvas.Brush.Color = clBtnShadow;
    canvas.FillRect({r.Left + 1, r.Bottom - 2, r.Right - 1, r.Bottom - 1});
    canvas.FillRect({r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom - 1});
  }
  const int shift = pressed ? 1 : 0;
  canvas.Font = Font;
  if (!Enabled) canvas.Font.Color = clGrayText;
  const int gw = Glyph->Width(), gh = Glyph->Height();
  const int tw = Caption.empty() ? 0 : canvas.TextWidth(Caption);
  const int th = Caption.empty() ? 0 : canvas.TextHeight(Caption);
  // Spacing counts only when there is both a picture and a caption, so either one alone is truly
  // centred.
  const int gap = (gw && tw) ? Spacing : 0;
  const bool vertical = Layout == blGlyphTop || Layout == blGlyphBottom;
  const int totalW = vertical ? std::max(gw, tw) : gw + gap + tw;
  const int totalH = vertical ? gh + gap + th : std::max(gh, th);
  // Picture and caption are centred as one block. In a button 100 wide, a 16 pixel picture, a gap
  // of 4 and a 40 pixel caption make 60, so x is 20 and the caption starts at 40; with
  // blGlyphRight the caption starts at 20 and the picture at 64.
  int x = (Width - totalW) / 2 + shift, y = (Height - totalH) / 2 + shift;
  int gx = x, gy = y + (totalH - gh) / 2, tx = x + gw + gap, ty = y + (totalH - th) / 2;
  if (Layout == blGlyphRight) {
    tx = x;
    gx = x + tw + gap;
  } else if (Layout == blGlyphTop) {
    gx = x + (totalW - gw) / 2;
    gy = y;
    tx = x + (totalW - tw) / 2;
    ty = y + gh + gap;
  } else if (Layout == blGlyphBottom) {
    tx = x + (totalW - tw) / 2;
    ty = y;
    gx = x + (totalW - gw) / 2;
    gy = y + th + gap;
  }
  if (gw && gh) {
    if (Enabled)
      canvas.Draw(gx, gy, *Glyph);
    else
      canvas.Draw(gx, gy, GreyedCopy(*Glyph));
  }
  if (tw) {
    canvas.Brush.Style = bsClear;
    canvas.TextOut(tx, ty, Caption);
  }
  if (Focused() && Enabled) focusFrame(canvas, {4, 4, Width - 4, Height - 4});
}

void TBitBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    down_ = true;
    over_ = ClientRect().Contains(x, y);
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TBitBtn::MouseMove(TShiftState shift, int x, int y) {
  over_ = ClientRect().Contains(x, y);
  TWinControl::MouseMove(shift, x, y);
}

void TBitBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Decided before down_ is cleared. Click comes last, so the button is already released when the
  // click's handler runs.
  const bool click = button == mbLeft && down_ && ClientRect().Contains(x, y);
  if (button == mbLeft) down_ = false;
  TWinControl::MouseUp(button, shift, x, y);
  if (click) Click();
}

void TBitBtn::KeyDown(uint16_t& key, TShiftState) {
  if (key == kit::vk::Space || key == kit::vk::Return) {
    // Cleared before Click, so the key counts as used even if the click throws.
    key = 0;
    Click();
  }
}

}  // namespace vcl
