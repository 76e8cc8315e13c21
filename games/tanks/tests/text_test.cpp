/*
 * Checks the stored texts byte by byte against code page 1251, and that the levels with a briefing
 * are the same in both lookups.
 */
#include <gtest/gtest.h>

#include "u_str.h"

namespace tanks {
namespace {

TEST(TankTexts, AreStoredInCodePage1251) {
  const auto& intro = IntroLines();
  ASSERT_EQ(intro.size(), 16u);
  // "Привет" in Windows-1251.
  EXPECT_EQ(intro[0].substr(0, 6), "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(intro[14], "");
  EXPECT_EQ(intro[15], "\xD3\xE4\xE0\xF7\xE8 \xE2 \xE1\xEE\xFE, \xEA\xE0\xEC\xF0\xE0\xE4!");
  EXPECT_NE(intro[13].find("\"FIRE!\""), std::string::npos);
  EXPECT_EQ(ToCp1251("Ёё№"), "\xA8\xB8\xB9");
  // Three UTF-8 bytes make one character: E2 82 AC is U+20AC, stored as 88, while E4 B8 80 is
  // outside the page and gives a single question mark.
  EXPECT_EQ(ToCp1251("ok\xE2\x82\xAC"), "ok\x88");
  EXPECT_EQ(ToCp1251("\xE4\xB8\x80"), "?");
}

TEST(TankTexts, BriefingsBeforeLevelsOneTwoAndSix) {
  for (int level = 1; level <= 20; ++level) {
    const auto& lines = BriefingLines(level);
    const bool any = !lines[0].empty();
    EXPECT_EQ(any, level == 1 || level == 2 || level == 6) << level;
    EXPECT_EQ(HasBriefing(level), any);
  }
  EXPECT_EQ(BriefingLines(2)[1], "");
  EXPECT_EQ(BriefingLines(2)[3], "");
  EXPECT_EQ(BriefingLines(6)[1].substr(0, 3), "\xC8\xF5 ");
}

}  // namespace
}  // namespace tanks
