/*
 * Packs colour channels into a TColor, takes them apart again, and converts between that order and
 * the bitmap pixel order. Red and blue trade places between the two, so ToPixel and FromPixel
 * rebuild the value channel by channel. Both forms are plain uint32_t, so the compiler accepts one
 * in place of the other; a mix-up stays invisible on greys and shows only where red and blue
 * differ.
 */
#pragma once
// Colours as the form library spells them: 0x00BBGGRR (red in the low byte), and the
// pixels of bitmaps: 0xAARRGGBB.

#include <cstdint>

namespace vcl {

using TColor = uint32_t;

constexpr TColor RGB(int r, int g, int b) {
  // Channels wrap instead of clamping: 256 becomes 0 and -1 becomes 255.
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
// Half intensity; full green is clLime.
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clOlive = RGB(128, 128, 0);
inline constexpr TColor clNavy = RGB(0, 0, 128);
inline constexpr TColor clPurple = RGB(128, 0, 128);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clLime = RGB(0, 255, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clFuchsia = RGB(255, 0, 255);
inline constexpr TColor clAqua = RGB(0, 255, 255);
inline constexpr TColor clWhite = RGB(255, 255, 255);
// The classic 3-D control colours.
inline constexpr TColor clBtnFace = RGB(212, 208, 200);
inline constexpr TColor clBtnShadow = RGB(128, 128, 128);
inline constexpr TColor clBtnHighlight = RGB(255, 255, 255);
inline constexpr TColor cl3DDkShadow = RGB(64, 64, 64);
inline constexpr TColor clWindowText = clBlack;
inline constexpr TColor clGrayText = RGB(128, 128, 128);

// A bitmap pixel (opaque unless alpha is given) and back.
constexpr uint32_t ToPixel(TColor c, uint8_t alpha = 255) {
  // Alpha is widened to unsigned first, since 255 << 24 would not fit a signed int. clRed,
  // 0x000000FF, becomes 0xFFFF0000.
  return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(GetRValue(c)) << 16) |
         (static_cast<uint32_t>(GetGValue(c)) << 8) | static_cast<uint32_t>(GetBValue(c));
}
// Alpha is dropped, so a round trip through TColor returns an opaque pixel unless alpha is passed
// again.
constexpr TColor FromPixel(uint32_t argb) {
  return RGB(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
             static_cast<int>(argb & 0xFF));
}

}  // namespace vcl
