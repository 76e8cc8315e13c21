#pragma once
// Text drawn with SDL2_ttf from the font files kit::findFontFile chooses. A font opened by
// family name covers Latin and Cyrillic; a text with characters its face lacks is drawn
// with a face that has them, so no text shows empty boxes. Texts are UTF-8; textFromBytes()
// converts an 8-bit game text first.

#include <kit/image.h>
#include <kit/texture.h>

#include <SDL_pixels.h>

#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace kit {

struct TextSize {
  int width = 0;
  int height = 0;
};

class Font {
 public:
  Font() = default;
  // pixelSize is the em height in pixels (a Windows font's negative lfHeight). Weight
  // 100..900 (400 regular, 700 bold).
  static Font open(std::string_view family, int pixelSize, int weight = 400, bool italic = false);
  static Font openFile(const std::string& file, int pixelSize);

  bool valid() const { return face_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::string& file() const { return file_; }
  int pixelSize() const { return size_; }
  int height() const;   // ascent + descent
  int ascent() const;
  int lineSkip() const; // distance between baselines
  void setUnderline(bool on);

  TextSize measure(std::string_view utf8) const;
  // One line, ARGB8888, transparent around the glyphs; antialiased unless told otherwise.
  SurfacePtr render(std::string_view utf8, SDL_Color color, bool antialias = true) const;
  // Several lines: broken at '\n' and, when wrapWidth > 0, between words to fit wrapWidth.
  SurfacePtr renderWrapped(std::string_view utf8, SDL_Color color, int wrapWidth) const;
  Image renderImage(std::string_view utf8, SDL_Color color, bool antialias = true) const;
  Texture renderTexture(SDL_Renderer* renderer, std::string_view utf8, SDL_Color color, bool antialias = true) const;
  // Renders and draws at (x, y), the top left of the text's box; returns its size.
  TextSize draw(SDL_Renderer* renderer, std::string_view utf8, int x, int y, SDL_Color color) const;

  TTF_Font* ttf() const { return face_.get(); }

 private:
  // The face to draw utf8 with: this one, or a fallback that covers its characters.
  TTF_Font* faceFor(const std::u32string& text) const;

  std::shared_ptr<TTF_Font> face_;
  std::string family_;
  std::string file_;
  int size_ = 0;
  int weight_ = 400;
  bool italic_ = false;
  bool underline_ = false;
  mutable std::shared_ptr<TTF_Font> fallback_;
  mutable std::u32string fallbackCovers_;
};

// 8-bit text in a Windows code page to the UTF-8 the font functions take.
std::string textFromBytes(std::string_view bytes, int codepage = 1251);

} // namespace kit
