#include <exgine/exgine.h>

#include <kit/app.h>
#include <kit/harness.h>
#include <kit/state_log.h>

#include <cstdio>
#include <filesystem>

namespace exgine {

namespace {

std::unique_ptr<Engine> theEngine;

// A backlog longer than this is dropped instead of run at once (a dragged window, a pause in
// a debugger), so the game never races through seconds of updates.
constexpr double kMaxCatchUpMs = 250.0;

int mouseCode(kit::MouseButton button) {
  switch (button) {
    case kit::MouseButton::Left: return M_BTN_L;
    case kit::MouseButton::Right: return M_BTN_R;
    case kit::MouseButton::Middle: return M_BTN_M;
    default: return 0;
  }
}

} // namespace

Engine::Engine(std::string logName, int /*flags*/, std::vector<std::string> args)
    : args_(std::move(args)),
      options_(std::make_unique<kit::HarnessOptions>()),
      state_(std::make_unique<kit::StateLog>()),
      window_(std::make_unique<Window>(*this)),
      render_(std::make_unique<Render>(*this)),
      input_(std::make_unique<Input>(*this)),
      texture_(std::make_unique<Texture>(*this)),
      sound_(std::make_unique<Sound>(*this)),
      vectors_(std::make_unique<Vectors>()),
      ogl_(std::make_unique<Ogl>()),
      camera_(std::make_unique<Camera>()),
      timer_(std::make_unique<Timer>(*this)) {
  // programName reads the first argument, so the list must not be empty.
  if (args_.empty()) args_.push_back("exgine");
  std::filesystem::path folder = std::filesystem::current_path();
  try {
    *options_ = kit::parseHarnessOptions(args_);
    // The data folder the harness changes to when the window opens.
    if (!options_->dataDir.empty()) folder = std::filesystem::absolute(options_->dataDir);
  } catch (const kit::HarnessError&) {
    // MainLoop reports it.
  }
  // Made last because its folder comes from the parsed options; with bad options it is the current
  // directory.
  log_ = std::make_unique<Log>(folder, std::move(logName), programName());
}

Engine::~Engine() {
  // The parts that hold OpenGL or audio objects go before the window and its context.
  sound_.reset();
  render_.reset();
  app_.reset();
}

std::string Engine::programName() const { return std::filesystem::path(args_.front()).stem().string(); }

kit::StateLog& Engine::state() { return *state_; }

// A recording seeds the generator itself and writes the seed down for its replay.
bool Engine::seeded() const { return options_->seed.has_value() || !options_->record.empty(); }

// The upper bound is the size of procs_. Setting an id again replaces its procedure, and an empty
// one switches that step off.
void Engine::SetProc(int id, Procedure procedure) {
  if (id >= 0 && id < 6) procs_[id] = std::move(procedure);
}

void Engine::Quit() {
  quit_ = true;
  if (app_) app_->quit();
}

bool Engine::openApp(const std::string& title, int width, int height, bool fullscreen) {
  if (app_) {
    if (app_->ok()) app_->window().setFullscreen(fullscreen);
    return app_->ok();
  }
  std::vector<const char*> argv;
  for (const std::string& a : args_) argv.push_back(a.c_str());
  kit::AppOptions options;
  options.window = {.title = title, .width = width, .height = height, .fullscreen = fullscreen, .opengl = true};
  app_ = std::make_unique<kit::App>(static_cast<int>(argv.size()), argv.data(), options);
  if (!app_->ok()) return false;
  *state_ = kit::StateLog(app_->options().state);
  app_->input().onEvent = [this](const kit::InputEvent& e) {
    if (e.type == kit::InputEvent::Type::KeyDown && !e.repeat) input_->keyPressed(e.vk);
    if (e.type == kit::InputEvent::Type::MouseDown) input_->mousePressed(mouseCode(e.button));
  };
  if (quit_) app_->quit();
  return true;
}

void Engine::runUpdate() {
  // Several updates can fall due in one frame; after a Quit in one of them the rest do nothing.
  if (quit_ || !procs_[PROC_UPDATE]) return;
  timer_->countUpdate();
  procs_[PROC_UPDATE]();
  // Cleared after the procedure, so a key press is seen by one update only, even when several run
  // in the same frame.
  input_->updateDone();
}

void Engine::runRender() {
  render_->countFrame(app_->nowMs());
  if (procs_[PROC_RENDER]) procs_[PROC_RENDER]();
}

int Engine::MainLoop(int updatesPerSecond) {
  try {
    kit::HarnessOptions options = kit::parseHarnessOptions(args_);
    if (auto status = kit::checkProgramArgs(options, programName())) return *status;
  } catch (const kit::HarnessError& e) {
    std::fprintf(stderr, "%s: %s\n%s", programName().c_str(), e.what(), kit::harnessUsage(programName()).c_str());
    return 2;
  }
  if (updatesPerSecond <= 0) updatesPerSecond = 50;
  if (procs_[PROC_INIT]) procs_[PROC_INIT]();
  if (!app_ && !window_->SetMode(false, 640, 480, 32, 60)) return 1;
  if (!app_->ok()) return 1;
  app_->timers().setMaxLagMs(kMaxCatchUpMs);
  app_->timers().add(1000.0 / updatesPerSecond, [this] { runUpdate(); });
  app_->onFrame([this] { runRender(); });
  int status = app_->run();
  if (procs_[PROC_FREE]) procs_[PROC_FREE]();
  // The match's log and the state log are put in place now, so that a failure counts.
  const bool logged = log_->close();
  const bool stated = state_->close();
  return status == 0 && !(logged && stated) ? 1 : status;
}

Engine* exInit(const char* logName, int flags, int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  // The old engine goes first, so its window and sound are released before the new one is built.
  // Pointers to it or its parts are invalid from here on.
  theEngine.reset();
  theEngine = std::make_unique<Engine>(logName ? logName : "log.txt", flags, std::move(args));
  return theEngine.get();
}

Engine* exEngine() { return theEngine.get(); }

void exFree() { theEngine.reset(); }

} // namespace exgine
