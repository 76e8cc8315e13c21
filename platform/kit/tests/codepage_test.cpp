/*
 * Pins the conversions between single-byte codepages, Unicode code points and UTF-8 in both
 * directions. Known pairs fix single table entries and round trips cover whole codepages. The
 * other cases fix what comes out for unmappable characters, malformed UTF-8 and unsupported
 * codepages.
 */
#include <kit/codepage.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Codepage, RussianTextIn1251) {
  const std::string bytes = "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! \xa8\xb8"; // "Привет, мир! Ёё"
  EXPECT_EQ(kit::toUtf8(bytes, 1251), "Привет, мир! Ёё");
  EXPECT_EQ(kit::fromUtf8("Привет, мир! Ёё", 1251), bytes);
}

TEST(Codepage, KnownCharactersOfTheHighHalf) {
  struct Case {
    int codepage;
    unsigned char byte;
    char32_t ch;
  };
  // 0x98 in 1251 and 0x81 in 1252 have no assigned character, so they map to the code point of the
  // same value; without that, not every byte could round-trip.
  const Case cases[] = {
      {1251, 0x80, 0x0402}, {1251, 0x88, 0x20AC}, {1251, 0xB9, 0x2116}, {1251, 0xC0, 0x0410},
      {1251, 0xFF, 0x044F}, {1251, 0xA0, 0x00A0}, {1251, 0x98, 0x0098}, {1252, 0x80, 0x20AC},
      {1252, 0x81, 0x0081}, {1252, 0x9F, 0x0178}, {1252, 0xE9, 0x00E9}, {1252, 0x8A, 0x0160},
      {28591, 0x80, 0x0080}, {28591, 0xFF, 0x00FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::toUnicode(c.byte, c.codepage), c.ch) << c.codepage << " " << int(c.byte);
    EXPECT_EQ(kit::fromUnicode(c.ch, c.codepage), c.byte) << c.codepage << " " << int(c.byte);
  }
}

TEST(Codepage, EveryByteRoundTripsThroughUtf8) {
  for (int codepage : {1251, 1252, 28591}) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(kit::fromUtf8(kit::toUtf8(all, codepage), codepage), all) << codepage;
    // Byte 0 is left out of the string above, so this loop is what covers it.
    for (int b = 0; b < 256; ++b)
      EXPECT_EQ(kit::fromUnicode(kit::toUnicode(static_cast<unsigned char>(b), codepage), codepage), b);
  }
}

TEST(Codepage, MissingCharactersBecomeTheReplacement) {
  EXPECT_EQ(kit::fromUnicode(U'é', 1251), -1);
  EXPECT_EQ(kit::fromUnicode(U'Ж', 1252), -1);
  EXPECT_EQ(kit::fromUnicode(U'€', 28591), -1);
  EXPECT_EQ(kit::fromUtf8("café Ж", 1252), "caf\xe9 ?");
  // One replacement stands for each character, not for each UTF-8 byte: two characters of three
  // bytes each give two underscores.
  EXPECT_EQ(kit::fromUtf8("Жук 日本", 1251, '_'), "\xc6\xf3\xea __");
  EXPECT_EQ(kit::fromUtf8("a\xff\xc3z", 1252), "a??z"); // malformed UTF-8
}

TEST(Codepage, Utf8CodepageValidates) {
  EXPECT_EQ(kit::toUtf8("ok Ж", 65001), "ok Ж");
  // Both bytes of the overlong form collapse into a single U+FFFD, not one each.
  EXPECT_EQ(kit::toUtf8("a\xc0\xafz", 65001), "a\xef\xbf\xbdz"); // overlong '/'
  EXPECT_EQ(kit::fromUtf8("a\xed\xa0\x80z", 65001), "a?z"); // a UTF-16 surrogate
}

TEST(Codepage, DecodeAndEncodeUtf8) {
  EXPECT_EQ(kit::decodeUtf8("aЖ€😀"), std::u32string(U"aЖ€😀"));
  EXPECT_EQ(kit::encodeUtf8(U"aЖ€😀"), "aЖ€😀");
  EXPECT_EQ(kit::decodeUtf8("\xe2\x82"), std::u32string(U"\uFFFD")); // cut short
}

TEST(Codepage, UnsupportedCodepageIsRejected) {
  EXPECT_FALSE(kit::isSupportedCodepage(437));
  EXPECT_TRUE(kit::isSupportedCodepage(1251));
  EXPECT_THROW(kit::toUtf8("x", 437), std::invalid_argument);
  // An empty string throws too, so the codepage has to be checked even when there is nothing to
  // convert.
  EXPECT_THROW(kit::fromUtf8("", 437), std::invalid_argument);
  EXPECT_THROW(kit::toUnicode('x', 437), std::invalid_argument);
}

} // namespace
