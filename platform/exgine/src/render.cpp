/*
 * Sets up projections, clearing and blending, writes text and measures the frame rate. The calls
 * that touch OpenGL check for a context first and do nothing without one. Font numbers index
 * atlases_, where slot 0 is kept for the default font, and both text methods look fonts up through
 * font(). The loop calls countFrame once a frame to feed FPS.
 */
#include <exgine/engine.h>
#include <exgine/font.h>
#include <exgine/render.h>
#include <exgine/window.h>

#include <SDL.h>
#include <GL/gl.h>

#include <cmath>

namespace exgine {

namespace {

bool haveContext() { return SDL_GL_GetCurrentContext() != nullptr; }

// The small default font, font 0.
constexpr const char* kDefaultFamily = "Tahoma";
constexpr int kDefaultSize = 11;

} // namespace

int Fonts::Create(std::string_view family, int size, int weight, int atlasSide) {
  // Sizes outside 1 to 200 yield 0, which as a font number means the default font.
  if (size <= 0 || size > 200) return 0;
  auto atlas = FontAtlas::create(family, size, weight, atlasSide);
  if (!atlas) return 0;
  return render_.addFont(std::move(atlas));
}

Render::Render(Engine& engine) : engine_(engine), fonts_(*this) {}

Render::~Render() = default;

int Render::addFont(std::unique_ptr<FontAtlas> font) {
  // Slot 0 is reserved even while empty, so the first font added gets number 1 and 0 stays free to
  // mean the default.
  if (atlases_.empty()) atlases_.push_back(nullptr); // font 0 is made when first used
  atlases_.push_back(std::move(font));
  return static_cast<int>(atlases_.size()) - 1;
}

// Makes the default font on first use, when a context is sure to exist, and tries again on a later
// call if that failed. The result is null without a context, or when neither the wanted font nor
// the default is there.
const FontAtlas* Render::font(int number) {
  if (!haveContext()) return nullptr;
  if (atlases_.empty()) atlases_.push_back(nullptr);
  if (!atlases_[0]) atlases_[0] = FontAtlas::create(kDefaultFamily, kDefaultSize, 0, 256);
  if (number > 0 && number < static_cast<int>(atlases_.size()) && atlases_[number]) return atlases_[number].get();
  return atlases_[0].get();
}

void Render::Clear(bool color, bool depth, bool stencil) {
  if (!haveContext()) return;
  GLbitfield bits = (color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0) |
                    (stencil ? GL_STENCIL_BUFFER_BIT : 0);
  glViewport(0, 0, engine_.wnd()->Width(), engine_.wnd()->Height());
  glClearColor(0, 0, 0, 1);
  if (bits) glClear(bits);
}

void Render::Set3D(float fovDegrees, float zNear, float zFar) {
  if (!haveContext()) return;
  const int w = engine_.wnd()->Width(), h = engine_.wnd()->Height();
  glViewport(0, 0, w, h);
  const double aspect = h > 0 ? double(w) / h : 1.0;
  // Half the angle in radians is degrees * pi / 360. At 90 degrees f is 1, and an 800 x 600 window
  // divides it by 1.333 to give 0.75 across, so shapes keep their proportions.
  const double f = 1.0 / std::tan(fovDegrees * M_PI / 360.0);
  const double n = zNear, fa = zFar;
  // Stored column by column as OpenGL expects. zNear and zFar must differ, or the depth terms
  // divide by zero.
  const GLdouble m[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0, 2 * fa * n / (n - fa), 0};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(m);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
}

void Render::Set2D(int width, int height) {
  if (!haveContext()) return;
  glViewport(0, 0, engine_.wnd()->Width(), engine_.wnd()->Height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // width and height are drawing units stretched over the whole window: 640 x 480 fills a window
  // of any size.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
}

void Render::Blend(int mode) {
  if (!haveContext()) return;
  if (mode == 1) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

void Render::TextOut(int number, std::string_view text, float x, float y) {
  if (text.empty()) return;
  // The window's size is passed, not the one given to Set2D, so text keeps its pixel size under
  // any projection.
  if (const FontAtlas* f = font(number)) f->draw(text, x, y, engine_.wnd()->Width(), engine_.wnd()->Height());
}

int Render::TextWidth(int number, std::string_view text) {
  const FontAtlas* f = font(number);
  return f ? f->width(text) : 0;
}

// Divides by the time really passed, as a frame seldom ends exactly on the second: 61 frames in
// 1016 ms give 60. FPS stays 0 until the first second is over.
void Render::countFrame(double nowMs) {
  ++framesThisSecond_;
  if (nowMs - secondStartMs_ >= 1000.0) {
    fps_ = static_cast<int>(std::lround(framesThisSecond_ * 1000.0 / (nowMs - secondStartMs_)));
    framesThisSecond_ = 0;
    secondStartMs_ = nowMs;
  }
}

} // namespace exgine
