// defense: binds the OMEGA engine from "Data/Engine/OMEGA" and hands it the game's procedures.
#include <kit/harness.h>
#include <kit/random.h>
#include <kit/state_log.h>
#include <kit/program.h>
#include <kit/translation.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "Spine.h"
#include "omega.h"

namespace {

using omega::oe;

// The picture while Load runs: a thin bar in the middle of the screen.
void Loading() { oe.Pr2D_Rect(448, 384, 128, 4, 0x333333, 1, 0); }

}  // namespace

int main(int argc, char** argv) {
  // The data folder is found before anything reads it: from --data, the working folder or the
  // install, and handed on as --data.
  kit::ProgramArgs args(argc, argv);
  if (std::optional<int> status = kit::startProgram({"defense", "algae-defense", "Algae Defense", "Data/Levels"}, args)) return *status;
  argc = args.argc();
  argv = args.argv();
  // --help and bad options are answered before the engine is looked for.
  kit::HarnessOptions options;
  try {
    options = kit::parseHarnessOptions(argc, argv);
  } catch (const kit::HarnessError& e) {
    std::fprintf(stderr, "defense: %s\n%s", e.what(), kit::harnessUsage("defense").c_str());
    return 2;
  }
  if (const std::optional<int> status = kit::checkProgramArgs(options, "defense")) return *status;
  kit::startTranslation(options, "vessik-defense", "ru", "UTF-8");
  omega::bindOrExit(omega::kDefenseEngine, argc, argv);
  // The game keeps its own generator and its --state log, and reads everything from the data
  // folder the engine changes to.
  if (options.seed) kit::random::seed(*options.seed);
  else kit::random::seedFromClock();
  if (!options.state.empty()) defense::SetStateLog(kit::StateLog(std::filesystem::absolute(options.state)));
  defense::SetLoadPause(options.virtualTime() ? 0 : 1000);
  defense::SetDataDir(options.dataDir.empty() ? "." : std::filesystem::absolute(options.dataDir).string());

  oe.Timer_Create(&defense::SecondTick, 1000, 1);
  oe.Timer_Create(&defense::Tick, 10, 1);
  oe.OE_RegProcedure(OE_PROC_LOADING, &Loading);
  oe.OE_RegProcedure(OE_PROC_LOAD, &defense::Load);
  oe.OE_RegProcedure(OE_PROC_DRAW, &defense::Draw);
  oe.OE_ChangeScreenOptions(1024, 768, 32, 0, 1, 1);
  oe.OE_ShowCursor(0);
  // The loop's status: a window that cannot open (no display, broken data) is a failure.
  return oe.OE_Init(16, 0);
}
