/*
 * Gives a program an off-screen picture of fixed size to draw into and stretches it into the
 * window with black bars around it. create() makes the framebuffer and leaves it bound; present()
 * copies it, swaps, and binds it again, so what the program draws in between lands in the picture.
 * Each step first asks functions() for the OpenGL entry points, which needs a current context. A
 * non-zero framebuffer_ stands for the whole picture.
 */
#include "gl_picture.h"

#include <type_traits>

namespace kit {
namespace {

// kFramebuffer binds the read and the draw side at once; a blit needs the two separate targets to
// copy from one framebuffer to another.
constexpr unsigned kFramebuffer = 0x8D40, kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9;
constexpr unsigned kRenderbuffer = 0x8D41, kRgba8 = 0x8058, kDepth24Stencil8 = 0x88F0;
constexpr unsigned kColorAttachment0 = 0x8CE0, kDepthStencilAttachment = 0x821A;
constexpr unsigned kFramebufferComplete = 0x8CD5, kColorBufferBit = 0x4000;
constexpr unsigned kNearest = 0x2600, kLinear = 0x2601, kScissorTest = 0x0C11;
constexpr unsigned kColorClearValue = 0x0C22, kColorWritemask = 0x0C23;

struct Gl {
  void (*genFramebuffers)(int, unsigned*);
  void (*deleteFramebuffers)(int, const unsigned*);
  void (*bindFramebuffer)(unsigned, unsigned);
  void (*genRenderbuffers)(int, unsigned*);
  void (*deleteRenderbuffers)(int, const unsigned*);
  void (*bindRenderbuffer)(unsigned, unsigned);
  void (*renderbufferStorage)(unsigned, unsigned, int, int);
  void (*framebufferRenderbuffer)(unsigned, unsigned, unsigned, unsigned);
  unsigned (*checkFramebufferStatus)(unsigned);
  void (*blitFramebuffer)(int, int, int, int, int, int, int, int, unsigned, unsigned);
  void (*viewport)(int, int, int, int);
  void (*clearColor)(float, float, float, float);
  void (*clear)(unsigned);
  void (*colorMask)(unsigned char, unsigned char, unsigned char, unsigned char);
  void (*getFloatv)(unsigned, float*);
  void (*getBooleanv)(unsigned, unsigned char*);
  unsigned char (*isEnabled)(unsigned);
  void (*enable)(unsigned);
  void (*disable)(unsigned);

