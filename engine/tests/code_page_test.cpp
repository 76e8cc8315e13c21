// vskSetCodePage: which pages it takes, and that fonts made before the call follow it, as the
// controls' own font does. Runs without VSK_CODEPAGE, so the library starts in Windows-1251.
#include <gtest/gtest.h>

#include <vsk/vsk.h>

#include "core/code_page.h"
#include "ui/ui_state.h"

namespace {

constexpr const char* kHelloUtf8 = "Привет";
constexpr const char* kHello1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";

vskHandle font(uint32_t charSet) {
  return vskCreateFont(-16, 0, 0, 0, 400, 0, 0, 0, charSet, 0, 0, 4, 0, "DejaVu Sans");
}

class CodePage : public ::testing::Test {
protected:
  void TearDown() override { vskSetCodePage(1251); }
};

TEST_F(CodePage, TakesThePagesTextsCanBeReadInAndRefusesOthers) {
  EXPECT_EQ(vskGetCodePage(), 1251u) << "the default without VSK_CODEPAGE";
  for (uint32_t page : {65001u, 1252u, 28591u, 20127u, 1251u}) {
    vskSetLastError(0);
    EXPECT_EQ(vskSetCodePage(page), VSK_TRUE) << page;
    EXPECT_EQ(vskGetCodePage(), page);
    EXPECT_EQ(vskGetLastError(), 0u) << page;
  }
  vskSetCodePage(65001);
  for (uint32_t page : {0u, 437u, 866u, 1200u, 65000u, 0x10000u + 1251u, 0xFFFFFFFFu}) {
    vskSetLastError(0);
    EXPECT_EQ(vskSetCodePage(page), VSK_FALSE) << page;
    EXPECT_EQ(vskGetLastError(), 3u) << page;
    EXPECT_EQ(vskGetCodePage(), 65001u) << "a refused page changes nothing";
  }
}

// "Привет" in UTF-8 measures as the six letters a Russian font measures in Windows-1251, not as
// the twelve Windows-1251 characters its bytes would be.
TEST_F(CodePage, FontsMadeBeforeTheCallFollowIt) {
  vskHandle russian = font(204), byDefault = font(1);
  ASSERT_NE(russian, 0u);
  ASSERT_NE(byDefault, 0u);
  const int letters = vskGetTextWidth(russian, kHello1251);
  ASSERT_GT(letters, 0);
  EXPECT_EQ(vskGetTextWidth(byDefault, kHello1251), letters);
  EXPECT_GT(vskGetTextWidth(byDefault, kHelloUtf8), letters) << "UTF-8 bytes read as Windows-1251";

  const int controlsBefore = vskGetTextWidth(vsk::ui().font, kHelloUtf8);
  ASSERT_EQ(vskSetCodePage(65001), VSK_TRUE);
  EXPECT_EQ(vskGetTextWidth(byDefault, kHelloUtf8), letters);
  EXPECT_EQ(vskGetTextWidth(russian, kHello1251), letters) << "a font of a named character set keeps it";
  // The controls' font, made when the library was loaded, is as one made after the call.
  const vskHandle controls = vsk::ui().font;
  auto controlsFontNow = [] { return vskCreateFont(16, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3, 0, "tahoma"); };
  vskHandle utf8Made = controlsFontNow();
  EXPECT_EQ(vskGetTextWidth(controls, kHelloUtf8), vskGetTextWidth(utf8Made, kHelloUtf8));
  EXPECT_NE(vskGetTextWidth(controls, kHelloUtf8), controlsBefore) << "not the twelve characters of before";

  ASSERT_EQ(vskSetCodePage(1251), VSK_TRUE); // and back, between frames
  EXPECT_EQ(vskGetTextWidth(byDefault, kHello1251), letters);
  vskHandle made1251 = controlsFontNow();
  EXPECT_EQ(vskGetTextWidth(controls, kHello1251), vskGetTextWidth(made1251, kHello1251));
  for (vskHandle f : {russian, byDefault, utf8Made, made1251})
    vskDeleteObject(f);
}

TEST_F(CodePage, FileNamesAreReadInIt) {
  ASSERT_EQ(vskSetCodePage(65001), VSK_TRUE);
  EXPECT_EQ(vsk::hostFileName("\xD0\xB6.png").filename().string(), "\xD0\xB6.png")
      << "a UTF-8 name is taken as it is";
  ASSERT_EQ(vskSetCodePage(1251), VSK_TRUE);
  EXPECT_EQ(vsk::hostFileName("\xE6.png").filename().string(), "\xD0\xB6.png")
      << "a Windows-1251 name is read as the UTF-8 name of the file system";
}

} // namespace
