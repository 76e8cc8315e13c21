#include <kit/harness.h>

#include <kit/message_box.h>
#include <kit/output_failure.h>
#include <kit/random.h>
#include <kit/screenshot.h>

#include <SDL.h>

#include <cstdio>

namespace kit {

Harness::Harness(int argc, const char* const* argv, double defaultFrameMs)
    : options_(parseHarnessOptions(argc, argv)) {
  start(defaultFrameMs);
}

Harness::Harness(HarnessOptions options, double defaultFrameMs) : options_(std::move(options)) {
  start(defaultFrameMs);
}

void Harness::start(double defaultFrameMs) {
  // Paths on the command line mean the directory the program was started in.
  std::error_code ignored;
  if (!options_.screenshot.empty()) options_.screenshot = std::filesystem::absolute(options_.screenshot, ignored);
  if (!options_.script.empty()) options_.script = std::filesystem::absolute(options_.script, ignored);
  if (!options_.state.empty()) options_.state = std::filesystem::absolute(options_.state, ignored);
  if (!options_.record.empty()) options_.record = std::filesystem::absolute(options_.record, ignored);
  // The picture is saved at the end of the run: a folder that is not there fails now, and is
  // not made on a guess (a typing slip would scatter folders).
  if (const std::filesystem::path folder = options_.screenshot.parent_path();
      !options_.screenshot.empty() && !std::filesystem::is_directory(folder, ignored))
    throw HarnessError("--screenshot " + options_.screenshot.string() + ": the folder " + folder.string() +
                       " does not exist");
  if (!options_.dataDir.empty()) {
    options_.dataDir = std::filesystem::absolute(options_.dataDir, ignored);
    std::error_code ec;
    std::filesystem::current_path(options_.dataDir, ec);
    if (ec) throw HarnessError("--data " + options_.dataDir.string() + ": " + ec.message());
  }
  if (!options_.script.empty()) player_ = ScriptPlayer(Script::load(options_.script));
  if (options_.seed) random::seed(*options_.seed);
  else random::seedFromClock();
  double step = options_.frameMs.value_or(defaultFrameMs);
  if (!options_.record.empty()) {
    std::error_code same;
    if (!options_.script.empty() && std::filesystem::equivalent(options_.script, options_.record, same))
      throw HarnessError("--record " + options_.record.string() + ": that is the --script file, which it would overwrite");
    // The seed drawn from the clock is what a replay needs.
    options_.seed = random::currentSeed();
    std::string program = options_.args.empty() ? "the program" : std::filesystem::path(options_.args[0]).filename().string();
    if (!recorder_.open(options_.record, program, *options_.seed, step))
      throw HarnessError("--record: " + recorder_.error());
  }
  clock_ = virtualTime() ? Clock::virtualClock(step) : Clock::real();
  if (scripted()) setMessageBoxesEnabled(false);
}

Harness::~Harness() { endSession(); }

bool Harness::endSession() {
  stopRecordingAllEvents();
  recorder_.close(frame_ - 1);
  return screenshotOk_ && !outputFailed();
}

// Has to come before the program reads SDL's queue, or the script's events would be seen a frame
// late.
void Harness::beginFrame() {
  // The wall clock starts with the first frame, not while the program was loading.
  if (frame_ == 0) wallStart_ = std::chrono::steady_clock::now();
  player_.inject(frame_);
}

// Does nothing unless a recording is open, so a program can pass every event without asking first.
void Harness::record(const SDL_Event& event) {
  if (recorder_.isOpen()) recorder_.record(frame_, event);
}

// SDL calls this as an event is added, on the thread that adds it, and ignores the result.
int Harness::watchEvent(void* harness, SDL_Event* event) {
  static_cast<Harness*>(harness)->record(*event);
  return 0;
}

// Takes events from SDL itself instead of from the program's loop. A program that also passes them
// to record() would hand each one over twice. Repeated calls add no second watch, so one removal
// is enough.
void Harness::recordAllEvents() {
  if (!recorder_.isOpen() || watching_) return;
  SDL_AddEventWatch(&Harness::watchEvent, this);
  watching_ = true;
}

void Harness::stopRecordingAllEvents() {
  if (!watching_) return;
  SDL_DelEventWatch(&Harness::watchEvent, this);
  watching_ = false;
}

void Harness::paceToWallClock() {
  // The virtual clock's steps are kept, and the wall clock waited for, so the player plays at
  // the normal speed. After a stall (a slow frame, a dragged window) the pace starts anew
  // rather than rushing to catch up.
  using namespace std::chrono;
  // With a step of 20 ms, frame 50 is due 1000 ms after wallStart_. At 985 ms it waits 15; at 1050
  // it goes straight on, and the next frames make up the delay; at 1100, more than four steps
  // late, wallStart_ moves so that the frame is due right now.
  auto step = duration<double, std::milli>(clock_.stepMs());
  auto due = wallStart_ + duration_cast<steady_clock::duration>(step * static_cast<double>(frame_));
  auto now = steady_clock::now();
  if (now < due) {
    // The wait is cut to whole milliseconds. The loss doesn't add up, because each due time is
    // counted from wallStart_ and not from the frame before.
    SDL_Delay(static_cast<Uint32>(duration<double, std::milli>(due - now).count()));
  } else if (now - due > duration_cast<steady_clock::duration>(step * 4.0)) {
    wallStart_ = now - duration_cast<steady_clock::duration>(step * static_cast<double>(frame_));
  }
}

// Belongs before nextFrame(), which moves the counter the last frame is told by.
void Harness::endFrame(SDL_Renderer* renderer) {
  if (isLastFrame() && screenshotWanted()) finish(renderer);
}

void Harness::endFrame(const uint32_t* argb, int width, int height, int pitchBytes) {
  if (isLastFrame() && screenshotWanted()) finish(argb, width, height, pitchBytes);
}

void Harness::endFrameGL(int width, int height) {
  if (isLastFrame() && screenshotWanted()) finishGL(width, height);
}

// Pacing comes after the step, so it waits for the time of the frame about to begin. Only a
// recording of live input is slowed down; a scripted run goes as fast as it can.
void Harness::nextFrame() {
  ++frame_;
  clock_.advance();
  if (recording() && !scripted()) paceToWallClock();
}

bool Harness::finish(SDL_Renderer* renderer) {
  if (!screenshotWanted()) return screenshotOk_;
  screenshotSaved_ = true;
  std::string error;
  screenshotOk_ = saveRendererScreenshot(renderer, options_.screenshot, &error);
  if (!screenshotOk_) reportOutputFailure("cannot save the screenshot: " + error);
  return screenshotOk_;
}

bool Harness::finish(const uint32_t* argb, int width, int height, int pitchBytes) {
  if (!screenshotWanted()) return screenshotOk_;
  screenshotSaved_ = true;
  std::string error;
  screenshotOk_ = savePng(options_.screenshot, argb, width, height, pitchBytes, &error);
  if (!screenshotOk_) reportOutputFailure("cannot save the screenshot: " + error);
  return screenshotOk_;
}

bool Harness::finishGL(int width, int height) {
  if (!screenshotWanted()) return screenshotOk_;
  screenshotSaved_ = true;
  std::string error;
  screenshotOk_ = saveGLScreenshot(width, height, options_.screenshot, &error);
  if (!screenshotOk_) reportOutputFailure("cannot save the screenshot: " + error);
  return screenshotOk_;
}

} // namespace kit
