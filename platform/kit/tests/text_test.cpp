/*
 * Opens fonts by family name or file path, measures and renders short UTF-8 strings, and judges
 * the results by size and by ink. Glyph shapes depend on the installed face, so most checks use
 * thresholds or compare two results with each other. A failed open is an ordinary value that tests
 * false and can still be called.
 */
#include <kit/text.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Counts pixels more than half opaque, so the faint edges of smoothed glyphs do not pass for ink.
int inkPixels(const kit::Image& image) {
  int n = 0;
  for (uint32_t p : image.pixels) n += kit::alphaOf(p) > 128;
  return n;
}

TEST(Text, CyrillicAndLatinRenderWithAWindowsFamily) {
  kit::Font font = kit::Font::open("Tahoma", 16);
  ASSERT_TRUE(font) << TTF_GetError();
  EXPECT_EQ(std::filesystem::path(font.file()).filename(), "tahoma.ttf");
  kit::TextSize size = font.measure("Привет, мир");
  EXPECT_GT(size.width, 50);
  EXPECT_GE(size.height, 16);
  EXPECT_GT(font.lineSkip(), 0);
  EXPECT_EQ(font.measure("").width, 0);
  kit::Image text = font.renderImage("Привет", {255, 255, 255, 255});
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.width, font.measure("Привет").width);
  EXPECT_GT(inkPixels(text), 30);
  EXPECT_EQ(kit::redOf(text.at(0, 0)), 255); // coloured as asked, transparent between glyphs
  EXPECT_TRUE(font.render("", {0, 0, 0, 255}) == nullptr);
}

TEST(Text, CharactersTheFaceLacksComeFromAnotherFace) {
  kit::Font font = kit::Font::open("Tahoma", 24);
  ASSERT_TRUE(font);
  // Tahoma of fonts-wine has no Serbian Ђ: an empty box (as for a private-use character) would
  // be drawn unless a face that has it is used.
  kit::Image fallback = font.renderImage("Ђ", {255, 255, 255, 255});
  // Serves as the picture of a missing glyph: were the fallback not used, both images would be the
  // same box.
  kit::Image box = font.renderImage("\xee\x80\x80", {255, 255, 255, 255}); // U+E000
  ASSERT_FALSE(fallback.empty());
  ASSERT_FALSE(box.empty());
  EXPECT_NE(fallback.pixels, box.pixels);
  // The Latin text still uses Tahoma itself.
  EXPECT_EQ(font.measure("Tahoma").width, kit::Font::openFile(font.file(), 24).measure("Tahoma").width);
}

TEST(Text, WrappedTextHasSeveralLines) {
  kit::Font font = kit::Font::open("Tahoma", 14);
  ASSERT_TRUE(font);
  // A width of 0 sets no limit, so the newline alone makes the second line.
  kit::SurfacePtr lines = font.renderWrapped("Первая строка\nвторая", {255, 255, 255, 255}, 0);
  ASSERT_TRUE(lines);
  EXPECT_GE(lines->h, 2 * font.lineSkip() - 2);
  kit::SurfacePtr wrapped = font.renderWrapped("one two three four five six", {255, 255, 255, 255}, 60);
  ASSERT_TRUE(wrapped);
  EXPECT_LE(wrapped->w, 60);
  EXPECT_GE(wrapped->h, 3 * font.lineSkip() - 2);
}

TEST(Text, BoldIsWider) {
  kit::Font regular = kit::Font::open("Arial", 20);
  // The third argument is the weight, and 700 is bold.
  kit::Font bold = kit::Font::open("Arial", 20, 700);
  ASSERT_TRUE(regular && bold);
  EXPECT_GT(bold.measure("Ironveld").width, regular.measure("Ironveld").width);
}

TEST(Text, BadFontsAreInvalidNotFatal) {
  kit::Font none = kit::Font::openFile("/no/such/font.ttf", 12);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.measure("x").width, 0);
  EXPECT_TRUE(none.render("x", {}) == nullptr);
  EXPECT_FALSE(kit::Font::open("Tahoma", 0));
  // The bytes are Windows-1251 letters, one byte each, and come back as UTF-8.
  EXPECT_EQ(kit::textFromBytes("\xcf\xf0\xe8"), "При");
}

TEST(Text, DrawsOntoARenderer) {
  // The software renderer draws straight into this surface, so it must outlive the renderer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 30, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  kit::Font font = kit::Font::open("Tahoma", 16);
  kit::TextSize drawn = font.draw(renderer, "Жук", 5, 5, {255, 255, 0, 255});
  EXPECT_GT(drawn.width, 10);
  int yellow = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) {
      // The pitch counts bytes per row, hence the division by 4 to step in 32-bit pixels.
      uint32_t p = static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
      if (kit::redOf(p) > 200 && kit::greenOf(p) > 200 && kit::blueOf(p) < 50) ++yellow;
      // Ink may reach one row above the requested y of 5, but never left of x.
      if (x < 5 || y < 4) {
        EXPECT_EQ(p & 0xFFFFFF, 0u) << x << "," << y;
      }
    }
  EXPECT_GT(yellow, 20);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

} // namespace
