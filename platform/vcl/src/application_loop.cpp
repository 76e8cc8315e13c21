// The application's loop on the platform kit: one window the size of the main form's client
// area, the form painted into it every frame, input routed to the form.

#include <kit/app.h>
#include <kit/output_failure.h>
#include <kit/texture.h>
#include <kit/vkeys.h>

#include <SDL.h>

#include "text_raster.h"
#include "vcl/application.h"
#include "vcl/exception.h"

namespace vcl {

// Declared inside the class but defined only here, so code using TApplication needs no knowledge
// of the kit's texture type.
struct TApplication::FrameTexture {
  kit::Texture texture;
};

TApplication::TApplication() : TComponent(nullptr) {}

// The components go first, while the window and renderer still exist. The texture belongs to the
// app's renderer, so it has to go before app_. After a finished Run both pointers are already null
// and the resets do nothing.
TApplication::~TApplication() {
  DestroyComponents();
  texture_.reset();
  app_.reset();
}

void TApplication::Initialize(int argc, char** argv) {
  if (app_) return;
  std::vector<const char*> args;
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  if (args.empty()) args.push_back("vcl");
  kit::AppOptions options;
  // The window opens for real when the main form is shown and its size is known.
  options.window.hidden = true;
  options.window.width = 64;
  options.window.height = 64;
  options.audio = false;  // the sound library opens the device itself
  options.codepage = CodePage() == 65001 ? 1252 : CodePage();
  app_ = std::make_unique<kit::App>(static_cast<int>(args.size()), args.data(), options);
  if (!app_->ok()) throw Exception("Cannot start the application: " + app_->error());
}

uint64_t TApplication::Now() const {
  if (!app_) return SDL_GetTicks64();
  return static_cast<uint64_t>(app_->nowMs());
}

// Needs app_ and the form's final client size. Each side is raised to at least 1, so a form 0 by
// 50 gets a window 1 by 50. The texture and frame_ take the same size, which paintFrame relies on
// when it uploads one into the other.
void TApplication::openWindow(TForm& form) {
  kit::WindowOptions w;
  w.title = detail::ToUtf8(form.Caption);
  w.width = std::max(1, form.ClientWidth);
  w.height = std::max(1, form.ClientHeight);
  w.resizable = form.BorderStyle == bsSizeable || form.BorderStyle == bsSizeToolWin;
  // Under the harness's virtual time, frames are not held back to the display's refresh.
  w.vsync = !app_->harness().virtualTime();
  if (!app_->window().open(w)) throw Exception(std::string("Cannot open the window: ") + SDL_GetError());
  app_->harness().setWindow(app_->window().sdl());
  form.handle_ = app_->window().sdl();
  // A designed position is the client area's top-left corner on the screen.
  if (form.Position == poDesigned && (form.Left != 0 || form.Top != 0))
    SDL_SetWindowPosition(app_->window().sdl(), form.Left, form.Top);
  // The surface borrows the icon's pixels, with rows of width * 4 bytes (128 for a 32-pixel icon).
  // SDL copies them when the icon is set, so the surface can be freed at once.
  if (!form.Icon.Empty()) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(form.Icon.Pixels().data(), form.Icon.Width(),
                                                           form.Icon.Height(), 32, form.Icon.Width() * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
      SDL_SetWindowIcon(app_->window().sdl(), icon);
      SDL_FreeSurface(icon);
    }
  }
  texture_ = std::make_unique<FrameTexture>();
  texture_->texture = kit::Texture::streaming(app_->renderer(), w.width, w.height);
  frame_ = std::make_unique<TBitmap>(w.width, w.height);
}

namespace {

// Each KMOD mask covers the left and right key, so right Shift with left Ctrl gives ssShift |
// ssCtrl.
TShiftState shiftOf(uint16_t mods) {
  TShiftState s = 0;
  if (mods & KMOD_SHIFT) s |= ssShift;
  if (mods & KMOD_CTRL) s |= ssCtrl;
  if (mods & KMOD_ALT) s |= ssAlt;
  return s;
}

TMouseButton buttonOf(kit::MouseButton b) {
  if (b == kit::MouseButton::Right) return mbRight;
  if (b == kit::MouseButton::Middle) return mbMiddle;
  return mbLeft;
}

}  // namespace

