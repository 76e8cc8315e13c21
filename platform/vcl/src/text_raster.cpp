/*
 * Renders text into coverage masks and measures it, through one cache shared by the whole process.
 * Opened faces are keyed by name, pixel height and boldness, and masks by the same key plus the
 * text. Colour is not in the key, so one mask serves any font colour.
 */
#include "text_raster.h"

#include <kit/codepage.h>
#include <kit/fonts.h>
#include <kit/text.h>

#include <map>
#include <tuple>

#include "vcl/canvas.h"

namespace vcl::detail {
namespace {

using FaceKey = std::tuple<std::string, int, bool>;

FaceKey faceKey(const TFont& font) { return {font.Name, std::max(1, font.PixelHeight()), font.Bold()}; }

// Opened faces and rendered texts, kept: a game draws the same few lines every frame.
class TextCache {
 public:
  const kit::Font& font(const TFont& f) {
    const FaceKey key = faceKey(f);
    auto it = fonts_.find(key);
    if (it == fonts_.end())
      it = fonts_.emplace(key, kit::Font::open(f.Name, std::get<1>(key), f.Bold() ? 700 : 400)).first;
    return it->second;
  }

  const TextMask& mask(const TFont& f, std::string_view utf8) {
    auto key = std::make_tuple(faceKey(f), std::string(utf8));
    auto it = masks_.find(key);
    if (it != masks_.end()) return it->second;
    // A miss that finds more than 512 masks empties the whole map, which ends the life of the
    // references returned earlier. Opened faces stay.
    if (masks_.size() > 512) masks_.clear();
    TextMask& out = masks_[key];
    const kit::Image glyphs = font(f).renderImage(utf8, SDL_Color{255, 255, 255, 255});
    out.width = glyphs.width;
    out.height = glyphs.height;
    out.coverage.resize(glyphs.pixels.size());
    // The text is rendered in white, so only the top byte, the alpha, is of use: 0x80FFFFFF gives
    // a coverage of 0x80.
    for (size_t i = 0; i < glyphs.pixels.size(); ++i) out.coverage[i] = static_cast<uint8_t>(glyphs.pixels[i] >> 24);
    return out;
  }

 private:
  std::map<FaceKey, kit::Font> fonts_;
  std::map<std::tuple<FaceKey, std::string>, TextMask> masks_;
};

TextCache& cache() {
  static TextCache instance;
  return instance;
}

}  // namespace

const TextMask& RenderText(const TFont& font, std::string_view utf8) { return cache().mask(font, utf8); }

int TextWidth(const TFont& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  return cache().font(font).measure(utf8).width;
}

int TextHeight(const TFont& font) {
  const kit::Font& f = cache().font(font);
  // Without a usable face the font's nominal pixel height stands in for the line height.
  return f.valid() ? f.height() : font.PixelHeight();
}

std::string ToUtf8(std::string_view text) { return kit::toUtf8(text, CodePage()); }

}  // namespace vcl::detail
