/*
 * Opens the engine's window and remembers its size and UTF-8 caption, so a caption set before the
 * window exists is used when it opens.
 */
#include <exgine/engine.h>
#include <exgine/window.h>

#include <kit/app.h>
#include <kit/codepage.h>

namespace exgine {

bool Window::SetMode(bool fullscreen, int width, int height, int /*bitsPerPixel*/, int /*refreshRate*/) {
  // Once an application exists the new size is ignored: the stored one is passed again with the
  // requested full-screen state.
  if (engine_.app()) return engine_.openApp(captionUtf8_, width_, height_, fullscreen);
  if (width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  return engine_.openApp(captionUtf8_, width, height, fullscreen);
}

void Window::SetCaption(std::string_view title) {
  captionUtf8_ = kit::toUtf8(title, kit::codepage::Cyrillic);
  if (kit::App* app = engine_.app()) app->window().setTitle(captionUtf8_);
}

bool Window::isOpen() const { return engine_.app() && engine_.app()->ok(); }

} // namespace exgine
