/*
 * Opens an SDL window in which a program draws at its own fixed size, through an SDL renderer or
 * an OpenGL context. With scaling on, open() sets up a target of that size, the program draws
 * there, and present() fits it into the window between black bars. handleEvent() takes the way
 * back: it turns mouse positions in the window into positions in the picture and keeps the
 * fullscreen key from the program. The windowed size and fullscreen state are tracked meanwhile,
 * so that close() can save them and a later open() can start from them.
 */
#include <kit/window.h>

#include <kit/harness.h>
#include <kit/screenshot.h>
#include <kit/video.h>

#include "gl_picture.h"

#include <SDL.h>

#include <algorithm>

namespace kit {

Window::Window() = default;

Window::~Window() { close(); }

// Just stored: startPlacement() reads both during open(), so a call on an open window changes
// nothing until it is opened again.
void Window::setPlacementOverride(std::optional<WindowPlacement> size, bool fullscreen) {
  sizeOverride_ = size;
  fullscreenOverride_ = fullscreen;
}

// Each later source overwrites the earlier one, and a size still missing at the end comes from
// options_.
WindowPlacement Window::startPlacement() const {
  // The program's own choice, then what the player left, then the command line.
  WindowPlacement start{0, 0, options_.fullscreen};
  if (!placementFile_.empty()) {
    if (auto remembered = loadWindowPlacement(placementFile_)) {
      start = *remembered;
      // The screen may have become smaller since.
      SDL_Rect usable;
      // Each side is cut on its own: 2560x1440 on a usable 1920x1040 becomes 1920x1040. If the
      // bounds can't be read, the remembered size stands.
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        start.width = std::min(start.width, usable.w);
        start.height = std::min(start.height, usable.h);
      }
    }
  }
  if (sizeOverride_) {
    start.width = sizeOverride_->width;
    start.height = sizeOverride_->height;
    start.fullscreen = false; // a window of that size, unless --fullscreen is given too
  }
  // The override can switch fullscreen on but not off; false leaves what was chosen above.
  if (fullscreenOverride_) start.fullscreen = true;
  // Reached with 0x0 when nothing gave a size, or when the file held a fullscreen flag without a
  // valid one. The flag is kept.
  if (start.width <= 0 || start.height <= 0) {
    start.width = options_.width;
    start.height = options_.height;
  }
  return start;
}

bool Window::open(const WindowOptions& options) {
  // Must run before options_ is replaced, because close() decides by the old options whether the
  // old window's placement is saved.
  close();
  options_ = options;
  // If someone else already started video, initedVideo_ stays false and close() leaves the
  // subsystem running for them.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (options.opengl) useOpenGL();
    if (!initVideo()) return false;
    initedVideo_ = true;
  }
  // A hidden window (a program's stand-in until it knows its size) takes nothing remembered.
  bool placed = options.scaled && !options.hidden;
  WindowPlacement start = placed ? startPlacement() : WindowPlacement{options.width, options.height, false};
  fullscreen_ = start.fullscreen;
  // Kept even when starting in fullscreen, where no size event is recorded, so that leaving
  // fullscreen has a size to go back to.
  windowedWidth_ = start.width;
  windowedHeight_ = start.height;
  Uint32 flags = 0;
  if (options.resizable || options.scaled) flags |= SDL_WINDOW_RESIZABLE;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.opengl) {
    flags |= SDL_WINDOW_OPENGL;
    // SDL picks the window's pixel format when it creates the window, so these attributes have to
    // be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width,
                             start.height, flags);
  if (!window_) return false;
  // A 640x480 picture lets the window shrink to 160x120, while a 32x16 one stops at its own 32x16.
  if (options.scaled) SDL_SetWindowMinimumSize(window_, std::min(options.width, 160), std::min(options.height, 120));
  bool ok = options.opengl ? openGL() : openRenderer();
  if (!ok) close();
  return ok;
}

// Fails only when there is no context. Creating the context also makes it current, which the swap
// interval and the picture's GL objects depend on.
bool Window::openGL() {
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) return false;
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
  if (options_.scaled) {
    glPicture_ = std::make_unique<GlPicture>();
    // Without framebuffer objects the program draws straight into the window.
    if (!glPicture_->create(options_.width, options_.height)) glPicture_.reset();
  }
  return true;
}

// Tries an accelerated renderer unless software was asked for, then a software one, which is
// created without the vsync flag.
bool Window::openRenderer() {
  Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!options_.softwareRenderer)
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags | SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) return false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (options_.scaled) {
    scaledTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, options_.width,
                                      options_.height);
    if (scaledTarget_) {
      // The finished picture replaces what is under it in the window instead of being blended with
      // it.
      SDL_SetTextureBlendMode(scaledTarget_, SDL_BLENDMODE_NONE);
      // Stays bound after this, so the program's drawing lands in the picture without its knowing.
      // A new target's contents are undefined, hence the clear.
      SDL_SetRenderTarget(renderer_, scaledTarget_);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      return true;
    }
  }
  // Unscaled, or no target textures: the renderer scales to the window itself.
  SDL_RenderSetLogicalSize(renderer_, options_.width, options_.height);
  return true;
}

