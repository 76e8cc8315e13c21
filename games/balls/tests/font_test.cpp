// The bitmap font: its metrics file, its glyph sheet and where the pen goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <kit/screenshot.h>

#include <filesystem>
#include <fstream>

#include "powerd3d/power_graph.h"
#include "vcl/exception.h"
#include "vcl/form.h"
#include "vdl_text.h"

namespace balls {
namespace {

class Font : public ::testing::Test {
 protected:
  // The process id keeps test runs going on at the same time out of each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("balls_font_" + std::to_string(getpid()));
  vcl::TForm form;
  pd3d::TPowerGraph* graph = new pd3d::TPowerGraph(&form);

  void SetUp() override {
    std::filesystem::create_directories(dir);
    graph->Width = 64;
    graph->Height = 16;
    ASSERT_TRUE(graph->Initialize());
    // A sheet of 16 x 16 cells; the glyph of code c is a 1 x 1 dot at the cell's corner.
    kit::Image sheet(256, 256, 0);
    // The code's low four bits choose the column and the high four the row: 'W' is 87, so its dot
    // is at (112, 80).
    for (int c = 0; c < 256; ++c) sheet.at((c % 16) * 16, (c / 16) * 16) = 0xFFFFFFFF;
    ASSERT_TRUE(kit::savePng(dir / "font.png", sheet));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path Metrics(std::string bytes) {
    std::ofstream(dir / "font.rls", std::ios::binary) << bytes;
    return dir / "font.rls";
  }
  // Builds a metrics file of 258 bytes: glyph width, glyph height, then one advance for each of
  // the 256 codes.
  static std::string Advances(uint8_t w, uint8_t h, uint8_t advance) {
    std::string b(258, static_cast<char>(advance));
    b[0] = static_cast<char>(w);
    b[1] = static_cast<char>(h);
    return b;
  }
};

TEST_F(Font, RefusesMetricsFilesThatAreShortOrHaveNoGlyphSize) {
  TDLFont font(graph);
  EXPECT_THROW(font.LoadMetrics(dir / "missing.rls"), vcl::EInOutError);
  // One byte short: the advance of code 255 is missing.
  EXPECT_THROW(font.LoadMetrics(Metrics(Advances(16, 16, 5).substr(0, 257))), vcl::EInOutError);
  EXPECT_THROW(font.LoadMetrics(Metrics(Advances(0, 16, 5))), vcl::EInOutError);
  EXPECT_THROW(font.LoadMetrics(Metrics(Advances(16, 0, 5))), vcl::EInOutError);
  EXPECT_EQ(font.GlyphWidth, 0) << "nothing taken from a bad file";
  font.LoadMetrics(Metrics(Advances(16, 16, 5)));
  EXPECT_EQ(font.GlyphWidth, 16);
  // The last entry shows that the table was read to its end.
  EXPECT_EQ(font.Advance[255], 5);
}

TEST_F(Font, DrawsEachGlyphAtThePenAndCentresOnTheTextsWidth) {
  TDLFont font(graph);
  std::string metrics = Advances(16, 16, 3);
  // The advances start at byte 2, so this widens 'W' alone and makes "WaW" 9 + 3 + 9 = 21 wide.
  metrics[2 + 'W'] = 9;
  font.LoadMetrics(Metrics(metrics));
  font.LoadGlyphs(dir / "font.png");
  EXPECT_EQ(font.TextWidth("WaW"), 21);
  graph->BeginScene();
  font.DrawLeft("aWa", 2, 0xFFFFFFFF, 1);
  font.DrawCentred("WaW", 40, 0xFFFF0000, 9);  // starts at 40 - 21 div 2 = 30
  font.DrawLeft("", 0, 0xFFFFFFFF, 0);
  graph->EndScene();
  graph->Present();
  const vcl::TBitmap& f = graph->Front();
  // The pen starts at 2 and moves by 3 for 'a' and 9 for 'W', which puts the dots at 2, 5 and 14.
  for (int x : {2, 5, 14}) EXPECT_EQ(f.PixelAt(x, 1), 0xFFFFFFFFu) << x;
  // Each glyph is a single dot, so the pixel beside it keeps the black background.
  EXPECT_EQ(f.PixelAt(3, 1), 0xFF000000u);
  for (int x : {30, 39, 42}) EXPECT_EQ(f.PixelAt(x, 9), 0xFFFF0000u) << x;
}

TEST_F(Font, ReadsNothingWhileTheDeviceIsDown) {
  vcl::TForm other;
  // Initialize is not called on this graph. The missing metrics file, which throws on a working
  // device, must therefore pass without an exception and leave the font empty.
  pd3d::TPowerGraph* down = new pd3d::TPowerGraph(&other);
  TDLFont font(down);
  font.LoadMetrics(dir / "missing.rls");
  font.LoadGlyphs(dir / "missing.bmp");
  font.DrawLeft("text", 0, 0xFFFFFFFF, 0);
  EXPECT_EQ(font.GlyphWidth, 0);
}

}  // namespace
}  // namespace balls
