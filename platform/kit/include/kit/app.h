#pragma once
// A program's frame loop on the kit: the window, input from events, the timers, audio and the
// harness, wired together. Per frame: the script's events are injected, events are polled
// into input (closing the window ends the loop), the timers fire up to the clock's time, the
// frame procedure draws, the screenshot is taken on the harness's last frame, and the frame
// is presented. In a normal run the clock is the wall clock and presentation waits for the
// display; under the harness the clock steps by a fixed amount per frame and nothing waits.
//
//   int main(int argc, char** argv) {
//     kit::App app(argc, argv, {.window = {.title = "Hello", .width = 320, .height = 240}});
//     if (!app.ok()) return 1;
//     app.timers().add(20, [&] { step(); });
//     app.onFrame([&] { draw(app.renderer()); });
//     return app.run();
//   }

#include <kit/audio.h>
#include <kit/frame_times.h>
#include <kit/harness.h>
#include <kit/input.h>
#include <kit/timers.h>
#include <kit/window.h>

#include <functional>
#include <memory>
#include <string>

namespace kit {

struct AppOptions {
  WindowOptions window;
  double frameMs = 1000.0 / 60.0; // the virtual clock's step under the harness; the pace otherwise
  int codepage = 1251;            // of typed text, for Input::textBytes
  bool audio = true;
  // The name the window's size and full-screen state are remembered under (in the user
  // folder, kit::userDir); argv[0]'s file name when empty.
  std::string name;
};

class App {
 public:
  // Parses the harness options, initialises SDL, opens the window and the audio. Problems
  // are reported on stderr and leave ok() false.
  App(int argc, const char* const* argv, AppOptions options = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  Window& window() { return window_; }
  SDL_Renderer* renderer() const { return window_.renderer(); }
  Input& input() { return input_; }
  Timers& timers() { return timers_; }
  Audio& audio() { return audio_; }
  Harness& harness() { return *harness_; }
  const HarnessOptions& options() const { return harness_->options(); }
  double nowMs() const { return harness_->nowMs(); }
  long frame() const { return harness_->frame(); }

  // Called once a frame, after the timers, to draw.
  void onFrame(std::function<void()> procedure) { frame_ = std::move(procedure); }
  // Every SDL event, after input has seen it.
  void onEvent(std::function<void(const SDL_Event&)> procedure) { event_ = std::move(procedure); }
  // Called when the window is asked to close; return false to stay open.
  void onClose(std::function<bool()> procedure) { close_ = std::move(procedure); }

  // Runs until quit() or the window closes or the harness's frames are done, or one of the
  // harness's outputs could not be written (kit/output_failure.h). Returns the program's exit
  // code: 0, or 1 when the screenshot, the recording or a state log could not be written.
  int run();
  // One frame of run(), for programs that nest loops (a modal screen); false once done.
  bool runFrame();
  void quit() { quitting_ = true; }
  bool quitting() const { return quitting_; }

 private:
  void setWindowIcon();
  void placeWindow(const std::string& argv0);
  void pollEvents();
  void pace();
  bool saveScreenshot();

  AppOptions options_;
  std::unique_ptr<Harness> harness_;
  Window window_;
  Input input_;
  Timers timers_;
  Audio audio_;
  std::function<void()> frame_;
  std::function<void(const SDL_Event&)> event_;
  std::function<bool()> close_;
  FrameTimes frameTimes_;  // with VSK_FRAME_TIMES set
  bool ok_ = false;
  bool quitting_ = false;
  bool sdlInited_ = false;
  double lastFrameMs_ = 0;
  std::string error_;
};

} // namespace kit
