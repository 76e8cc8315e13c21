#pragma once
// Font, pen and brush of a canvas or a control.

#include <string>

#include "vcl/color.h"

namespace vcl {

using TFontStyles = unsigned;
inline constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

struct TFont {
  std::string Name = "MS Sans Serif";
  // Size is in points (96 dots per inch: 12 pt is 16 px; a negative Size is pixels). Height,
  // when not 0, is the character height in pixels and wins over Size (its sign is ignored).
  int Size = 8;
  int Height = 0;
  TColor Color = clWindowText;
  TFontStyles Style = 0;

  int PixelHeight() const;
  bool Bold() const { return (Style & fsBold) != 0; }
  friend bool operator==(const TFont&, const TFont&) = default;
};

enum TPenStyle { psSolid, psClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

}  // namespace vcl
