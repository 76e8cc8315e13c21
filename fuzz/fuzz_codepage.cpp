// Texts in and out of the 8-bit code pages: malformed UTF-8, every byte value, code pages
// that are not supported.
#include <kit/codepage.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "scratch_dir.h"

namespace {

constexpr int kCodepages[] = {kit::codepage::Cyrillic, kit::codepage::Western, kit::codepage::Latin1,
                              kit::codepage::Ascii, kit::codepage::Utf8, 866, 0, -1};

bool validUtf8(const std::string& text) {
  return kit::encodeUtf8(kit::decodeUtf8(text)) == text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int codepage = kCodepages[data[0] % std::size(kCodepages)];
  const char replacement = size > 1 ? static_cast<char>(data[1]) : '?';
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // Whatever goes in, UTF-8 comes out, and decoding it again changes nothing.
  std::u32string chars = kit::decodeUtf8(text);
  VSK_FUZZ_CHECK(validUtf8(kit::encodeUtf8(chars)));
  VSK_FUZZ_CHECK(kit::decodeUtf8(kit::encodeUtf8(chars)) == chars);

  if (!kit::isSupportedCodepage(codepage) && !text.empty()) {
    bool threw = false;
    try {
      (void)kit::toUtf8(text, codepage);
    } catch (const std::invalid_argument&) {
      threw = true;
    }
    VSK_FUZZ_CHECK(threw);
    threw = false;
    try {
      (void)kit::fromUtf8(text, codepage);
    } catch (const std::invalid_argument&) {
      threw = true;
    }
    VSK_FUZZ_CHECK(threw);
    return 0;
  }
  if (!kit::isSupportedCodepage(codepage)) return 0;

  std::string utf8 = kit::toUtf8(text, codepage);
  VSK_FUZZ_CHECK(validUtf8(utf8));
  std::string bytes = kit::fromUtf8(text, codepage, replacement);
  if (codepage != kit::codepage::Utf8) {
    VSK_FUZZ_CHECK(bytes.size() == chars.size());
    // Every byte of a byte code page survives the trip through UTF-8 (ASCII only its half).
    std::string back = kit::fromUtf8(utf8, codepage, replacement);
    if (codepage != kit::codepage::Ascii) VSK_FUZZ_CHECK(back == text);
    for (unsigned char c : text) {
      int again = kit::fromUnicode(kit::toUnicode(c, codepage), codepage);
      VSK_FUZZ_CHECK(codepage == kit::codepage::Ascii ? (c < 0x80 ? again == c : again == -1) : again == c);
    }
  } else {
    VSK_FUZZ_CHECK(validUtf8(bytes) || replacement & 0x80);
  }
  return 0;
}
