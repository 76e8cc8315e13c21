#pragma once
// Conversion between UTF-8 and the 8-bit Windows code pages the game texts are stored in.
// Supported: 1251 (Cyrillic), 1252 (Western), 28591 (ISO-8859-1), 20127 (US-ASCII) and
// 65001 (UTF-8 itself). Bytes below 0x80 are ASCII in every one of them.

#include <string>
#include <string_view>

namespace kit {

namespace codepage {
inline constexpr int Ascii = 20127;
inline constexpr int Cyrillic = 1251;
inline constexpr int Western = 1252;
inline constexpr int Latin1 = 28591;
inline constexpr int Utf8 = 65001;
} // namespace codepage

bool isSupportedCodepage(int codepage);

// The Unicode character of byte c; bytes a code page leaves undefined map to U+0080..U+009F
// of the same value (as Windows does), so every byte survives a round trip.
// Throws std::invalid_argument for an unsupported code page (65001 is not a byte code page).
char32_t toUnicode(unsigned char c, int codepage);

// The byte for ch, or -1 when the code page has no such character.
int fromUnicode(char32_t ch, int codepage);

// 8-bit text to UTF-8. For 65001 the input is checked and malformed sequences become U+FFFD.
std::string toUtf8(std::string_view bytes, int codepage);

// UTF-8 to 8-bit text; characters the code page lacks (and malformed UTF-8) become replacement.
std::string fromUtf8(std::string_view utf8, int codepage, char replacement = '?');

// UTF-8 helpers shared by text input and fonts.
std::u32string decodeUtf8(std::string_view utf8); // malformed sequences become U+FFFD
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t ch);

} // namespace kit
