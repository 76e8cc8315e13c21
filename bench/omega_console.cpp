// The arcade console's frame with a long typed line against one with a short command: 5,000
// typed characters and Return once made every frame re-measure the wrapped rows a character
// at a time (0.8 s a frame). The ratio is printed after the run; it should stay near 1.
#include <benchmark/benchmark.h>

#include <kit/input.h>
#include <kit/vkeys.h>

#include <cstdio>
#include <map>
#include <vector>
#include <string>

#include "console.h"
#include "state.h"

namespace {

using omega_engine::Console;

int fixedWidthFont() {
  omega_engine::Font font;
  font.lineHeight = 16;
  for (int c = 32; c < 256; ++c) font.glyphs[c] = {0, 0, 0, 0, 0, 9, true};
  const int handle = omega_engine::state().nextFont++;
  omega_engine::state().fonts[handle] = font;
  return handle;
}

// A console after the player typed `typed` characters and Return, over a 100-line scroll-back.
Console consoleAfterTyping(size_t typed) {
  Console console;
  console.setOptions(fixedWidthFont(), 0, 0, 100, 0xFFFFFF, 200);
  console.setActive(true);
  for (int i = 0; i < 98; ++i) console.addString("line " + std::to_string(i) + " of the scroll-back");
  for (size_t i = 0; i < typed; ++i) {
    kit::InputEvent e{kit::InputEvent::Type::Char};
    e.byte = 'a' + static_cast<int>(i % 26);
    console.handle(e);
  }
  kit::InputEvent enter{kit::InputEvent::Type::KeyDown};
  enter.vk = kit::vk::Return;
  console.handle(enter);
  return console;
}

std::map<size_t, double> gNsPerFrame;

void BM_ConsoleFrame(benchmark::State& state) {
  const size_t typed = static_cast<size_t>(state.range(0));
  Console console = consoleAfterTyping(typed);
  for (auto _ : state) console.draw(1024, 768);
  state.counters["lines_measured"] = static_cast<double>(console.linesMeasured());
}
BENCHMARK(BM_ConsoleFrame)->Arg(5)->Arg(5000);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.run_name.args.empty())
        gNsPerFrame[std::stoul(run.run_name.args)] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (gNsPerFrame.count(5) && gNsPerFrame.count(5000) && gNsPerFrame[5] > 0)
    std::printf("a frame after 5000 typed characters costs %.2f x one after a short command\n",
                gNsPerFrame[5000] / gNsPerFrame[5]);
  benchmark::Shutdown();
  return 0;
}
