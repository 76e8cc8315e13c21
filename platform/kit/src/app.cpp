#include <kit/app.h>

#include <kit/message_box.h>
#include <kit/video.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace kit {

App::App(int argc, const char* const* argv, AppOptions options) : options_(std::move(options)), input_(options_.codepage) {
  try {
    harness_ = std::make_unique<Harness>(argc, argv, options_.frameMs);
  } catch (const HarnessError& e) {
    error_ = e.what();
    std::fprintf(stderr, "%s\n", error_.c_str());
    harness_ = std::make_unique<Harness>(HarnessOptions{}, options_.frameMs);
    return;
  }
  if (options_.window.opengl) useOpenGL();
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || !initVideo()) {
    error_ = std::string("cannot start SDL: ") + SDL_GetError();
    std::fprintf(stderr, "%s\n", error_.c_str());
    return;
  }
  sdlInited_ = true;
  WindowOptions windowOptions = options_.window;
  if (harness_->virtualTime()) windowOptions.vsync = false;
  if (!window_.open(windowOptions)) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    showMessage(windowOptions.title, error_, MessageKind::Error);
    return;
  }
  harness_->setWindow(window_.sdl());
  if (options_.audio) audio_.open();
  ok_ = true;
}

App::~App() {
  audio_.close();
  window_.close();
  if (sdlInited_) SDL_Quit();
}

void App::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    input_.handle(event);
    if (event_) event_(event);
    bool closing = event.type == SDL_QUIT ||
                   (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    if (closing && (!close_ || close_())) quitting_ = true;
  }
}

bool App::runFrame() {
  if (!ok_ || quitting_ || harness_->done()) return false;
  harness_->beginFrame();
  input_.beginFrame();
  pollEvents();
  timers_.run(harness_->nowMs());
  if (frame_) frame_();
  // The screenshot is taken before presenting, when the back buffer still holds the frame:
  // on the harness's last frame, or on the frame the program decided to quit.
  if (window_.renderer()) {
    if (quitting_) harness_->finish(window_.renderer());
    else harness_->endFrame(window_.renderer());
  } else {
    if (quitting_) harness_->finishGL(window_.width(), window_.height());
    else harness_->endFrameGL(window_.width(), window_.height());
  }
  window_.present();
  harness_->nextFrame();
  if (!harness_->virtualTime()) pace();
  return !quitting_ && !harness_->done();
}

void App::pace() {
  // Without vsync (or where the driver ignores it) the loop would spin; it waits out the rest
  // of the frame instead, and at least yields once so the desktop stays responsive.
  double frameEnd = lastFrameMs_ + options_.frameMs;
  double now = harness_->nowMs();
  if (now < frameEnd - 1) SDL_Delay(static_cast<Uint32>(frameEnd - now));
  else SDL_Delay(0);
  lastFrameMs_ = std::max(frameEnd, harness_->nowMs() - options_.frameMs);
}

int App::run() {
  if (!ok_) return 1;
  // The timers count from the first frame, not from the time the window took to open.
  if (harness_->frame() == 0 && !harness_->virtualTime()) harness_->clock().restart();
  while (runFrame()) {
  }
  bool saved = window_.renderer() ? harness_->finish(window_.renderer())
                                  : harness_->finishGL(window_.width(), window_.height());
  return saved ? 0 : 1;
}

} // namespace kit
