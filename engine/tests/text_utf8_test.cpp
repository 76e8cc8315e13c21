// With VSK_CODEPAGE=65001 the library's texts are UTF-8: measured, drawn, typed, erased and
// read back a character at a time, never a byte. Built twice: once run with the environment
// variable, once (UTF8_BY_CALL) with vskSetCodePage(65001) as the program's first call, which
// must have the same effect on every case here.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include <vsk/vsk.h>

#include "core/code_page.h"
#include "ui_test_support.h"

namespace {

using namespace uitest;

vskHandle font(uint32_t charSet) {
  return vskCreateFont(-16, 0, 0, 0, 400, 0, 0, 0, charSet, 0, 0, 4, 0, "DejaVu Sans");
}

std::vector<uint32_t> drawn(vskHandle f, const char* text) {
  vskHandle b = vskCreateSolidBuffer(40, 24);
  vskTextOut(b, f, 2, 2, text, vskRGBA(255, 255, 255, 255), 0);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x)
      pixels.push_back(pixel(b, x, y));
  vskDeleteObject(b);
  return pixels;
}

#ifdef UTF8_BY_CALL
// The library was loaded (and its controls' font made) in its default code page; the host's
// first call switches it.
class SetUtf8First : public ::testing::Environment {
  void SetUp() override { ASSERT_EQ(vskSetCodePage(65001), VSK_TRUE); }
};
const auto* const setUtf8First = ::testing::AddGlobalTestEnvironment(new SetUtf8First);
#endif

TEST(Utf8Text, TheLibraryTakesUtf8) {
  EXPECT_TRUE(vsk::libraryTextIsUtf8());
  EXPECT_EQ(vskGetCodePage(), 65001u);
}

TEST(Utf8Text, CharactersAreMeasuredAndDrawnAsTheCodePageFontDrawsThem) {
  vskHandle utf8 = font(1), russian = font(204);
  ASSERT_NE(utf8, 0u);
  ASSERT_NE(russian, 0u);
  const int zhe = vskGetTextWidth(russian, "\xE6"); // "ж" in Windows-1251
  ASSERT_GT(zhe, 0);
  EXPECT_EQ(vskGetTextWidth(utf8, "ж"), zhe);
  EXPECT_EQ(vskGetTextWidth(utf8, "жжж"), 3 * zhe);
  EXPECT_EQ(drawn(utf8, "жA"), drawn(russian, "\xE6" "A"));
  // Beyond any 8-bit code page of the library: rendered when first met, drawn each time alike.
  EXPECT_GT(vskGetTextWidth(utf8, "Ω"), 0);
  EXPECT_NE(drawn(utf8, "Ω"), drawn(utf8, ""));
  EXPECT_EQ(drawn(utf8, "Ω"), drawn(utf8, "Ω"));
  // A width limit stops before a whole character.
  vskHandle b = vskCreateSolidBuffer(40, 24);
  EXPECT_EQ(vskTextOutEx(b, utf8, 0, 0, "жжж", vskRGBA(255, 255, 255, 255), 2 * zhe, 0), VSK_TRUE);
  vskDeleteObject(b);
  vskDeleteObject(utf8);
  vskDeleteObject(russian);
}

class Utf8Edit : public UiTest {};

TEST_F(Utf8Edit, TypingErasingAndReadingBackKeepWholeCharacters) {
  vskHandle edit = make(VSK_UI_EDIT, "", 0, 0, 100, 20, 1);
  click(5, 5);
  for (char byte : std::string("жё")) // the window types a character's bytes in turn
    vskUiChar(uint8_t(byte));
  vskUiChar(0x416); // a host passing a UTF-16 unit: "Ж"
  EXPECT_EQ(control(edit)->Text(), "жёЖ");
  vskUiChar(8);
  EXPECT_EQ(control(edit)->Text(), "жё");
  char small[4] = {};
  EXPECT_EQ(vskUiGetText(1, small, sizeof small, 1), 4);
  EXPECT_STREQ(small, "ж") << "cut before the sequence that does not fit";
}

TEST(Utf8Window, TypedTextReachesTheControlsAsUtf8) {
  ASSERT_NE(vskCreateWindow(160, 120, VSK_WINDOW_FRAMED), nullptr);
  vskUiSetDialogRect(0, 0, 160, 120);
  vskHandle edit = vskCreateUiControl(VSK_UI_EDIT, 2, "", 0, 0, 150, 24, 1, 0);
  vskUiMouseDown(5, 5);
  vskUiMouseUp(5, 5);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(vskWindow()));
  SDL_strlcpy(typed.text.text, "Ωж", sizeof typed.text.text);
  SDL_PushEvent(&typed);
  vskProcessMessages();
  char text[16] = {};
  vskUiGetText(2, text, sizeof text, 1);
  EXPECT_STREQ(text, "Ωж");
  vskDeleteObject(edit);
  vskDestroyWindow();
}

} // namespace
