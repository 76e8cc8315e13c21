// Font and text exports.
#include <vsk/vsk.h>

#include "core/export_helpers.h"
#include "core/font.h"

using namespace vsk;

namespace {

// The only quality that turns antialiasing off; any other low byte gives grey coverage.
constexpr uint32_t kNonAntialiasedQuality = 3;

} // namespace

extern "C" {

VSK_API vskHandle vskCreateFont(int32_t height, int32_t /*width*/, int32_t /*escapement*/,
                                int32_t /*orientation*/, int32_t weight, uint32_t italic,
                                uint32_t underline, uint32_t strikeOut, uint32_t charSet,
                                uint32_t /*outPrecision*/, uint32_t /*clipPrecision*/, uint32_t quality,
                                uint32_t /*pitchAndFamily*/, const char* faceName) {
  FontRequest request;
  request.height = height;
  request.weight = weight;
  // Only the low byte of each flag counts: 0x100 reads as false, 0x101 as true.
  request.italic = (italic & 0xFF) != 0;
  request.underline = (underline & 0xFF) != 0;
  request.strikeOut = (strikeOut & 0xFF) != 0;
  request.charSet = int(charSet & 0xFF);
  request.antialiased = (quality & 0xFF) != kNonAntialiasedQuality;
  request.faceName = std::string(nameOf(faceName));
  return guarded<vskHandle>(0, [&]() -> vskHandle {
    auto* font = new TVskFont;
    if (!font->CreateFont(request)) {
      delete font; // no font to be had: 0 without a last error
      return 0;
    }
    // The font stays alive after a success; the other exports find it again by this handle.
    return font->fHandle;
  });
}

VSK_API int32_t vskGetTextWidth(vskHandle font, const char* text) {
  return guarded<int32_t>(-1, [&] {
    TVskFont* f = lookUpOrFail<TVskFont>(font);
    // -1 marks a failed lookup and cannot be mistaken for a width, since empty text measures 0 and
    // glyph widths are never negative.
    return f ? f->TextWidth(nameOf(text)) : -1;
  });
}

VSK_API int32_t vskGetTextHeight(vskHandle font, const char* /*text*/) {
  return guarded<int32_t>(-1, [&] {
    TVskFont* f = lookUpOrFail<TVskFont>(font);
    // The height is that of code 32, the same for every text, so the text argument is ignored.
    return f ? f->TextHeight() : -1;
  });
}

VSK_API vskBool32 vskTextOut(vskHandle target, vskHandle font, int32_t x, int32_t y,
                             const char* text, tRGBA colour, int32_t maxWidth) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TVskFont* f = lookUpOrFail<TVskFont>(font);
    TCustomBuffer* t = f ? pixelBufferOrFail(target) : nullptr;
    // Text cut short by maxWidth still counts as success: three glyphs 10 wide with maxWidth 25
    // draw two and return VSK_TRUE.
    return t && f->TextOut(t, x, y, nameOf(text), colour.rgba, maxWidth) ? VSK_TRUE : VSK_FALSE;
  });
}

VSK_API vskBool32 vskTextOutEx(vskHandle target, vskHandle font, int32_t x, int32_t y,
                               const char* text, tRGBA colour, int32_t maxWidth, uint32_t flags) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TVskFont* f = lookUpOrFail<TVskFont>(font);
    TCustomBuffer* t = f ? pixelBufferOrFail(target) : nullptr;
    // Flag 1 wins over 2, and 4 over 8. Text 50 wide at x = 100 starts at 50 with flag 1 and at 75
    // with flag 2.
    return t && f->TextOutEx(t, x, y, nameOf(text), colour.rgba, maxWidth, flags) ? VSK_TRUE : VSK_FALSE;
  });
}

}
