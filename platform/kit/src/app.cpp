#include <kit/app.h>

#include <kit/message_box.h>
#include <kit/output_failure.h>
#include <kit/paths.h>
#include <kit/video.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

namespace kit {

namespace {
std::string programName(int argc, const char* const* argv) {
  return argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : std::string("program");
}
} // namespace

App::App(int argc, const char* const* argv, AppOptions options) : options_(std::move(options)), input_(options_.codepage) {
  try {
    harness_ = std::make_unique<Harness>(argc, argv, options_.frameMs);
  } catch (const HarnessError& e) {
    error_ = e.what();
    std::fprintf(stderr, "%s: %s\n", programName(argc, argv).c_str(), error_.c_str());
    harness_ = std::make_unique<Harness>(HarnessOptions{}, options_.frameMs);
    return;
  }
  if (options_.window.opengl) useOpenGL();
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || !initVideo()) {
    error_ = std::string("cannot start SDL: ") + SDL_GetError();
    std::fprintf(stderr, "%s: %s\n", programName(argc, argv).c_str(), error_.c_str());
    return;
  }
  sdlInited_ = true;
  placeWindow(argc > 0 && argv[0] ? argv[0] : "");
  WindowOptions windowOptions = options_.window;
  if (harness_->virtualTime()) windowOptions.vsync = false;
  if (!window_.open(windowOptions)) {
    error_ = std::string("cannot open the window: ") + SDL_GetError();
    showMessage(windowOptions.title, error_, MessageKind::Error);
    return;
  }
  harness_->setWindow(window_.sdl());
  setWindowIcon();
  if (options_.audio) audio_.open();
  ok_ = true;
}

void App::placeWindow(const std::string& argv0) {
  const HarnessOptions& o = harness_->options();
  window_.setPlacementOverride(o.window, o.fullscreen);
  // Scripted runs neither read nor change what the player left.
  if (o.scripted()) return;
  std::string name = options_.name.empty() ? std::filesystem::path(argv0).filename().string() : options_.name;
  if (name.empty()) return;
  std::error_code ec;
  std::filesystem::path base = o.dataDir.empty() ? std::filesystem::current_path(ec) : o.dataDir;
  window_.setPlacementFile(userDir(name, base, UserFiles::config) / "window.ini");
}

void App::setWindowIcon() {
  // The program's icon, drawn at build time into its data folder (the working folder now).
  const std::filesystem::path file = findFile("window-icon.png");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return; // a program without one (tests, small tools)
  if (SDL_Surface* icon = IMG_Load(file.c_str())) {
    SDL_SetWindowIcon(window_.sdl(), icon);
    SDL_FreeSurface(icon);
  }
}

App::~App() {
  frameTimes_.save();
  audio_.close();
  window_.close();
  if (sdlInited_) SDL_Quit();
}

void App::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (!window_.handleEvent(event)) continue; // a full-screen toggle, a click on the bars
    harness_->record(event);
    input_.handle(event);
    if (event_) event_(event);
    bool closing = event.type == SDL_QUIT ||
                   (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    if (closing && (!close_ || close_())) quitting_ = true;
  }
}

bool App::runFrame() {
  if (!ok_ || quitting_ || harness_->done()) return false;
  // A run whose record cannot be written ends (the failure was said when it happened).
  if (outputFailed()) {
    quitting_ = true;
    return false;
  }
  frameTimes_.frameStarts();
  harness_->beginFrame();
  input_.beginFrame();
  pollEvents();
  timers_.run(harness_->nowMs());
  if (frame_) frame_();
  frameTimes_.workDone();
  // Measured, the drawing the renderer or OpenGL would do while presenting is timed apart.
  if (frameTimes_.measuring()) window_.finishDrawing();
  frameTimes_.renderingDone();
  // The screenshot is taken before presenting, when the back buffer still holds the frame:
  // on the harness's last frame, or on the frame the program decided to quit.
  if (quitting_ || harness_->isLastFrame()) saveScreenshot();
  window_.present();
  frameTimes_.presented();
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
  const bool saved = saveScreenshot();
  return harness_->endSession() && saved ? 0 : 1;
}

bool App::saveScreenshot() {
  if (!harness_->screenshotWanted()) return harness_->screenshotOk();
  // The picture at its own size, whatever the window's.
  Image picture = window_.capture();
  return harness_->finish(picture.pixels.data(), picture.width, picture.height, picture.width * 4);
}

} // namespace kit
