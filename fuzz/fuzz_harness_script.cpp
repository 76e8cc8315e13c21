// Harness scripts and command lines from anywhere: the parser either reads them or names the
// line it stops at, and the events it reads can be played into SDL's queue.
#include <kit/harness.h>

#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
  return 0;
}

namespace {

// The input cut at NUL bytes is taken as a command line.
void parseAsArguments(std::string_view text) {
  std::vector<std::string> args{"program"};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  try {
    kit::HarnessOptions options = kit::parseHarnessOptions(args);
    VSK_FUZZ_CHECK(!options.args.empty() && options.args[0] == "program");
    if (options.frames) VSK_FUZZ_CHECK(*options.frames >= 0);
    if (options.frameMs) VSK_FUZZ_CHECK(*options.frameMs > 0);
  } catch (const kit::HarnessError&) {
  }
}

void parseAsScript(std::string_view text) {
  kit::Script script;
  try {
    script = kit::Script::parse(text);
  } catch (const kit::HarnessError& e) {
    VSK_FUZZ_CHECK(std::string_view(e.what()).find("line ") != std::string_view::npos);
    return;
  }
  std::set<long> frames;
  long last = -1;
  for (const kit::ScriptEvent& e : script.events()) {
    VSK_FUZZ_CHECK(e.frame >= 0 && e.frame >= last);
    last = e.frame;
    frames.insert(e.frame);
  }
  kit::ScriptPlayer player(script);
  size_t events = 0;
  for (long frame : frames) {
    events += static_cast<size_t>(player.inject(frame));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (events > 100000) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  parseAsArguments(text);
  parseAsScript(text);
  return 0;
}
