// Skin states, the colouring of the skin picture and the arrow icons.
#include "ui/skin.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/export_helpers.h"
#include "ui/ui_state.h"

namespace vsk {

namespace {

struct Size {
  int32_t width = 0, height = 0;
};

// Starts from zeros, so a query that writes nothing gives an empty size and the loops over it do
// not run.
Size sizeOf(vskHandle buffer) {
  int32_t s[2] = {0, 0};
  vskGetBufferSize(buffer, s);
  return {s[0], s[1]};
}

// An inclusive destination rectangle, wide enough for any sum of 32-bit positions.
struct DestRect {
  int64_t left, top, right, bottom;
};

// Copies the picture's pixels with non-zero alpha over the inclusive destination rectangle,
// repeating a tile of the picture. Only the rows and columns inside both buffers are visited.
void TileCopy(vskHandle target, vskHandle picture, DestRect dest, int32_t sx, int32_t sy,
              int32_t tileWidth, int32_t tileHeight) {
  // The tile sizes are divisors below, and Draw passes a height of 0 when a state's inner
  // rectangle has equal top and bottom.
  if (tileWidth <= 0 || tileHeight <= 0)
    return;
  Size ts = sizeOf(target), ps = sizeOf(picture);
  for (int64_t y = std::max<int64_t>(dest.top, 0); y <= std::min<int64_t>(dest.bottom, ts.height - 1); ++y) {
    // The tile is counted from the unclipped edge, so a control partly off the buffer keeps its
    // pattern: with top -3 and a tile of 8, row 0 shows tile row 3.
    int64_t srcY = sy + (y - dest.top) % tileHeight;
    if (srcY < 0 || srcY >= ps.height)
      continue;
    tRGBA* out = vskGetScanline(target, int32_t(y));
    const tRGBA* in = vskGetScanline(picture, int32_t(srcY));
    if (!out || !in)
      continue;
    for (int64_t x = std::max<int64_t>(dest.left, 0); x <= std::min<int64_t>(dest.right, ts.width - 1); ++x) {
      int64_t srcX = sx + (x - dest.left) % tileWidth;
      if (srcX < 0 || srcX >= ps.width)
        continue;
      // Transparent picture pixels leave the target as it was, which lets the background show at
      // the corners of a skin.
      if (in[srcX].a != 0)
        out[x] = in[srcX];
    }
  }
}

void drawCorner(vskHandle target, vskHandle picture, TSkinRect r, int64_t x, int64_t y) {
  vskDrawBufferRect(target, picture, r.left, r.top, r.right, r.bottom, wrap32(x), wrap32(y));
}

TSkinRect movedTo(int32_t width, int32_t height, int32_t x, int32_t y) {
  return {x, y, x + width, y + height};
}

} // namespace

// The border widths are the gaps between the outer and inner rectangles. For {0, 0, 6, 6} and {2,
// 2, 4, 4} each is 2, the middle measures 2 by 2, and the top right corner becomes {4, 0, 6, 2}.
TUISkinState::TUISkinState(vskHandle buffer, TSkinRect out, TSkinRect in, uint16_t flags)
    : FLeftWidth(std::abs(out.left - in.left)), FRightWidth(std::abs(out.right - in.right)),
      FTopHeight(std::abs(out.top - in.top)), FBottomHeight(std::abs(out.bottom - in.bottom)),
      FScaleWidth(std::abs(in.left - in.right)), FScaleHeight(std::abs(in.top - in.bottom)),
      FOutRect(out), FInRect(in), FFlags(flags), FBuffer(buffer) {
  FTopLeftRect = movedTo(FLeftWidth, FTopHeight, out.left, out.top);
  FTopRightRect = movedTo(FRightWidth, FTopHeight, in.right, out.top);
  FBottomLeftRect = movedTo(FLeftWidth, FBottomHeight, out.left, in.bottom);
  FBottomRightRect = movedTo(FRightWidth, FBottomHeight, in.right, in.bottom);
}

// Draws the four corners at their own size, then tiles the edges and the middle. r and b lie one
// past the last pixel: with borders of 2, a 100 x 30 area at the origin has its right edge in
// columns 97 to 99 and its bottom edge in rows 27 to 29.
void TUISkinState::Draw(vskHandle buff, int64_t l, int64_t t, int64_t r, int64_t b) const {
  const int32_t LW = FLeftWidth, RW = FRightWidth, TH = FTopHeight, BH = FBottomHeight;
  const int32_t SW = FScaleWidth, SH = FScaleHeight;
  const TSkinRect out = FOutRect, in = FInRect;
  const vskHandle pic = FBuffer;

  drawCorner(buff, pic, FTopLeftRect, l, t);
  drawCorner(buff, pic, FTopRightRect, r - RW - 1, t);
  drawCorner(buff, pic, FBottomLeftRect, l, b - BH - 1);
  drawCorner(buff, pic, FBottomRightRect, r - RW - 1, b - BH - 1);

  TileCopy(buff, pic, {l, t, l + 2, t + 2}, out.left, out.top, 8, 8);
  TileCopy(buff, pic, {r - 3, t, r - 1, t + 2}, out.right - 2, out.top, 8, 8);
  TileCopy(buff, pic, {l, b - 4, l + 4, b - 1}, out.left, out.bottom - 3, 8, 8);
  TileCopy(buff, pic, {r - 3, b - 4, r - 1, b - 1}, out.right - 2, out.bottom - 3, 8, 8);
  // The inner rectangle includes its last column, hence the + 1: an inner left of 2 and right of 4
  // give a tile of 3 columns, repeated along the top edge.
  TileCopy(buff, pic, {l + LW, t, r - RW - 1, t + TH}, in.left, out.top, SW + 1, TH + 1);
  TileCopy(buff, pic, {l + LW, b - BH - 1, r - RW - 1, b - 1}, in.left, in.bottom, SW + 1, BH + 1);
  TileCopy(buff, pic, {l, t + TH + 1, l + LW, b - BH - 2}, out.left, in.top, LW + 1, SH);
  TileCopy(buff, pic, {r - RW - 1, t + TH + 1, r - 1, b - BH - 2}, in.right, in.top, RW + 1, SH);
  TileCopy(buff, pic, {l + LW, t + TH + 1, r - RW - 2, b - BH - 2}, in.left, in.top, SW + 1, SH);
}

void TUISkin::AddState(int32_t, TSkinRect outRect, TSkinRect inRect, uint16_t flags) {
  // A state is given the picture's handle, so recolouring that picture in place changes the look
  // of existing states without building them again.
  FStates.push_back(std::make_unique<TUISkinState>(FBuffer, outRect, inRect, flags));
}

// Cuts fractions and clamps to a byte, leaving alpha alone: 222 * 1.2 = 266.4 gives 255, and 226 *
// 0.9 = 203.4 gives 203.
tRGBA ScaleColor(tRGBA colour, double factor) {
  auto scale = [factor](uint8_t byte) -> uint8_t {
    // An extended-precision product of a byte and a double is exact.
    long double product = static_cast<long double>(byte) * static_cast<long double>(factor);
    long double truncated = std::trunc(product);
    if (truncated < 0)
      return 0;
    if (truncated > 255)
      return 255;
    return uint8_t(truncated);
  };
  tRGBA result = colour;
  result.b = scale(colour.b);
  result.g = scale(colour.g);
  result.r = scale(colour.r);
  return result;
}

SystemColours systemColours() {
  // A light scheme: a cool light-grey face, white boxes, dark text and a blue highlight.
  auto c = [](uint8_t r, uint8_t g, uint8_t b) { return vskRGBA(b, g, r, 255); };
  // The lambda takes red first but vskRGBA takes blue first, so it swaps them. The values must
  // follow the field order of SystemColours.
  return {c(222, 226, 232), c(24, 28, 36),  c(255, 255, 255), c(16, 20, 28),
          c(106, 114, 128), c(128, 132, 140), c(46, 110, 204), c(255, 255, 255)};
}

namespace {

// Drops the alpha byte, so a pixel compares equal to a key colour whatever its alpha.
uint32_t packed(tRGBA c) { return c.rgba & 0xFFFFFF; }

// The colour a key colour of the skin picture stands for.
bool keyColour(uint32_t key, const SystemColours& s, tRGBA& out) {
  // Colours not listed, such as the two greys of the fourth button look, return false and stay as
  // drawn.
  switch (key) {
  case 0xFF0000: out = s.face; return true;
  case 0x800000: out = ScaleColor(s.face, 1.2); return true;
  case 0xFFFF00: out = ScaleColor(s.face, 1.15); return true;
  case 0x808000: out = ScaleColor(s.face, 1.3); return true;
  case 0x00FF00: out = ScaleColor(s.face, 0.9); return true;
  case 0x008000: out = ScaleColor(s.face, 0.7); return true;
  case 0x000000: out = s.shadow; return true;
  case 0x00FFFF: out = s.window; return true;
  case 0x008080: out = ScaleColor(s.window, 0.7); return true;
  default: return false;
  }
}

bool loadResource(vskHandle buffer, const char* name) {
  SDL_Surface* bitmap = loadLibraryBitmap(name);
  bool ok = bitmap && (vskLoadFromBitmap(buffer, bitmap) & 1);
  // The surface is released here whether or not the load worked; SDL accepts null.
  SDL_FreeSurface(bitmap);
  return ok;
}

void colourPicture(vskHandle picture, const SystemColours& scheme) {
  // The picture is loaded again for each scheme, because colouring overwrites the key colours and
  // a second pass over the result would no longer find them.
  loadResource(picture, "STDUI");
  vskSetColorAlpha(picture, 0xFF00FF, 0);
  Size s = sizeOf(picture);
  for (int32_t x = 0; x < s.width; ++x)
    for (int32_t y = 0; y < s.height; ++y) {
      tRGBA colour;
      if (keyColour(packed(vskGetPixelColor(picture, x, y)), scheme, colour))
        vskSetPixelColor(picture, x, y, colour);
    }
}

// Limits the scaled sheet of two by two icons to 2048 x 2048 pixels.
constexpr int32_t kMaxIconSize = 1024;

} // namespace

// The order matters: the picture must exist before vskUiSetColor fills it, and the skins are built
// on its handle.
void setUpSkins() {
  UiState& s = ui();
  s.icons = vskCreateList();
  markLibraryOwned(s.icons);
  // Replaces the list just made and stores the size, which vskUiSetColor needs when it rebuilds
  // the icons.
  vskUiSetIconSize(16);
  s.picture = vskCreateRowsBuffer(0, 0);
  markLibraryOwned(s.picture);
  SystemColours c = systemColours();
  vskUiSetColor(c.face, c.text, c.window, c.windowText, c.shadow, c.greyText, c.highlight,
                c.highlightText);
  s.buttonSkin = std::make_unique<TUISkin>(s.picture);
  // States are told apart by the order they are added in: normal, highlighted, pressed. The cells
  // are 7 pixels apart in the picture.
  s.buttonSkin->AddState(0, {0, 0, 6, 6}, {2, 2, 4, 4}, 0);
  s.buttonSkin->AddState(0, {7, 0, 13, 6}, {9, 2, 11, 4}, 0);
  s.buttonSkin->AddState(0, {14, 0, 20, 6}, {16, 2, 18, 4}, 0);
  s.boxSkin = std::make_unique<TUISkin>(s.picture);
  // The text box looks start at row 7, below the buttons: normal first, then focused.
  s.boxSkin->AddState(0, {0, 7, 6, 13}, {2, 9, 4, 11}, 0);
  s.boxSkin->AddState(0, {7, 7, 13, 13}, {9, 9, 11, 11}, 0);
  markLibraryOwned(s.buttonSkin->fHandle);
  markLibraryOwned(s.boxSkin->fHandle);
}

void tearDownSkins() {
  UiState& s = ui();
  // The skins go before the picture they draw from, and the handles are zeroed afterwards so that
  // nothing keeps a deleted one.
  s.buttonSkin.reset();
  s.boxSkin.reset();
  deleteLibraryOwned(s.picture);
  deleteLibraryOwned(s.icons);
  s.picture = s.icons = 0;
}

} // namespace vsk

