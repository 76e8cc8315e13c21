// The widget skin "Data/GUI/Gui.tga" (every part at the rectangle the widgets cut it from),
// the 7 x 10 bitmap font "Thefont.tga" (frame = code - 31 for the Windows Cyrillic codes
// 32..255) and the button click.
#include <algorithm>
#include <string>

#include "assets/effects.h"
#include "assets/generator.h"
#include "assets/image_file.h"
#include "assets/sound_file.h"
#include "assets/bitmap_font.h"
#include "kit/fonts.h"
#include "svg_parts.h"

using assets::Color;
using assets::Image;
using defense_assets::svgPicture;

namespace {

const std::string kGlass = "<linearGradient id='glass' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
                           "stop-color='#182635'/><stop offset='1' stop-color='#0c141d'/></linearGradient>";

// A skin part drawn at its place in the sheet.
void place(Image& skin, int x, int y, int w, int h, const std::string& body, const std::string& defs = {}) {
  assets::composite(skin, svgPicture(w, h, body, defs), x, y, assets::Blend::Replace);
}

// Buttons 32 x 24 at y = 24k: the caps are rounded, the middle column (16) repeats.
void buttons(Image& skin) {
  const char* tops[3] = {"#4d6a86", "#6c98c0", "#1c2a38"};
  const char* bottoms[3] = {"#1f2e3d", "#2b4763", "#3d5873"};
  const char* rims[3] = {"#86b3d6", "#bff4ff", "#6ff3ff"};
  for (int k = 0; k < 3; ++k) {
    const std::string defs = std::string("<linearGradient id='b' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
                                         "stop-color='") + tops[k] + "'/><stop offset='1' stop-color='" + bottoms[k] +
                             "'/></linearGradient>";
    place(skin, 0, 24 * k, 32, 24,
          std::string("<rect x='0.75' y='0.75' width='30.5' height='22.5' rx='6' fill='url(#b)' stroke='") + rims[k] +
              "' stroke-width='1.5'/><path d='M4 3.5 H28' stroke='#ffffff' stroke-opacity='0.18'/>",
          defs);
  }
}

// The window: 48 x 48 with a title band; row 24 and column 24 are the parts that stretch.
void window(Image& skin) {
  const std::string defs = kGlass + "<linearGradient id='title' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
                                    "stop-color='#2f5470'/><stop offset='1' stop-color='#16293a'/></linearGradient>";
  place(skin, 64, 0, 48, 48,
        "<rect x='1' y='1' width='46' height='46' rx='5' fill='url(#glass)' fill-opacity='0.93' stroke='#6ff3ff' "
        "stroke-opacity='0.75' stroke-width='1.6'/><path d='M2 6 Q2 2 6 2 H42 Q46 2 46 6 V17 H2 Z' "
        "fill='url(#title)'/><path d='M2 17.5 H46' stroke='#6ff3ff' stroke-opacity='0.6'/>",
        defs);
}

// The frame: 32 x 32 with a thin rim; row and column 16 stretch.
void frame(Image& skin) {
  place(skin, 112, 0, 32, 32,
        "<rect x='0.75' y='0.75' width='30.5' height='30.5' rx='4' fill='#0c141d' fill-opacity='0.9' stroke='#86b3d6' "
        "stroke-width='1.4'/>");
}

void editBox(Image& skin) {
  // Caps of 3 columns; column 67 (the right cap's first) repeats along the box.
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool rim = y == 0 || y == 16 || x == 0 || x == 5;
      skin.at(64 + x, 48 + y) = rim ? Color::hex(0x6f9fc0) : Color{6, 14, 22, 235};
    }
  // The caret: a bright bar in the middle column.
  for (int y = 2; y < 15; ++y) skin.at(110, 48 + y) = Color::hex(0xbff4ff);
  // The selection highlight, 5 x 13.
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 5; ++x) skin.at(168 + x, 34 + y) = Color{80, 190, 255, 120};
}

void progressBar(Image& skin) {
  for (int y = 0; y < 17; ++y) {
    const bool edge = y == 0 || y == 16;
    const float t = y / 16.0f;
    for (int x = 0; x < 8; ++x) {
      Color c;
      if (x == 0 || x == 7 || edge) c = Color::hex(0x6f9fc0);
      else if (x == 3) c = assets::mix(Color::hex(0x8dff9a), Color::hex(0x1e8f3a), t);  // done
      else if (x == 4) c = Color{10, 18, 26, 230};                                       // left to do
      else c = Color{10, 18, 26, 230};
      skin.at(x, 72 + y) = c;
    }
  }
}

