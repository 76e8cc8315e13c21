// Frames a host can draw and flip per second in the game window: a full clear, 64 sprites
// blended into a 640 x 480 back buffer, then vskFlipWindow, in each presentation mode.
// Runs under whatever SDL video driver is set (SDL_VIDEODRIVER=dummy for the software path,
// or on a display / under xvfb-run for the X11 renderer). By hand:
//   SDL_VIDEODRIVER=dummy bench_window_flip --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <vsk/vsk.h>

namespace {

void drawAndFlip(benchmark::State& state) {
  const uint32_t flags = uint32_t(state.range(0));
  if (!vskCreateWindow(640, 480, flags)) {
    state.SkipWithError("no window");
    return;
  }
  vskHandle back = vskWindowBuffer();
  vskHandle sprite = vskCreateRowsBuffer(32, 32);
  vskFillRect(sprite, 0, 0, 32, 32, vskRGBA(40, 160, 220, 180));
  int frame = 0;
  for (auto _ : state) {
    vskFillRect(back, 0, 0, 640, 480, vskRGBA(20, 30, 40, 255));
    for (int i = 0; i < 64; ++i)
      vskDrawBuffer(back, sprite, (i * 37 + frame * 3) % 608, (i * 53 + frame) % 448);
    vskFlipWindow();
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  vskDeleteBuffer(sprite);
  vskDestroyWindow();
}

// 1 framed, 1 + 4 double size (1280 x 960 on screen), 1 + 8 + 16 smooth stretch.
BENCHMARK(drawAndFlip)->Arg(1)->Arg(1 + 4)->Arg(1 + 8 + 16)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
