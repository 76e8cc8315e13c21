#pragma once
// Frame set-up for the fixed-function OpenGL pipeline, the frame rate and text.

#include <memory>
#include <string_view>
#include <vector>

namespace exgine {

class Engine;
class FontAtlas;
class Render;

// Makes fonts for TextOut; the first one made is font 1 (font 0 is the small default).
class Fonts {
 public:
  explicit Fonts(Render& render) : render_(render) {}
  // Returns the font's number, or 0 (the default font stands in) when it cannot be made.
  int Create(std::string_view family, int size, int weight, int atlasSide);

 private:
  Render& render_;
};

class Render {
 public:
  explicit Render(Engine& engine);
  ~Render();

  void Clear(bool color, bool depth, bool stencil);
  // Perspective projection with fovDegrees vertically, identity model view, depth test on.
  void Set3D(float fovDegrees, float zNear, float zFar);
  // Pixel coordinates: origin top left, y down, width x height over the window; identity
  // model view, depth test off.
  void Set2D(int width, int height);
  // Frames drawn in the last whole second of the loop's clock.
  int FPS() const { return fps_; }
  // 1: alpha blending (source alpha, one minus source alpha); 0: off.
  void Blend(int mode);
  Fonts* Font() { return &fonts_; }
  // 8-bit Windows-1251 text in the current colour with its top left at (x, y) window pixels.
  // An unknown font number writes with font 0.
  void TextOut(int font, std::string_view text, float x, float y);
  int TextWidth(int font, std::string_view text);

  // For the loop: counts a frame at the loop's time.
  void countFrame(double nowMs);
  int addFont(std::unique_ptr<FontAtlas> font);

 private:
  const FontAtlas* font(int number);

  Engine& engine_;
  Fonts fonts_;
  std::vector<std::unique_ptr<FontAtlas>> atlases_; // [0] the default font
  int fps_ = 0;
  int framesThisSecond_ = 0;
  double secondStartMs_ = 0;
};

} // namespace exgine