// Tabs hang under a window: look 0 plain, 1 hovered, 2 chosen; 32 x 24 at x = 72 + 32k.
void tabs(Image& skin) {
  const char* fills[3] = {"#152230", "#24405a", "#2f5470"};
  const char* rims[3] = {"#5d7f99", "#bff4ff", "#6ff3ff"};
  for (int k = 0; k < 3; ++k)
    place(skin, 72 + 32 * k, 65, 32, 24,
          std::string("<path d='M0.75 0 V18 Q0.75 23.25 6 23.25 H26 Q31.25 23.25 31.25 18 V0' fill='") + fills[k] +
              "' stroke='" + rims[k] + "' stroke-width='1.5'/>");
}

void popupRow(Image& skin) {
  place(skin, 112, 32, 32, 16,
        "<rect x='0.5' y='0.5' width='31' height='15' rx='4' fill='#3a7fb0' fill-opacity='0.75' stroke='#bff4ff' "
        "stroke-opacity='0.6'/>");
}

// The two small buttons over a focused edit box: layout (RU, EN), actions, and the hovered look.
void smallButtons(Image& skin) {
  auto badge = [&](int x, const std::string& fill, const std::string& inner) {
    place(skin, x, 72, 16, 10,
          "<rect x='0.5' y='0.5' width='15' height='9' rx='2' fill='" + fill + "' stroke='#86b3d6'/>" + inner);
  };
  const std::string letters = "font-family='DejaVu Sans' font-weight='bold' font-size='7' fill='#e8f6ff' "
                              "text-anchor='middle'";
  badge(8, "#8a2a22", "<text x='8' y='7.6' " + letters + ">RU</text>");
  badge(24, "#1f4f8a", "<text x='8' y='7.6' " + letters + ">EN</text>");
  badge(40, "#1c2a38", "<path d='M4 3 H12 M4 5 H12 M4 7 H12' stroke='#e8f6ff' stroke-width='1'/>");
  badge(56, "#6ff3ff", "<rect x='2' y='2' width='12' height='6' rx='1' fill='#ffffff' fill-opacity='0.35'/>");
}

Image skin() {
  Image img(256, 128);
  buttons(img);
  window(img);
  frame(img);
  editBox(img);
  progressBar(img);
  tabs(img);
  popupRow(img);
  smallButtons(img);
  return img;
}

// Glyphs of codes 32..255 in 7 x 10 cells, 32 to a row: white with a dark shadow, the
// baseline two rows above the bottom.
Image font() {
  constexpr int kW = 7, kH = 10, kColumns = 32, kBaseline = 8;
  const std::string file = kit::findFontFile("DejaVu Sans Mono", 400, false, U"Жж");
  const assets::FontSheet sheet = assets::renderFontSheet(file, {.pixelSize = 9, .codePage = 1251, .padding = 1});
  Image out(kW * kColumns, kH * 7);
  for (int code = 32; code < 256; ++code) {
    const assets::GlyphMetrics& g = sheet.glyphs[code];
    if (!g.present || g.width == 0) continue;
    const int frame = code - 32;
    const int cellX = (frame % kColumns) * kW, cellY = (frame / kColumns) * kH;
    const int baselineInSheet = 1 + sheet.ascent;
    const int tx = cellX + std::max(0, (kW - 1 - g.width) / 2);
    const int ty = cellY + kBaseline - (baselineInSheet - g.top);
    for (int pass = 0; pass < 2; ++pass)
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          const Color c = sheet.image.at(sheet.cellX(code) + g.left + x, sheet.cellY(code) + g.top + y);
          if (c.a == 0) continue;
          const int ox = tx + x + (pass == 0), oy = ty + y + (pass == 0);
          if (ox < cellX || oy < cellY || ox >= cellX + kW || oy >= cellY + kH) continue;
          out.plot(ox, oy, pass == 0 ? Color{0, 0, 0, c.a} : Color{255, 255, 255, c.a});
        }
  }
  return out;
}

}  // namespace

ASSET_GENERATOR(gui) {
  const auto dir = outDir / "Data/GUI";
  assets::writeTga(dir / "Gui.tga", skin());
  assets::writeTga(dir / "Thefont.tga", font());
  assets::Sound click = assets::effects::click(0xc1c);
  assets::normalize(click, 0.7f);
  assets::writeWav(dir / "buttonclick.wav", click);
}
