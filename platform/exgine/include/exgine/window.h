#pragma once
// The game's window, opened through the kit with an OpenGL context.

#include <string>
#include <string_view>

namespace exgine {

class Engine;

class Window {
 public:
  explicit Window(Engine& engine) : engine_(engine) {}
  // Opens the window of width x height pixels (full screen: desktop-sized, the drawing
  // scaled). Colour depth and refresh rate are the display's. A second call only switches
  // full screen. False when the window cannot open.
  bool SetMode(bool fullscreen, int width, int height, int bitsPerPixel, int refreshRate);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The title, 8-bit Windows-1251.
  void SetCaption(std::string_view title);
  const std::string& caption() const { return captionUtf8_; }
  bool isOpen() const;

 private:
  Engine& engine_;
  int width_ = 0, height_ = 0;
  std::string captionUtf8_ = "eXgine";
};

} // namespace exgine