using namespace vsk;

extern "C" {

VSK_API vskBool8 vskUiSetColor(tRGBA face, tRGBA text, tRGBA window, tRGBA windowText,
                               tRGBA shadow, tRGBA greyText, tRGBA highlight, tRGBA highlightText) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    UiState& s = ui();
    colourPicture(s.picture, {face, text, window, windowText, shadow, greyText, highlight, highlightText});
    UiColours& c = s.colours;
    c.text = text;
    c.windowText = windowText;
    c.highlightText = highlightText;
    c.highlight = highlight;
    // The highlight is made opaque whatever alpha the caller passed.
    c.highlight.a = 255;
    c.brightText = ScaleColor(text, 1.2);
    c.dimText = ScaleColor(text, 0.8);
    // Rebuilds the icons at their present size and returns that call's result.
    return vskUiSetIconSize(s.iconSize);
  });
}

VSK_API vskBool8 vskUiSetIconSize(int32_t size) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    // A size out of range keeps the present icons and returns 1, just as a change does.
    if (size < 1 || size > kMaxIconSize)
      return 1;
    UiState& s = ui();
    deleteLibraryOwned(s.icons);
    s.icons = vskCreateList();
    markLibraryOwned(s.icons);
    vskHandle arrows = vskCreateRowsBuffer(0, 0);
    loadResource(arrows, "ARROWS");
    vskSetColorAlpha(arrows, 0xFF00FF, 0);
    // The sheet holds two icons each way, so it is scaled to twice the icon size: 32 x 32 for 16.
    vskScaleBufer(arrows, 2 * size, 2 * size, 1);
    Size as = sizeOf(arrows);
    for (int32_t x = 0; x < as.width; ++x)
      for (int32_t y = 0; y < as.height; ++y) {
        // This test must come before the colour is cleared. Afterwards each pixel is black, and
        // the whole square would turn opaque instead of just the arrow.
        if (packed(vskGetPixelColor(arrows, x, y)) == 0)
          vskSetPixelA(arrows, x, y, 255);
        vskSetPixelColor(arrows, x, y, vskRGBA(0, 0, 0, 0));
      }
    // The mask changes nothing here, as sizes above 1024 have already been turned away.
    vskListCropAndAdd(s.icons, arrows, size & 0xFFFF, size & 0xFFFF, 2);
    vskDeleteObject(arrows);
    s.iconSize = size;
    return 1;
  });
}

}
