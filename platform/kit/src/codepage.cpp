/*
 * Converts text between UTF-8, code points and single-byte code pages. Bytes below 0x80 mean the
 * same in all of them, so only the upper 128 need a table, and Latin-1 needs none. The string
 * functions go one character at a time: nextUtf8() or toUnicode() yields a code point, which
 * appendUtf8() or fromUnicode() writes out. Malformed UTF-8 becomes U+FFFD, while an unsupported
 * code page throws std::invalid_argument from highHalf(). Utf8 has no table either and would throw
 * there, so toUtf8() and fromUtf8() handle it first.
 */
#include <kit/codepage.h>

#include <array>
#include <stdexcept>

namespace kit {
namespace {

using HighHalf = std::array<char16_t, 128>;

// Indexed by the byte minus 0x80: byte 0xC0 is entry 64, U+0410. The unassigned byte 0x98 maps to
// U+0098, so it survives a round trip.
constexpr HighHalf kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the code points of the same number;
// from 0xA0 on the table equals Latin-1.
constexpr HighHalf kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr char32_t kReplacementChar = 0xFFFD;

// nullptr for code pages whose high half is the identity (Latin-1).
const HighHalf* highHalf(int codepage) {
  switch (codepage) {
    case codepage::Cyrillic: return &kCp1251;
    case codepage::Western: return &kCp1252;
    case codepage::Latin1:
    // Ascii shares the nullptr of Latin-1, so callers must test for it before taking nullptr as
    // the identity.
    case codepage::Ascii: return nullptr;
    default: throw std::invalid_argument("unsupported code page " + std::to_string(codepage));
  }
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed input yields U+FFFD.
char32_t nextUtf8(std::string_view text, size_t& i) {
  // Needs i < text.size(). The lead byte is consumed whatever follows, so loops over bad input
  // still end.
  auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t ch;
  char32_t min;
  // min is the smallest code point that needs this length; it exposes overlong forms such as C0
  // 80, which would decode to 0.
  if ((lead & 0xE0) == 0xC0) { extra = 1; ch = lead & 0x1F; min = 0x80; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; ch = lead & 0x0F; min = 0x800; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; ch = lead & 0x07; min = 0x10000; }
  else return kReplacementChar;
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return kReplacementChar;
    auto next = static_cast<unsigned char>(text[i]);
    // The offending byte is not consumed, so it starts the next character: E2 41 gives U+FFFD and
    // then "A".
    if ((next & 0xC0) != 0x80) return kReplacementChar;
    // Each continuation byte adds six bits: D0 90 starts as 0x10 and becomes 0x10 << 6 | 0x10 =
    // 0x410.
    ch = (ch << 6) | (next & 0x3F);
    ++i;
  }
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return kReplacementChar;
  return ch;
}

} // namespace

bool isSupportedCodepage(int codepage) {
  switch (codepage) {
    case codepage::Ascii:
    case codepage::Cyrillic:
    case codepage::Western:
    case codepage::Latin1:
    case codepage::Utf8: return true;
    default: return false;
  }
}

char32_t toUnicode(unsigned char c, int codepage) {
  // Looked up before the range test, so an unsupported code page throws even for a plain ASCII
  // byte.
  const HighHalf* table = highHalf(codepage);
  if (c < 0x80) return c;
  if (codepage == codepage::Ascii) return kReplacementChar;
  return table ? (*table)[c - 0x80] : c;
}

int fromUnicode(char32_t ch, int codepage) {
  const HighHalf* table = highHalf(codepage);
  if (ch < 0x80) return static_cast<int>(ch);
  if (codepage == codepage::Ascii) return -1;
  if (!table) return ch <= 0xFF ? static_cast<int>(ch) : -1;
  // The tables are ordered by byte, not by code point, so the reverse lookup is a linear search;
  // U+0410 is found at 64 and gives 0xC0.
  for (size_t i = 0; i < table->size(); ++i)
    if ((*table)[i] == ch) return static_cast<int>(0x80 + i);
  return -1;
}

void appendUtf8(std::string& out, char32_t ch) {
  // Surrogates and values past U+10FFFF have no valid encoding, so they are replaced to keep the
  // output well formed.
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = kReplacementChar;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // U+20AC comes out as E2 82 AC: the top four bits, then two groups of six.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::u32string decodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) out += nextUtf8(utf8, i);
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t ch : text) appendUtf8(out, ch);
  return out;
}

std::string toUtf8(std::string_view bytes, int codepage) {
  // Not a plain copy: the round trip turns malformed sequences into U+FFFD.
  if (codepage == codepage::Utf8) return encodeUtf8(decodeUtf8(bytes));
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) appendUtf8(out, toUnicode(static_cast<unsigned char>(c), codepage));
  return out;
}

std::string fromUtf8(std::string_view utf8, int codepage, char replacement) {
  if (codepage == codepage::Utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
      char32_t ch = nextUtf8(utf8, i);
      // A genuine U+FFFD in the text cannot be told from a decoding error here, so it is replaced
      // as well.
      if (ch == kReplacementChar) out += replacement;
      else appendUtf8(out, ch);
    }
    return out;
  }
  highHalf(codepage); // rejects an unsupported code page even for empty text
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    int byte = fromUnicode(nextUtf8(utf8, i), codepage);
    // Malformed input lands here too: U+FFFD is in no table and above 0xFF, so fromUnicode() gives
    // -1 for it.
    out += byte < 0 ? replacement : static_cast<char>(byte);
  }
  return out;
}

} // namespace kit
