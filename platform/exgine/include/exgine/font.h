#pragma once
// Bitmap fonts for TextOut: every character of the Windows-1251 code page rendered once into
// one texture, so a line of text is one batch of quads.

#include <array>
#include <memory>
#include <string_view>

namespace exgine {

class FontAtlas {
 public:
  // family as Windows names it (found through the kit's font look-up), size the pixel
  // height, weight 0 or 400 regular, 700 bold; side the texture's side in pixels.
  static std::unique_ptr<FontAtlas> create(std::string_view family, int size, int weight, int side);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Draws 8-bit Windows-1251 text with its top left at (x, y) window pixels, in the current
  // colour, leaving every OpenGL setting as it was.
  void draw(std::string_view text, float x, float y, int viewWidth, int viewHeight) const;
  int width(std::string_view text) const;
  int height() const { return height_; }

 private:
  FontAtlas() = default;
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
  };
  unsigned texture_ = 0;
  int height_ = 0;
  std::array<Glyph, 256> glyphs_{};
};

} // namespace exgine
