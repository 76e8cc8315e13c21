#include <kit/fonts.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TEST(Fonts, WindowsFamiliesResolveToInstalledFaces) {
  EXPECT_EQ(fileName(kit::findFontFile("Tahoma")), "tahoma.ttf");
  EXPECT_EQ(fileName(kit::findFontFile("Tahoma", 700)), "tahomabd.ttf");
  EXPECT_EQ(fileName(kit::findFontFile("ms sans serif")), "tahoma.ttf"); // its outline stand-in
  EXPECT_EQ(fileName(kit::findFontFile("Arial")), "LiberationSans-Regular.ttf");
  EXPECT_EQ(fileName(kit::findFontFile("Times New Roman", 700, true)), "LiberationSerif-BoldItalic.ttf");
  EXPECT_TRUE(std::filesystem::exists(kit::findFontFile("Comic Sans MS")));
  EXPECT_TRUE(std::filesystem::exists(kit::findFontFile("No Such Family At All")));
}

TEST(Fonts, MissingComicSansTakesANarrowerFaceThanTheFallback) {
  // Texts laid out for Comic Sans MS must keep to their room; DejaVu Sans is far wider.
  EXPECT_EQ(fileName(kit::findFontFile("Comic Sans MS", 700)), "LiberationSans-Bold.ttf");
  EXPECT_EQ(fileName(kit::findFontFile("comic sans ms")), "LiberationSans-Regular.ttf");
}

TEST(Fonts, ChosenFaceCoversTheText) {
  // Tahoma of fonts-wine has Russian letters but not the Serbian Ђ (U+0402).
  EXPECT_EQ(fileName(kit::findFontFile("Tahoma", 400, false, U"Привет")), "tahoma.ttf");
  std::string serbian = kit::findFontFile("Tahoma", 400, false, U"Ђ");
  EXPECT_NE(fileName(serbian), "tahoma.ttf");
  EXPECT_TRUE(std::filesystem::exists(serbian));
}

} // namespace
