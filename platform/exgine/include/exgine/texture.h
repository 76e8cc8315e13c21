#pragma once
// Textures for the game's own OpenGL quads.

#include <string_view>

namespace exgine {

class Engine;

class Texture {
 public:
  explicit Texture(Engine& engine) : engine_(engine) {}
  // Loads a picture (BMP, TGA, JPEG, GIF, PNG...; the name found case-insensitively, '\'
  // read as '/'): any size, rows the right way up (texture v 0 is the picture's top row),
  // alpha kept, wrapping by repetition unless clamp; linear filtering when filter is 1,
  // nearest otherwise; mipmaps when mipmap. Returns its number, 0 when the file is missing
  // or unreadable or no window is open (logged).
  unsigned Load(std::string_view file, bool clamp, bool mipmap, int filter);
  // Binds the texture on stage 0 for the next quads; texture 0 switches texturing off.
  void Enable(unsigned texture, int stage);
  void Disable(int stage);

 private:
  Engine& engine_;
};

} // namespace exgine
