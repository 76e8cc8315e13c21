// The font: a sheet of the Windows-1251 characters and its table for the engine (ofi 1).
#include <assets/bitmap_font.h>
#include <assets/generator.h>
#include <assets/image_file.h>

#include <kit/fonts.h>

#include <fstream>
#include <stdexcept>

ASSET_GENERATOR(font) {
  using namespace assets;
  const std::string ttf = kit::findFontFile("DejaVu Sans", 700);
  if (ttf.empty()) throw std::runtime_error("no font file for the game's font");
  FontSheetOptions options;
  options.pixelSize = 17;
  options.codePage = 1251;
  options.shadow = 1;
  const FontSheet sheet = renderFontSheet(ttf, options);
  writeBmp(outDir / "picture" / "fontt.bmp", sheet.image, BmpBits::Rgba32);
  std::ofstream table(outDir / "picture" / "fontt.ofi", std::ios::binary);
  table << "ofi 1\nheight " << sheet.lineHeight << "\n# code x y w h offset advance\n";
  for (int c = 32; c < 256; ++c) {
    const GlyphMetrics& g = sheet.glyphs[c];
    if (!g.present) continue;
    // The whole cell, so the shadow and the padding come along; the pen is at the cell's left.
    table << c << ' ' << sheet.cellX(c) << ' ' << sheet.cellY(c) << ' ' << sheet.cellWidth << ' '
          << sheet.cellHeight << ' ' << -options.padding << ' ' << g.advance << '\n';
  }
}
