/*
 * Opens font faces through SDL_ttf and measures, renders and draws UTF-8 text with them. Text
 * passes through faceFor, which picks the main face or, for a font opened by family, a fallback
 * with the missing characters. render and renderWrapped return ARGB surfaces, and the image,
 * texture and draw functions build on render. A Font without a face gives zero sizes and null
 * surfaces.
 */
#include <kit/text.h>

#include <kit/codepage.h>
#include <kit/fonts.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace kit {
namespace {

// What a font opened by family must draw: ASCII, Latin-1 and the Russian alphabet.
const std::u32string& defaultCoverage() {
  static const std::u32string chars = [] {
    std::u32string s = U"AZaz09.,!?€«»№";
    for (char32_t c = U'А'; c <= U'я'; ++c) s += c;
    s += U"Ёё";
    return s;
  }();
  return chars;
}

bool ensureTtf() {
  static std::once_flag once;
  // The first attempt's result is kept, so a failed start is not tried again.
  static bool ok = false;
  std::call_once(once, [] { ok = TTF_WasInit() > 0 || TTF_Init() == 0; });
  return ok;
}

std::shared_ptr<TTF_Font> openFace(const std::string& file, int size, int weight, bool italic) {
  if (file.empty() || size <= 0 || !ensureTtf()) return nullptr;
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (!font) return nullptr;
  // A bold or italic request that found only an upright regular face is emboldened/slanted.
  const char* styleName = TTF_FontFaceStyleName(font);
  std::string faceStyle = styleName ? styleName : "";
  int style = TTF_STYLE_NORMAL;
  // Emboldening a face that is already bold would thicken it twice, so the style name is checked
  // first.
  if (weight >= 600 && faceStyle.find("Bold") == std::string::npos) style |= TTF_STYLE_BOLD;
  if (italic && faceStyle.find("Italic") == std::string::npos && faceStyle.find("Oblique") == std::string::npos)
    style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(font, style);
  return std::shared_ptr<TTF_Font>(font, TTF_CloseFont);
}

bool faceCovers(TTF_Font* face, const std::u32string& text) {
  // Control characters such as line breaks have no glyph and do not count as missing.
  for (char32_t ch : text)
    if (ch >= U' ' && !TTF_GlyphIsProvided32(face, ch)) return false;
  return true;
}

} // namespace

Font Font::open(std::string_view family, int pixelSize, int weight, bool italic) {
  Font font;
  font.family_ = family;
  font.size_ = pixelSize;
  font.weight_ = weight;
  font.italic_ = italic;
  // An empty path from the search makes openFace return null, which leaves the font invalid.
  font.file_ = findFontFile(family, weight, italic, defaultCoverage());
  font.face_ = openFace(font.file_, pixelSize, weight, italic);
  return font;
}

Font Font::openFile(const std::string& file, int pixelSize) {
  Font font;
  // family_ stays empty, which tells faceFor not to search for a fallback.
  font.file_ = file;
  font.size_ = pixelSize;
  font.face_ = openFace(file, pixelSize, 400, false);
  return font;
}

int Font::height() const { return valid() ? TTF_FontHeight(ttf()) : 0; }
int Font::ascent() const { return valid() ? TTF_FontAscent(ttf()) : 0; }
int Font::lineSkip() const { return valid() ? TTF_FontLineSkip(ttf()) : 0; }

void Font::setUnderline(bool on) {
  // Remembered for a fallback that faceFor opens later.
  underline_ = on;
  for (TTF_Font* face : {face_.get(), fallback_.get()}) {
    if (!face) continue;
    int style = TTF_GetFontStyle(face);
    TTF_SetFontStyle(face, on ? (style | TTF_STYLE_UNDERLINE) : (style & ~TTF_STYLE_UNDERLINE));
  }
}

TTF_Font* Font::faceFor(const std::u32string& text) const {
  if (!valid()) return nullptr;
  if (faceCovers(ttf(), text)) return ttf();
  if (fallback_ && faceCovers(fallback_.get(), text)) return fallback_.get();
  if (family_.empty()) return ttf(); // a font opened from a file draws what it has
  // Only what the main face lacks is asked of the fallback.
  std::u32string need;
  for (char32_t ch : text)
    if (ch >= U' ' && !TTF_GlyphIsProvided32(ttf(), ch)) need += ch;
  // Asks for the characters of earlier fallbacks too, so texts that alternate need not keep
  // switching files: after a need for α, a need for Ω searches for αΩ.
  std::string file = findFontFile(family_, weight_, italic_, fallbackCovers_ + need);
  if (auto face = openFace(file, size_, weight_, italic_)) {
    fallback_ = face;
    // Grows only after a successful open, so characters that led to no face do not burden later
    // searches.
    fallbackCovers_ += need;
    if (underline_) TTF_SetFontStyle(face.get(), TTF_GetFontStyle(face.get()) | TTF_STYLE_UNDERLINE);
    return fallback_.get();
  }
  // Better to draw with missing glyphs than not at all.
  return ttf();
}

TextSize Font::measure(std::string_view utf8) const {
  TextSize size;
  if (!valid()) return size;
  std::string text(utf8);
  TTF_Font* face = faceFor(decodeUtf8(utf8));
  if (TTF_SizeUTF8(face, text.c_str(), &size.width, &size.height) != 0) return {};
  // Empty text has no width but still takes the height of a line.
  if (text.empty()) size.height = TTF_FontHeight(face);
  return size;
}

SurfacePtr Font::render(std::string_view utf8, SDL_Color color, bool antialias) const {
  if (!valid() || utf8.empty()) return nullptr;
  std::string text(utf8);
  TTF_Font* face = faceFor(decodeUtf8(utf8));
  SDL_Surface* glyphs = antialias ? TTF_RenderUTF8_Blended(face, text.c_str(), color)
                                  : TTF_RenderUTF8_Solid(face, text.c_str(), color);
  if (!glyphs) return nullptr;
  // The converted surface is a separate one, so the glyph surface is freed even if the conversion
  // failed.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(glyphs);
  return argb;
}

SurfacePtr Font::renderWrapped(std::string_view utf8, SDL_Color color, int wrapWidth) const {
  if (!valid() || utf8.empty()) return nullptr;
  std::string text(utf8);
  TTF_Font* face = faceFor(decodeUtf8(utf8));
  // A negative width would turn into a huge unsigned one.
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), color, static_cast<Uint32>(std::max(wrapWidth, 0)));
  if (!glyphs) return nullptr;
  SurfacePtr argb(SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(glyphs);
  return argb;
}

Image Font::renderImage(std::string_view utf8, SDL_Color color, bool antialias) const {
  SurfacePtr surface = render(utf8, color, antialias);
  return imageFromSurface(surface.get());
}

Texture Font::renderTexture(SDL_Renderer* renderer, std::string_view utf8, SDL_Color color, bool antialias) const {
  SurfacePtr surface = render(utf8, color, antialias);
  return Texture::fromSurface(renderer, surface.get());
}

TextSize Font::draw(SDL_Renderer* renderer, std::string_view utf8, int x, int y, SDL_Color color) const {
  // The texture is made anew for each call; for text that stays the same, keep the result of
  // renderTexture.
  Texture texture = renderTexture(renderer, utf8, color);
  if (!texture) return {};
  kit::draw(renderer, texture, static_cast<float>(x), static_cast<float>(y));
  return {texture.width(), texture.height()};
}

std::string textFromBytes(std::string_view bytes, int codepage) { return toUtf8(bytes, codepage); }

} // namespace kit
