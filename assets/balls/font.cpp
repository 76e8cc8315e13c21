// The overlay's font: "font/font.bmp", a 256 x 256 sheet of 16 x 16 cells with real alpha
// (white glyphs with a soft shadow, the cell of character c at column c % 16, row c / 16),
// and "font/font.rls", the glyph size and the pen advance of each code (258 bytes). Rendered
// from DejaVu Sans (the Tahoma of fonts-wine is a hinted strike that does not scale) at the
// largest size whose line fits a cell's 16 rows; the few glyphs wider than 16 pixels (the
// per-mille sign, the ligatures) lose their right edge, their advance stays. The overlay in
// Russian draws code page 1251 with "font/font.ru.bmp" and "font/font.ru.rls".
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "assets/bitmap_font.h"
#include "assets/generator.h"
#include "assets/image_file.h"

namespace {

constexpr int kCell = 16;

std::filesystem::path FontFile() {
  const std::filesystem::path face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(face)) throw std::runtime_error("no " + face.string() + " (install fonts-dejavu-core)");
  return face;
}

assets::FontSheet Sheet(int codePage) {
  for (int size = 16; size >= 8; --size) {
    assets::FontSheet sheet =
        assets::renderFontSheet(FontFile(), {.pixelSize = size, .codePage = codePage, .shadow = 1, .padding = 0});
    if (sheet.cellHeight <= kCell) return sheet;
  }
  throw std::runtime_error("the font does not fit cells of 16 x 16");
}

void WriteFont(const std::filesystem::path& outDir, const std::string& stem, int codePage) {
  const assets::FontSheet sheet = Sheet(codePage);
  assets::Image glyphs(16 * kCell, 16 * kCell);
  for (int c = 0; c < 256; ++c)
    assets::composite(glyphs, sheet.image.crop(sheet.cellX(c), sheet.cellY(c), std::min(kCell, sheet.cellWidth), sheet.cellHeight),
                      (c % 16) * kCell, (c / 16) * kCell, assets::Blend::Replace);
  std::filesystem::create_directories(outDir / "font");
  assets::writeBmp(outDir / ("font/" + stem + ".bmp"), glyphs, assets::BmpBits::Rgba32);
  std::ofstream rls(outDir / ("font/" + stem + ".rls"), std::ios::binary);
  rls.put(static_cast<char>(kCell));
  rls.put(static_cast<char>(kCell));
  for (int c = 0; c < 256; ++c) rls.put(static_cast<char>(std::clamp(sheet.glyphs[c].advance, 0, 255)));
  if (!rls) throw std::runtime_error("cannot write font/" + stem + ".rls");
}

}  // namespace

ASSET_GENERATOR(font) {
  WriteFont(outDir, "font", 1252);
  WriteFont(outDir, "font.ru", 1251);
}