// May be called repeatedly, or after an open() that got only part of the way: each piece is tested
// and then reset. Textures go before the renderer, since SDL_DestroyRenderer frees its textures
// too, and the window goes after both the renderer and the context.
void Window::close() {
  if (window_ && !options_.hidden) savePlacement();
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  frameWidth_ = frameHeight_ = 0;
  if (scaledTarget_) SDL_DestroyTexture(scaledTarget_);
  scaledTarget_ = nullptr;
  // Has to happen while the context still exists, as the picture's objects live in it.
  if (glPicture_) glPicture_->destroy();
  glPicture_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  gl_ = nullptr;
  window_ = nullptr;
  // A press or toggle key begun in this window must not affect the releases seen by the next one.
  buttonsDown_ = 0;
  swallowedKey_ = SDL_SCANCODE_UNKNOWN;
  if (initedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  initedVideo_ = false;
}

bool Window::glPictureValid() const { return glPicture_ && glPicture_->valid(); }

// Zero is OpenGL's name for the window's own framebuffer, so the result can be bound whether or
// not there is a picture.
unsigned Window::framebuffer() const { return glPictureValid() ? glPicture_->framebuffer() : 0; }

// The size is the windowed one even during fullscreen, so that is what gets saved.
WindowPlacement Window::placement() const { return {windowedWidth_, windowedHeight_, fullscreen_}; }

// A failure is only logged: this runs from close(), and so from the destructor, where nobody could
// handle it.
void Window::savePlacement() const {
  if (placementFile_.empty() || !options_.scaled) return;
  std::string error;
  if (!saveWindowPlacement(placementFile_, placement(), &error))
    SDL_Log("cannot save the window's size: %s", error.c_str());
}

void Window::setTitle(const std::string& utf8Title) {
  if (window_) SDL_SetWindowTitle(window_, utf8Title.c_str());
}

void Window::setFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  // Set only after SDL accepted the switch; a refused one leaves the recorded state matching the
  // window.
  fullscreen_ = on;
  // Not every video driver gives the window its size back.
  if (!on && windowedWidth_ > 0 && windowedHeight_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

// Measured in window coordinates, the unit of mouse events. present() uses output pixels instead,
// which can be more numerous on a high-density display.
PictureRect Window::pictureRect() const {
  if (!window_) return {};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (!scaled()) return {0, 0, w, h, w == options_.width && h == options_.height};
  return fitPicture(options_.width, options_.height, w, h);
}

// Either Alt key counts, as KMOD_ALT covers both, and so does the keypad's Enter.
bool Window::isToggleKey(const SDL_KeyboardEvent& key) const {
  SDL_Scancode code = key.keysym.scancode;
  bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
  return code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT));
}

// True means the program should get the event, false that it was used up here. Mouse events may be
// rewritten in place on the way.
bool Window::handleEvent(SDL_Event& event) {
  if (!window_) return true;
  Uint32 id = SDL_GetWindowID(window_);
  switch (event.type) {
    case SDL_KEYDOWN:
      if (!options_.scaled || event.key.windowID != id || !isToggleKey(event.key)) return true;
      // Holding the key would otherwise flip the mode at the repeat rate. The repeats are still
      // swallowed.
      if (!event.key.repeat) toggleFullscreen();
      // Remembered so that the release is swallowed too; the program would otherwise see a key go
      // up that never went down. Alt may be let go first, since the release is matched by scancode
      // alone.
      swallowedKey_ = event.key.keysym.scancode;
      return false;
    case SDL_KEYUP:
      if (swallowedKey_ == SDL_SCANCODE_UNKNOWN || event.key.keysym.scancode != swallowedKey_) return true;
      swallowedKey_ = SDL_SCANCODE_UNKNOWN;
      return false;
    case SDL_WINDOWEVENT:
      // A 640x480 window going to 1920x1080 fullscreen must keep 640x480 as its windowed size.
      // Both SDL's flag and fullscreen_ are tested, because they can disagree while a switch is
      // under way.
      if (event.window.windowID == id && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
          !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) && !fullscreen_) {
        windowedWidth_ = event.window.data1;
        windowedHeight_ = event.window.data2;
      }
      return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return mapMouse(event);
    default:
      return true;
  }
}