// The form is drawn in memory first, then uploaded with a row length of width * 4 bytes. The null
// rectangles stretch the whole texture over the whole target.
void TApplication::paintFrame(TForm& form) {
  form.PaintTo(*frame_);
  if (!texture_ || !texture_->texture) return;
  texture_->texture.update(frame_->Pixels().data(), frame_->Width() * 4);
  app_->window().useTarget();
  SDL_RenderCopy(app_->renderer(), texture_->texture.sdl(), nullptr, nullptr);
}

int TApplication::Run() {
  if (!app_) Initialize(0, nullptr);
  if (!mainForm_) return 0;
  TForm& form = *mainForm_;
  Guard([&] { openWindow(form); });
  if (form.OnShow) Guard([&] { form.OnShow(&form); });

  // The callback holds a reference to the form, so it must be cleared before the form is
  // destroyed. Each event has its own Guard.
  app_->input().onEvent = [this, &form](const kit::InputEvent& e) {
    const TShiftState shift = shiftOf(e.mods);
    Guard([&] {
      switch (e.type) {
        case kit::InputEvent::Type::KeyDown: form.DispatchKeyDown(static_cast<uint16_t>(e.vk), shift); break;
        case kit::InputEvent::Type::KeyUp: form.DispatchKeyUp(static_cast<uint16_t>(e.vk), shift); break;
        case kit::InputEvent::Type::Char:
          // DispatchKeyPress takes a single char, so a character with a negative byte value is
          // dropped.
          if (e.byte >= 0) form.DispatchKeyPress(static_cast<char>(e.byte));
          break;
        case kit::InputEvent::Type::MouseMove: form.DispatchMouseMove(shift, e.x, e.y); break;
        case kit::InputEvent::Type::MouseDown: form.DispatchMouseDown(buttonOf(e.button), shift, e.x, e.y); break;
        case kit::InputEvent::Type::MouseUp: form.DispatchMouseUp(buttonOf(e.button), shift, e.x, e.y); break;
        case kit::InputEvent::Type::Wheel: break;
      }
    });
  };
  // Real focus changes are ignored under virtual time, so a scripted run does not depend on what
  // the desktop does.
  app_->onEvent([this](const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || app_->harness().virtualTime()) return;
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED: active_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED: active_ = false; break;
      default: break;
    }
  });
  app_->onClose([&form] {
    form.Close();
    return form.Closing();
  });
  // Idle handlers, timers among them, run before painting, so what they change shows in the same
  // frame. A close they cause is also noticed at once, and that frame is still painted after
  // quit().
  app_->onFrame([this, &form] {
    RunIdleHandlers(Now());
    if (form.Closing() || terminated_) app_->quit();
    paintFrame(form);
  });
  int code = app_->run();
  app_->input().onEvent = nullptr;
  // The forms go while the platform still stands: their OnDestroy may still use it.
  DestroyComponents();
  mainForm_ = nullptr;
  texture_.reset();
  frame_.reset();
  app_.reset();
  // A nonzero code from the loop wins over ExitCode, and a failed output turns only a 0 into 1:
  // loop 0 with ExitCode 3 returns 3. ExitCode is read after the forms are gone, so OnDestroy can
  // still set it.
  if (code == 0) code = ExitCode;
  // The forms' state logs were put in place with them: a failure there counts too.
  return code == 0 && kit::outputFailed() ? 1 : code;
}

// Without a window yet, only the idle handlers run. Otherwise a whole frame runs inside the
// caller, so handlers may be entered again before this returns.
void TApplication::ProcessMessages() {
  if (!app_ || !mainForm_ || !texture_) {
    RunIdleHandlers(Now());
    return;
  }
  app_->runFrame();
}

}  // namespace vcl
