// Font metrics files (".rls": glyph width, height, 256 advances) from anywhere: loaded or
// refused, then the glyph sheet cut to that size and texts drawn and measured with it.
#include <kit/image.h>
#include <kit/screenshot.h>

#include <cstdint>
#include <string>

#include "powerd3d/power_graph.h"
#include "scratch_dir.h"
#include "vcl/exception.h"
#include "vcl/form.h"
#include "vdl_text.h"

namespace {

pd3d::TPowerGraph* gGraph = nullptr;
std::filesystem::path gSheet;

}  // namespace

// libFuzzer calls this once before the first input, so every run shares one graph and one sheet;
// the form is static because the graph is given its address.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  static vcl::TForm form;
  gGraph = new pd3d::TPowerGraph(&form);
  gGraph->Width = 64;
  gGraph->Height = 32;
  if (!gGraph->Initialize()) std::abort();
  kit::Image sheet(256, 256, 0);
  // One white pixel at the top left of each 16 x 16 cell: code 65 lands at (16, 64).
  for (int c = 0; c < 256; ++c) sheet.at((c % 16) * 16, (c / 16) * 16) = 0xFFFFFFFF;
  gSheet = vsk::fuzz::scratchDir() / "font.png";
  if (!kit::savePng(gSheet, sheet)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = vsk::fuzz::scratchDir() / "font.rls";
  vsk::fuzz::writeFile(file, data, size);
  balls::TDLFont font(gGraph);
  try {
    font.LoadMetrics(file);
  } catch (const vcl::EInOutError&) {
    // A refused file must leave the width at zero.
    VSK_FUZZ_CHECK(font.GlyphWidth == 0);
    return 0;
  }
  // The size check also keeps the subtraction below from wrapping around.
  VSK_FUZZ_CHECK(size >= balls::kMetricsFileSize && font.GlyphWidth > 0 && font.GlyphHeight > 0);
  // A refused sheet does not end the run: measuring and drawing must also cope after a failed
  // load.
  try {
    font.LoadGlyphs(gSheet);
  } catch (const vcl::Exception&) {
  }
  // The bytes after the metrics, at most 200, become the text.
  const std::string text(reinterpret_cast<const char*>(data) + balls::kMetricsFileSize,
                         std::min<size_t>(size - balls::kMetricsFileSize, 200));
  VSK_FUZZ_CHECK(font.TextWidth(text) >= 0);
  font.DrawLeft(text, -10, 0xFFFFFFFF, 4);
  font.DrawCentred(text, 32, 0xFF00FF00, 12);
  return 0;
}