bool Window::mapMouse(SDL_Event& event) {
  Uint32 id = SDL_GetWindowID(window_);
  PictureRect rect = pictureRect();
  // Rewrites the coordinates even for a point on the bars; the result tells whether it was inside
  // the picture.
  auto map = [&](Sint32& x, Sint32& y) {
    LogicalPoint p = toLogical(rect, options_.width, options_.height, x, y);
    x = p.x;
    y = p.y;
    return p.inside;
  };
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.windowID != id) return true;
      // Scripted positions are taken as picture coordinates already, so mapping them would scale
      // them twice.
      if (event.motion.which != kScriptedMouse) {
        // The result is ignored: motion over the bars still reaches the program.
        map(event.motion.x, event.motion.y);
        // Relative mode reports the device's own movement; otherwise the movement is the
        // picture's.
        if (!SDL_GetRelativeMouseMode()) {
          // The last position may be a script's, anywhere in int's range.
          auto relative = [](Sint32 to, Sint32 from) {
            // INT32_MAX minus -1 does not fit in 32 bits, so the difference is taken in 64 and cut
            // back to INT32_MAX.
            return static_cast<Sint32>(std::clamp<long long>(static_cast<long long>(to) - from, INT32_MIN, INT32_MAX));
          };
          event.motion.xrel = relative(event.motion.x, lastX_);
          event.motion.yrel = relative(event.motion.y, lastY_);
        }
      }
      // Also updated by scripted motion and in relative mode, so the next difference starts from
      // the position the program last saw.
      lastX_ = event.motion.x;
      lastY_ = event.motion.y;
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.windowID != id) return true;
      bool inside = event.button.which == kScriptedMouse || map(event.button.x, event.button.y);
      Uint32 bit = SDL_BUTTON(event.button.button);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A press on a bar is dropped without setting its bit, which makes its release below be
        // dropped as well.
        if (!inside) return false;
        buttonsDown_ |= bit;
        return true;
      }
      // A release belongs to the program when it saw the press, wherever the pointer is now.
      bool pressed = buttonsDown_ & bit;
      buttonsDown_ &= ~bit;
      return pressed;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.windowID == id && event.wheel.which != kScriptedMouse)
        map(event.wheel.mouseX, event.wheel.mouseY);
      return true;
    default:
      return true;
  }
}

// Without a scaled target the pointer is null, which SDL takes as the window itself, so callers
// need not tell the two cases apart.
void Window::useTarget() {
  if (renderer_) SDL_SetRenderTarget(renderer_, scaledTarget_);
}

bool Window::blit(const uint32_t* argb, int width, int height, int pitchBytes) {
  if (!renderer_ || !argb || width <= 0 || height <= 0) return false;
  // The texture is reused while the frame size stays the same. After a failed creation frame_ is
  // null, so the next call tries again.
  if (!frame_ || frameWidth_ != width || frameHeight_ != height) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!frame_) return false;
    frameWidth_ = width;
    frameHeight_ = height;
  }
  if (SDL_UpdateTexture(frame_, nullptr, argb, pitchBytes) != 0) return false;
  // The program may have bound a target of its own; the frame has to go to the picture, stretched
  // over all of it.
  useTarget();
  return SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) == 0;
}

void Window::clear(SDL_Color color) {
  if (!renderer_) return;
  useTarget();
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
}

// Gives the picture at its own size, before scaling and bars. The renderer's previous target is
// put back afterwards.
Image Window::capture() const {
  if (renderer_) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scaledTarget_);
    Image image = readRendererPixels(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    // The RGB888 target stores no alpha, so each pixel is made opaque: 0x00C80000 becomes
    // 0xFFC80000.
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;
    return image;
  }
  if (gl_) return readGLPixels(options_.width, options_.height);
  return {};
}

void Window::finishDrawing() {
  if (renderer_) {
    SDL_RenderFlush(renderer_);
  } else if (gl_) {
    // Looked up once, at the first call that has a context, and kept for the life of the process.
    static const auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (finish) finish();
  }
}

void Window::present() {
  if (renderer_ && scaledTarget_) {
    // From here drawing goes to the window; viewport, clip and scale are reset so that the bars
    // and the picture can reach all of it.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1, 1);
    Uint8 r, g, b, a;
    // Saved around the black clear, so the program finds its own draw colour unchanged in the next
    // frame.
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    PictureRect rect = fitPicture(options_.width, options_.height, w, h);
    // At a whole multiple each picture pixel becomes an equal block and stays sharp; at other
    // sizes nearest would give pixels of uneven width, so they are smoothed.
    SDL_SetTextureScaleMode(scaledTarget_, rect.wholeMultiple ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_Rect to{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderCopy(renderer_, scaledTarget_, nullptr, &to);
    SDL_RenderPresent(renderer_);
    // Without this the next frame would be drawn straight into the window.
    SDL_SetRenderTarget(renderer_, scaledTarget_);
  } else if (renderer_) {
    SDL_RenderPresent(renderer_);
  } else if (gl_ && glPictureValid()) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glPicture_->present(window_, fitPicture(options_.width, options_.height, w, h), h);
  } else if (gl_) {
    SDL_GL_SwapWindow(window_);
  }
}

} // namespace kit
