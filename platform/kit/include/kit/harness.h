#pragma once
// The headless harness every program of the project accepts:
//
//   --frames N           stop after N frames (frames are numbered from 0)
//   --seed N             seed kit::random with N (otherwise it is seeded from the clock)
//   --screenshot F.png   save the last frame (or the one the program quit on) as a PNG
//   --script FILE        inject input events at given frames (format below)
//   --data DIR           change to DIR before anything is loaded (the data directory)
//   --frame-ms MS        the virtual clock's step per frame (default: the program's, 1000/60)
//   --state FILE         a log of the program's screens, levels and scores (kit::StateLog)
//   --window WxH         the window's size; the picture keeps its own, scaled (kit::Window)
//   --fullscreen         start in desktop full screen
//   --record FILE        write the input the program receives as a script (kit::Recorder)
//   --lang ru|en         the language of the texts, whatever the locale says (kit/translation.h)
//
// Options may also be written --name=value. With --frames or --script the clock is virtual:
// each frame advances it by the fixed step and timers fire from it, so a run is
// deterministic and as fast as the CPU allows; message boxes go to stderr. With --record the
// clock is virtual too, its steps paced to the wall clock (unless a script or --frames runs
// it), and the seed is written into the recording, so `--seed N --script FILE` replays the
// session exactly. Run it with
// SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy to need no display and no sound device.
// The screenshot, the recording and the state log replace their files whole
// (kit/atomic_file.h); one that cannot be written is said on stderr and ends the run with
// status 1 (kit/output_failure.h). A program that draws with OpenGL calls kit::useOpenGL()
// before SDL_Init: under the dummy video driver it switches to SDL's offscreen driver, which
// renders through EGL with Mesa's software rasteriser.
//
// Script format: one event per line, '#' starts a comment (except in a text line, which
// types it), blank lines are ignored.
//
//   <frame> keydown <key>                key pressed (and held)
//   <frame> keyup <key>                  key released
//   <frame> keyrepeat <key>              the key's auto-repeat while held
//   <frame> key <key>                    pressed at <frame>, released at <frame>+1
//   <frame> mousemove <x> <y>            pointer moved to the picture's pixel (x, y)
//   <frame> mousedown <button> [<x> <y>] button pressed, at (x, y) if given
//   <frame> mouseup <button> [<x> <y>]   button released
//   <frame> click <button> <x> <y>       move, press at <frame>, release at <frame>+1
//   <frame> wheel <dy> [<dx>]            wheel steps, positive dy away from the user
//   <frame> text <characters...>         typed text (UTF-8), the rest of the line after one space
//   <frame> focuslost                    the window lost the keyboard (what is held is let go)
//   <frame> quit                         ask the program to close (SDL_QUIT)
//
// <key> is a virtual-key name or number as kit::vkFromName reads it (LEFT, A, F1, RETURN,
// SPACE, ESCAPE, 0x25, 37...); <button> is left, right, middle, x1 or x2. Events are pushed
// with SDL_PushEvent at the start of their frame, before the program polls its events, so the
// program sees them on its normal event path. Frames need not be in order in the file; a
// frame holds at most kit::kMaxScriptEventsPerFrame events (SDL's queue takes 65,535).
// Positions are the program's own pixels (a scaled window's picture, whatever the window's
// size): injected mouse events carry kit::kScriptedMouse, which the window does not map.
//
// Programs with a loop of their own use the pieces: parseHarnessOptions, Script and
// ScriptPlayer, Clock::virtualClock and the screenshot functions; Harness bundles them for a
// loop that calls beginFrame()/endFrame() around each frame.

#include <kit/harness_options.h>
#include <kit/opengl_setup.h>
#include <kit/recorder.h>
#include <kit/script.h>
#include <kit/script_player.h>
#include <kit/timers.h>

#include <SDL_events.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include <chrono>
#include <cstdint>

namespace kit {

// Parses the options and applies those that act at start: the seed, the data directory,
// message boxes. Then frame by frame: beginFrame() injects the script's events, the program
// handles events, runs its timers up to nowMs() and draws, endFrame() takes the screenshot if
// this is the last frame, then the program presents, then nextFrame() moves the clock on.
class Harness {
 public:
  // Throw HarnessError for bad options, an unreadable script or data directory.
  Harness(int argc, const char* const* argv, double defaultFrameMs = 1000.0 / 60.0);
  explicit Harness(HarnessOptions options, double defaultFrameMs = 1000.0 / 60.0);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  const HarnessOptions& options() const { return options_; }
  bool virtualTime() const { return options_.virtualTime(); }
  bool scripted() const { return options_.scripted(); }
  bool recording() const { return recorder_.isOpen(); }
  Clock& clock() { return clock_; }
  double nowMs() const { return clock_.nowMs(); }
  long frame() const { return frame_; }
  bool isLastFrame() const { return options_.frames && frame_ + 1 >= *options_.frames; }
  bool done() const { return options_.frames && frame_ >= *options_.frames; }

  void setWindow(SDL_Window* window) { player_.setWindow(window); }
  void beginFrame();
  // With --record: the event as the program sees it, written at the current frame. A loop
  // that polls its events itself calls it for each (kit::App does); recordAllEvents()
  // instead watches every event SDL queues, for loops whose events are polled out of sight.
  void record(const SDL_Event& event);
  void recordAllEvents();
  // Before presenting: on the last frame, the screenshot (if one was asked for).
  void endFrame(SDL_Renderer* renderer);
  void endFrame(const uint32_t* argb, int width, int height, int pitchBytes);
  void endFrameGL(int width, int height); // the OpenGL back buffer, before the swap
  void nextFrame();
  // At exit: the screenshot of what is on screen, if none was saved yet (the program ended
  // before its last frame). Returns false when saving failed.
  bool finish(SDL_Renderer* renderer);
  bool finish(const uint32_t* argb, int width, int height, int pitchBytes);
  bool finishGL(int width, int height);
  bool screenshotWanted() const { return !options_.screenshot.empty() && !screenshotSaved_; }
  bool screenshotOk() const { return screenshotOk_; }
  // At the end of the session: the recording is put in place. Then false when any of the
  // harness's outputs (this screenshot, the recording, a state log) could not be written.
  bool endSession();

 private:
  void start(double defaultFrameMs);
  void paceToWallClock();
  void stopRecordingAllEvents();
  static int watchEvent(void* harness, SDL_Event* event);

  HarnessOptions options_;
  Clock clock_;
  ScriptPlayer player_;
  long frame_ = 0;
  bool screenshotSaved_ = false;
  bool screenshotOk_ = true;
  Recorder recorder_;
  bool watching_ = false;
  std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
};

} // namespace kit
