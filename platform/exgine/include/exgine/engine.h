#pragma once
// The engine object: the procedures the loop calls, the loop itself and the parts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class App;
class StateLog;
struct HarnessOptions;
} // namespace kit

namespace exgine {

class Camera;
class Input;
class Log;
class Ogl;
class Render;
class Sound;
class Texture;
class Timer;
class Vectors;
class Window;

enum ProcId { PROC_UPDATE = 0, PROC_RENDER = 1, PROC_INIT = 4, PROC_FREE = 5 };

using Procedure = std::function<void()>;

class Engine {
 public:
  // logName is taken in the data folder (--data) or, when that cannot be written, in the
  // user's folder for the program. argv carries the harness options (kit/harness.h).
  Engine(std::string logName, int flags, std::vector<std::string> args);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Log* log() { return log_.get(); }
  Window* wnd() { return window_.get(); }
  Render* render() { return render_.get(); }
  Input* input() { return input_.get(); }
  Texture* tex() { return texture_.get(); }
  Sound* snd() { return sound_.get(); }
  Vectors* vec() { return vectors_.get(); }
  Ogl* ogl() { return ogl_.get(); }
  Camera* cam() { return camera_.get(); }
  Timer* timer() { return timer_.get(); }

  // Procedures by ProcId; an unknown id is ignored.
  void SetProc(int id, Procedure procedure);
  // Calls init, then update updatesPerSecond times a second of the loop's clock (virtual
  // under the harness; a backlog of more than a quarter second is dropped) and render once a
  // frame, until Quit, a close request or the harness's last frame; then release. Returns
  // the exit status: 0, 1 when the window could not open or a screenshot failed, 2 for bad
  // options (after --help: 0 without running).
  int MainLoop(int updatesPerSecond);
  // Ends the loop after the current procedure: no update runs after it, the frame in
  // progress is still drawn and shown.
  void Quit();
  bool Quitting() const { return quit_; }

  // For the parts: the program's frame loop once the window is open, else null.
  kit::App* app() const { return app_.get(); }
  const std::vector<std::string>& args() const { return args_; }
  std::string programName() const;
  // The --state log of a scripted run (logs nothing without --state).
  kit::StateLog& state();
  // Whether the harness seeds the random generator (--seed, or --record drawing its own).
  bool seeded() const;
  // Opens the window's loop; used by Window::SetMode.
  bool openApp(const std::string& title, int width, int height, bool fullscreen);

 private:
  void runUpdate();
  void runRender();

  std::vector<std::string> args_;
  std::unique_ptr<kit::HarnessOptions> options_;
  std::unique_ptr<kit::App> app_;
  std::unique_ptr<kit::StateLog> state_;
  std::unique_ptr<Log> log_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Render> render_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Texture> texture_;
  std::unique_ptr<Sound> sound_;
  std::unique_ptr<Vectors> vectors_;
  std::unique_ptr<Ogl> ogl_;
  std::unique_ptr<Camera> camera_;
  std::unique_ptr<Timer> timer_;
  Procedure procs_[6];
  bool quit_ = false;
};

// Makes the engine object (replacing an earlier one); flags are reserved, 0.
Engine* exInit(const char* logName, int flags, int argc = 0, const char* const* argv = nullptr);
// The engine exInit made, or null.
Engine* exEngine();
// Releases the engine and all its parts.
void exFree();

} // namespace exgine
