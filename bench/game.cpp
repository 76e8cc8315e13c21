// Tarkelm's frame on the eXgine stand-in, in a real OpenGL context: TextOut of a short line
// (every sprite writes one, hundreds a frame) side by side with one textured quad, the cost
// floor of a draw; and the whole match frame with its sprites and panel. By hand, from the
// repository (the match frame reads build/release/data/game):
//   SDL_VIDEODRIVER=dummy build/release/bin/bench_game
#include <benchmark/benchmark.h>

#include <exgine/exgine.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>

#include "uEconomy.h"
#include "uGame.h"
#include "uVar.h"

namespace {

exgine::Engine* engine() {
  static exgine::Engine* eX = [] {
    const char* argv[] = {"bench_game"};
    exgine::Engine* e = exgine::exInit("/dev/null", 0, 1, argv);
    game::BindEngine(e);
    e->wnd()->SetMode(false, 1024, 768, 32, 60);
    e->render()->Font()->Create("Times New Roman", 12, 0, 512);
    return e;
  }();
  return eX;
}

// Clears a frame, runs draw(i) count times, waits for the rasteriser; per item timing.
template <typename Draw>
void drawFrames(benchmark::State& state, Draw draw) {
  exgine::Engine* eX = engine();
  if (!eX->wnd()->isOpen()) return state.SkipWithError("no OpenGL window");
  const int count = int(state.range(0));
  for (auto _ : state) {
    eX->render()->Clear(true, true, false);
    eX->render()->Set2D(1024, 768);
    for (int i = 0; i < count; ++i) draw(eX, i);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void textLines(benchmark::State& state) {
  drawFrames(state, [](exgine::Engine* eX, int i) {
    if (i == 0) glColor3f(1, 0, 0);
    eX->render()->TextOut(0, "CurrFrame:1", 5, 35 + (i % 70) * 10);
  });
}
BENCHMARK(textLines)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void texturedQuads(benchmark::State& state) {
  drawFrames(state, [](exgine::Engine* eX, int) {
    eX->render()->Blend(1);
    glBegin(GL_QUADS);
    glVertex2f(5, 35); glVertex2f(80, 35); glVertex2f(80, 47); glVertex2f(5, 47);
    glEnd();
    eX->render()->Blend(0);
  });
}
BENCHMARK(texturedQuads)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

// The match after a minute of play: both sides' workers out on the map.
void matchFrame(benchmark::State& state) {
  exgine::Engine* eX = engine();
  if (!eX->wnd()->isOpen()) return state.SkipWithError("no OpenGL window");
  std::error_code ec;
  std::filesystem::current_path("build/release/data/game", ec);
  game::LoadGame(true);
  game::CurrentScreen = game::kPlay;
  game::Player().Wood = 1000;
  for (int t = 0; t < 3000; ++t) {
    if (t % 50 == 0) game::QueueItem(1);
    game::TickPlay();
  }
  for (auto _ : state) {
    game::Render();
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(matchFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  exgine::exFree();
  return 0;
}
