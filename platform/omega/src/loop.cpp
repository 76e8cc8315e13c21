// The loop: screen options, procedures, timers, the harness's options and OE_Init.
#include "drawing.h"

#include <kit/codepage.h>
#include <kit/harness.h>
#include <kit/message_box.h>
#include <kit/output_failure.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <type_traits>

// Every entry point of the list keeps its listed type.
#define OMEGA_CHECK_ENTRY(ret, name, params) static_assert(std::is_same_v<decltype(&::name), ret(*) params>, #name);
OMEGA_ENTRY_POINTS(OMEGA_CHECK_ENTRY)
#undef OMEGA_CHECK_ENTRY

namespace omega_engine {

// Built on the first call, so entry points work before OE_Init.
State& state() {
  static State s;
  return s;
}

// Null before OE_Init has made the app and again after it has let it go.
SDL_Renderer* renderer() { return state().app ? state().app->renderer() : nullptr; }

namespace {

// A kind with no procedure is skipped. The index is not checked here, so callers must pass a valid
// one.
void callProcedure(int kind) {
  if (OE_Procedure procedure = state().procedures[kind]) procedure();
}

// Needs a running app. The procedure is captured by value because the timer outlives this call,
// and it runs between timerStepBegins and timerStepRan so that mouseDown sees taps since the last
// step and the latches age afterwards.
void addTimer(OE_Procedure procedure, int intervalMs) {
  kit::App& app = *state().app;
  state().input.timerStepsExpected();
  app.timers().add(intervalMs, [procedure] {
    state().input.timerStepBegins();
    procedure();
    state().input.timerStepRan();
  }, app.nowMs());
}

// Keys and characters go to the console while it is open, else to the game.
void routeInput(const kit::InputEvent& event) {
  State& s = state();
  using Type = kit::InputEvent::Type;
  // Kept between calls because the toggle key arrives as two events, a KeyDown and then a Char.
  // Without it the character would be typed into the console just opened. Another KeyDown clears
  // it, so a toggle that typed nothing does not cost the next letter.
  static bool swallowChar = false;
  if (event.type == Type::KeyDown && event.vk == Console::kToggleKey && !event.repeat) {
    s.console.setActive(!s.console.active());
    s.input.releaseKeys();
    swallowChar = true; // the character the toggle key types
    return;
  }
  if (event.type == Type::KeyDown) swallowChar = false;
  if (event.type == Type::Char && swallowChar) {
    swallowChar = false;
    return;
  }
  const bool keyboard = event.type == Type::KeyDown || event.type == Type::Char;
  // Mouse events and key releases still reach the game's input while the console is open.
  if (s.console.active() && (keyboard || event.type == Type::Wheel)) {
    kit::InputEvent translated = event;
    // The console stores bytes as they come, so they are translated here; InputState::handle
    // translates its own, and doing it for both would convert game text twice.
    if (event.type == Type::Char && event.byte >= 0)
      translated.byte = translateToLayout(event.byte, s.input.layout());
    s.console.handle(translated);
    if (keyboard) return;
  }
  s.input.handle(event, !s.console.active());
}

void clearScreen() {
  SDL_SetRenderDrawBlendMode(renderer(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer(), 0, 0, 0, 255);
  SDL_RenderClear(renderer());
}

void drawFrame() {
  State& s = state();
  // Has to come before clearScreen, which clears whatever render target is current.
  if (s.renderingIntoTexture) Tex_EndRenderIn(); // a frame left unfinished by the game
  s.blendMode = BLEND_NORMAL;
  clearScreen();
  callProcedure(OE_PROC_DRAW);
  if (s.renderingIntoTexture) Tex_EndRenderIn();
  // Comes after the draw procedure, so that it can still read clicks and short taps before they
  // are aged.
  s.input.frameDrawn();
}

kit::WindowOptions windowOptions() {
  const Screen& screen = state().screen;
  kit::WindowOptions options;
  options.title = screen.title;
  options.width = screen.width;
  options.height = screen.height;
  options.fullscreen = screen.fullscreen;
  options.vsync = screen.vsync;
  return options;
}

void setScreen(int width, int height, int fullscreen, int vsync) {
  Screen& screen = state().screen;
  // The size is taken as a pair: 800 by 0 leaves both old values in place, while the two flags
  // below are stored regardless.
  if (width >= 1 && width <= 8192 && height >= 1 && height <= 8192) {
    screen.width = width;
    screen.height = height;
  }
  screen.fullscreen = fullscreen != 0;
  screen.vsync = vsync != 0;
}

} // namespace

} // namespace omega_engine

using namespace omega_engine;

// A null procedure removes the one set before; a kind outside 0 to 3 is ignored.
OMEGA_API void OE_RegProcedure(int kind, OE_Procedure procedure) {
  if (kind >= 0 && kind < 4) state().procedures[kind] = procedure;
}

OMEGA_API int Timer_Create(OE_Procedure procedure, int intervalMs, int n) {
  (void)n; // how many timers the old engine kept; ours has no limit
  if (!procedure || intervalMs <= 0) return 0;
  State& s = state();
  // Before OE_Init there is no app to hold the timer, so it waits in pendingTimers until the loop
  // is about to start.
  if (s.app) addTimer(procedure, intervalMs);
  else s.pendingTimers.push_back({procedure, intervalMs});
  // Handles count up from 1 for both paths, which leaves 0 to mean refused.
  static int handles = 0;
  return ++handles;
}

OMEGA_API void OE_SetScreenOptions(int width, int height, int bpp, int frequency, int fullscreen, int vsync) {
  (void)bpp;
  (void)frequency;
  setScreen(width, height, fullscreen, vsync);
}

OMEGA_API void OE_ChangeScreenOptions(int width, int height, int bpp, int frequency, int fullscreen, int vsync) {
  OE_SetScreenOptions(width, height, bpp, frequency, fullscreen, vsync);
  if (kit::App* app = state().app.get()) app->window().setFullscreen(state().screen.fullscreen);
}

OMEGA_API void OE_SetWndName(const char* name) {
  if (!name) return;
  // Stored as UTF-8, the encoding SDL expects of window titles.
  state().screen.title = kit::toUtf8(name, kit::codepage::Cyrillic);
  if (kit::App* app = state().app.get()) app->window().setTitle(state().screen.title);
}

OMEGA_API void OE_ShowCursor(int show) {
  // Remembered as well as applied, since OE_Init sets the cursor from it when this was called
  // earlier.
  state().screen.cursor = show != 0;
  if (state().app) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// Returns -1 when the program should go on, otherwise the exit status to end with, 2 for options
// that cannot be parsed. The arguments are copied, and OE_Init later hands them to the app.
OMEGA_API int OE_SetProgramArgs(int argc, const char* const* argv) {
  if (argc < 1 || !argv) return -1;
  State& s = state();
  s.args.assign(argv, argv + argc);
  const std::string program = std::filesystem::path(s.args[0]).filename().string();
  try {
    const kit::HarnessOptions options = kit::parseHarnessOptions(s.args);
    if (std::optional<int> status = kit::checkProgramArgs(options, program)) return *status;
  } catch (const kit::HarnessError& e) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), e.what(), kit::harnessUsage(program).c_str());
    return 2;
  }
  return -1;
}

