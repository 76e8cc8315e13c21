/*
 * Checks that clipboard text can be set and read back before SDL_Init, and that bytes set as
 * codepage 1251 return as UTF-8 or as question marks in 1252.
 */
#include <kit/clipboard.h>

#include <SDL.h>
#include <gtest/gtest.h>

TEST(Clipboard, WorksWithoutAndWithTheVideoSubsystem) {
  ASSERT_TRUE(kit::setClipboardText("local Жук"));
  EXPECT_EQ(kit::clipboardText(), "local Жук");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_TRUE(kit::setClipboardBytes("\xc6\xf3\xea", 1251));
  EXPECT_EQ(kit::clipboardText(), "Жук");
  EXPECT_EQ(kit::clipboardBytes(1251), "\xc6\xf3\xea");
  EXPECT_EQ(kit::clipboardBytes(1252), "???");
  EXPECT_TRUE(kit::hasClipboardText());
  SDL_Quit();
}