  // Stops at the first name the driver lacks and leaves the later pointers as they were, so the
  // table may be used only after a true result. get() takes the pointer type from the member
  // itself, which keeps each cast in step with its declaration.
  bool load() {
    auto get = [](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
      return fn != nullptr;
    };
    return get(genFramebuffers, "glGenFramebuffers") && get(deleteFramebuffers, "glDeleteFramebuffers") &&
           get(bindFramebuffer, "glBindFramebuffer") && get(genRenderbuffers, "glGenRenderbuffers") &&
           get(deleteRenderbuffers, "glDeleteRenderbuffers") && get(bindRenderbuffer, "glBindRenderbuffer") &&
           get(renderbufferStorage, "glRenderbufferStorage") &&
           get(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           get(checkFramebufferStatus, "glCheckFramebufferStatus") && get(blitFramebuffer, "glBlitFramebuffer") &&
           get(viewport, "glViewport") && get(clearColor, "glClearColor") && get(clear, "glClear") &&
           get(colorMask, "glColorMask") && get(getFloatv, "glGetFloatv") && get(getBooleanv, "glGetBooleanv") &&
           get(isEnabled, "glIsEnabled") && get(enable, "glEnable") && get(disable, "glDisable");
  }
};

// The table is filled anew on every call, since on some platforms an entry point belongs to the
// context that was current at the lookup. Null means no current context or a missing function.
Gl* functions() {
  static Gl gl;
  if (!SDL_GL_GetCurrentContext() || !gl.load()) return nullptr;
  return &gl;
}

} // namespace

// An earlier picture goes first, even if the new size is then refused, so a false result always
// leaves no picture behind.
bool GlPicture::create(int width, int height) {
  destroy();
  Gl* gl = functions();
  if (!gl || width <= 0 || height <= 0) return false;
  gl->genFramebuffers(1, &framebuffer_);
  gl->genRenderbuffers(1, &color_);
  gl->genRenderbuffers(1, &depth_);
  gl->bindRenderbuffer(kRenderbuffer, color_);
  gl->renderbufferStorage(kRenderbuffer, kRgba8, width, height);
  gl->bindRenderbuffer(kRenderbuffer, depth_);
  gl->renderbufferStorage(kRenderbuffer, kDepth24Stencil8, width, height);
  gl->bindRenderbuffer(kRenderbuffer, 0);
  gl->bindFramebuffer(kFramebuffer, framebuffer_);
  gl->framebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, color_);
  gl->framebufferRenderbuffer(kFramebuffer, kDepthStencilAttachment, kRenderbuffer, depth_);
  // Whether this pair of formats works together is up to the driver. On a refusal destroy() also
  // binds the window's own framebuffer again.
  if (gl->checkFramebufferStatus(kFramebuffer) != kFramebufferComplete) {
    destroy();
    return false;
  }
  width_ = width;
  height_ = height;
  // The context's first viewport is the window's size, which need not be the picture's.
  gl->viewport(0, 0, width, height);
  return true;
}

// Needs the picture's context to be current: without one the names are only forgotten, not
// deleted. A second call does nothing.
void GlPicture::destroy() {
  if (!framebuffer_) return;
  if (Gl* gl = functions()) {
    gl->bindFramebuffer(kFramebuffer, 0);
    gl->deleteFramebuffers(1, &framebuffer_);
    gl->deleteRenderbuffers(1, &color_);
    gl->deleteRenderbuffers(1, &depth_);
  }
  framebuffer_ = color_ = depth_ = 0;
}

void GlPicture::present(SDL_Window* window, const PictureRect& rect, int outHeight) {
  Gl* gl = functions();
  if (!gl || !framebuffer_) {
    SDL_GL_SwapWindow(window);
    return;
  }
  // The program's clear colour, write mask and scissor survive the bars being cleared.
  float clearColor[4];
  unsigned char mask[4];
  gl->getFloatv(kColorClearValue, clearColor);
  gl->getBooleanv(kColorWritemask, mask);
  // The scissor box clips both the clear and the blit, and the write mask limits the clear; left
  // on, they could keep parts of an older frame in the bars.
  bool scissor = gl->isEnabled(kScissorTest);
  if (scissor) gl->disable(kScissorTest);
  gl->colorMask(1, 1, 1, 1);

  gl->bindFramebuffer(kDrawFramebuffer, 0);
  gl->clearColor(0, 0, 0, 1);
  gl->clear(kColorBufferBit);
  gl->bindFramebuffer(kReadFramebuffer, framebuffer_);
  // With outHeight 1000, rect.y 100 and rect.height 600, bottom is 300: the gap below the picture,
  // not the one above it.
  int bottom = outHeight - rect.y - rect.height; // OpenGL counts rows from the bottom
  // At a whole multiple, nearest turns each pixel into an equal block; at other sizes it would
  // make some rows thicker than others, so linear blends them.
  gl->blitFramebuffer(0, 0, width_, height_, rect.x, bottom, rect.x + rect.width, bottom + rect.height,
                      kColorBufferBit, rect.wholeMultiple ? kNearest : kLinear);
  SDL_GL_SwapWindow(window);
  gl->bindFramebuffer(kFramebuffer, framebuffer_);

  gl->clearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
  gl->colorMask(mask[0], mask[1], mask[2], mask[3]);
  if (scissor) gl->enable(kScissorTest);
}

} // namespace kit