// Blocks until the loop ends and returns its status, or 1 if the app could not be set up.
OMEGA_API int OE_Init(int flags, int reserved) {
  (void)flags;
  (void)reserved;
  State& s = state();
  if (s.app) return 0; // the loop is already running
  std::vector<const char*> argv;
  // These pointers lead into s.args, which must not change while they are in use.
  for (const std::string& arg : s.args) argv.push_back(arg.c_str());
  kit::AppOptions options;
  options.window = windowOptions();
  s.app = std::make_unique<kit::App>(static_cast<int>(argv.size()), argv.data(), options);
  kit::App& app = *s.app;
  if (!app.ok()) {
    // Dropping the failed app makes renderer() null again and lets OE_Init be called once more.
    s.app.reset();
    return 1;
  }
  SDL_ShowCursor(s.screen.cursor ? SDL_ENABLE : SDL_DISABLE);
  app.input().onEvent = routeInput;
  // Without a close procedure the answer is yes; with one, it is yes if OE_Quit has been called by
  // the time the procedure returns.
  app.onClose([] {
    if (!state().procedures[OE_PROC_CLOSE]) return true;
    callProcedure(OE_PROC_CLOSE);
    return state().quitRequested;
  });
  app.onFrame(drawFrame);

  // The loading picture, then the loading itself, before the first frame.
  if (s.procedures[OE_PROC_LOADING]) {
    // The loop is not running yet, so this picture is cleared, drawn and presented by hand.
    clearScreen();
    callProcedure(OE_PROC_LOADING);
    app.window().present();
  }
  callProcedure(OE_PROC_LOAD);
  // The timers count from the first frame, not from the time the loading took.
  if (!app.harness().virtualTime()) app.harness().clock().restart();
  // Done after the clock restart because addTimer passes the current time as the timer's start.
  for (const PendingTimer& timer : s.pendingTimers) addTimer(timer.procedure, timer.intervalMs);
  s.pendingTimers.clear();
  // An OE_Quit made before the app existed could set just the flag, so it is passed on here.
  if (s.quitRequested) app.quit();
  const int status = app.run();
  // Textures and sounds belong to the window and the audio device: free them first.
  s.textures.clear();
  s.fonts.clear();
  s.sounds.clear();
  s.music = {};
  // The app goes last, after everything that depends on it.
  s.app.reset();
  // A clean run still reports 1 if output failed; a status other than 0 is kept as it is.
  return status == 0 && kit::outputFailed() ? 1 : status;
}

OMEGA_API void OE_Quit() {
  state().quitRequested = true;
  if (kit::App* app = state().app.get()) app->quit();
}
