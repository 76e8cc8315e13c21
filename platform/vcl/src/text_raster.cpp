#include "text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <kit/codepage.h>
#include <kit/fonts.h>

#include <cstdio>
#include <map>
#include <memory>
#include <algorithm>
#include <set>
#include <tuple>

#include "vcl/canvas.h"

namespace vcl::detail {
namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

struct FaceKey {
  std::string file;
  int pixels;
  bool bold;
  auto operator<=>(const FaceKey&) const = default;
};

class FontCache {
 public:
  ~FontCache() {
    faces_.clear();
    masks_.clear();
    if (initialized_) TTF_Quit();
  }

  // The face for the font and the characters of text; nullptr when no font can be opened.
  TTF_Font* face(const TFont& font, std::u32string_view text) {
    if (!init()) return nullptr;
    std::u32string wide;
    for (char32_t c : text)
      if (c >= 0x80) wide.push_back(c);
    std::sort(wide.begin(), wide.end());
    wide.erase(std::unique(wide.begin(), wide.end()), wide.end());
    const int weight = font.Bold() ? 700 : 400;
    auto fileKey = std::make_tuple(font.Name, weight, wide);
    auto f = files_.find(fileKey);
    if (f == files_.end()) f = files_.emplace(fileKey, kit::findFontFile(font.Name, weight, false, wide)).first;
    if (f->second.empty()) return nullptr;
    FaceKey key{f->second, std::max(1, font.PixelHeight()), font.Bold()};
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    TTF_Font* opened = TTF_OpenFont(key.file.c_str(), key.pixels);
    if (!opened) {
      std::fprintf(stderr, "vcl: cannot open font %s: %s\n", key.file.c_str(), TTF_GetError());
      faces_.emplace(key, nullptr);
      return nullptr;
    }
    if (key.bold) {
      const char* style = TTF_FontFaceStyleName(opened);
      if (!style || std::string_view(style).find("Bold") == std::string_view::npos) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    }
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    faces_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(opened));
    return opened;
  }

  const TextMask& mask(const TFont& font, std::string_view utf8) {
    auto key = std::make_tuple(font.Name, font.PixelHeight(), font.Bold(), std::string(utf8));
    auto it = masks_.find(key);
    if (it != masks_.end()) return it->second;
    if (masks_.size() > 512) masks_.clear();
    TextMask& out = masks_[key];
    TTF_Font* f = face(font, kit::decodeUtf8(utf8));
    if (!f || utf8.empty()) return out;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(), white);
    if (!s) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return out;
    out.width = argb->w;
    out.height = argb->h;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < out.width; ++x) out.coverage[static_cast<size_t>(y) * out.width + x] = row[x] >> 24;
    }
    SDL_FreeSurface(argb);
    return out;
  }

 private:
  bool init() {
    if (initialized_) return true;
    if (failed_) return false;
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "vcl: SDL_ttf: %s\n", TTF_GetError());
      failed_ = true;
      return false;
    }
    initialized_ = true;
    return true;
  }

  bool initialized_ = false, failed_ = false;
  std::map<std::tuple<std::string, int, std::u32string>, std::string> files_;
  std::map<FaceKey, std::unique_ptr<TTF_Font, FontCloser>> faces_;
  std::map<std::tuple<std::string, int, bool, std::string>, TextMask> masks_;
};

FontCache& cache() {
  static FontCache instance;
  return instance;
}

}  // namespace

const TextMask& RenderText(const TFont& font, std::string_view utf8) { return cache().mask(font, utf8); }

int TextWidth(const TFont& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  TTF_Font* f = cache().face(font, kit::decodeUtf8(utf8));
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextHeight(const TFont& font) {
  TTF_Font* f = cache().face(font, {});
  return f ? TTF_FontHeight(f) : font.PixelHeight();
}

std::string ToUtf8(std::string_view text) { return kit::toUtf8(text, CodePage()); }

}  // namespace vcl::detail
