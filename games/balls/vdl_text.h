// The bitmap font of the ball game: a metrics file (".rls": glyph width, glyph height, then
// the pen advance of each of the 256 character codes; 258 bytes) and a 256 x 256 picture with
// alpha cut into glyph-sized patterns, pattern number = character code.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace pd3d {
class TPowerGraph;
class TAGFImage;
}  // namespace pd3d

namespace balls {

inline constexpr int kMetricsFileSize = 258;
// A metrics file larger than this is refused unread.
inline constexpr std::uintmax_t kMaxMetricsFileBytes = 4096;

class TDLFont {
 public:
  explicit TDLFont(pd3d::TPowerGraph* graph);  // not owned
  ~TDLFont();

  // Both do nothing while the drawing device is not initialised. LoadMetrics raises
  // vcl::EInOutError for a missing file, one shorter than 258 bytes, or a glyph size of 0;
  // LoadGlyphs raises what the texture load raises.
  void LoadMetrics(const std::filesystem::path& fileName);
  void LoadGlyphs(const std::filesystem::path& fileName);

  // 8-bit text; the pen starts at x (DrawLeft) or so that the text is centred on x.
  void DrawLeft(std::string_view text, int x, uint32_t colour, int y);
  void DrawCentred(std::string_view text, int x, uint32_t colour, int y);
  int TextWidth(std::string_view text) const;

  uint8_t GlyphWidth = 0, GlyphHeight = 0;
  std::array<uint8_t, 256> Advance{};

 private:
  pd3d::TPowerGraph* graph_;
  std::unique_ptr<pd3d::TAGFImage> glyphs_;
};

}  // namespace balls
