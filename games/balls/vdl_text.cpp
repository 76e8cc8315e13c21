/*
 * Loads a bitmap font and draws 8-bit text with it. LoadMetrics has to come before LoadGlyphs,
 * because the picture is cut into patterns by GlyphWidth and GlyphHeight, which are 0 until then.
 * DrawCentred measures with the same Advance table that DrawLeft moves the pen by, so the two
 * agree.
 */
#include "vdl_text.h"


#include <algorithm>
#include <string>

#include "powerd3d/power_graph.h"
#include "vcl/exception.h"

namespace balls {

TDLFont::TDLFont(pd3d::TPowerGraph* graph) : graph_(graph) {}

TDLFont::~TDLFont() = default;

void TDLFont::LoadMetrics(const std::filesystem::path& fileName) {
  if (!graph_ || !graph_->Initialized()) return;
  // The metrics; bytes after them are passed over, as they always were, up to a cap.
  const std::string file = vcl::ReadWholeFile(fileName, kMaxMetricsFileBytes);
  if (file.size() < kMetricsFileSize)
    throw vcl::EInOutError("\"" + fileName.string() + "\" is not a font metrics file: it holds " +
                           std::to_string(file.size()) + " of its 258 bytes");
  std::array<uint8_t, kMetricsFileSize> bytes{};
  std::copy_n(file.begin(), kMetricsFileSize, bytes.begin());
  if (bytes[0] == 0 || bytes[1] == 0)
    throw vcl::EInOutError("\"" + fileName.string() + "\" is not a font metrics file: its glyphs are " +
                           std::to_string(bytes[0]) + " x " + std::to_string(bytes[1]) + " pixels");
  // The fields change only after both checks have passed, so a refused file leaves the earlier
  // metrics in place.
  GlyphWidth = bytes[0];
  GlyphHeight = bytes[1];
  std::copy(bytes.begin() + 2, bytes.end(), Advance.begin());
}

void TDLFont::LoadGlyphs(const std::filesystem::path& fileName) {
  if (!graph_ || !graph_->Initialized()) return;
  auto glyphs = std::make_unique<pd3d::TAGFImage>(graph_);
  glyphs->LoadFromFile(fileName, pd3d::pfA8R8G8B8, GlyphWidth, GlyphHeight, 256, 256);
  // The new picture replaces the old one only once it has loaded; an exception above keeps the old
  // one.
  glyphs_ = std::move(glyphs);
}

int TDLFont::TextWidth(std::string_view text) const {
  int width = 0;
  // As unsigned char, codes from 128 up index the table's upper half and not a negative place.
  for (unsigned char c : text) width += Advance[c];
  return width;
}

void TDLFont::DrawLeft(std::string_view text, int x, uint32_t colour, int y) {
  if (text.empty() || !graph_ || !glyphs_) return;
  int pen = x;
  for (unsigned char c : text) {
    // A glyph the picture lacks is skipped; the pen still moves on.
    graph_->RenderEffectCol(*glyphs_, pen, y, colour, c, pd3d::fxBlendColor);
    pen += Advance[c];
  }
}

void TDLFont::DrawCentred(std::string_view text, int x, uint32_t colour, int y) {
  DrawLeft(text, x - TextWidth(text) / 2, colour, y);
}

}  // namespace balls
