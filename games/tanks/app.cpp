// Ironveld: starts the application with the main form. It takes the harness options only;
// --state FILE logs screen changes and round results for scripted runs.
#include <kit/harness.h>
#include <kit/program.h>
#include <kit/translation.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "main.h"

int main(int argc, char** argv) {
  // The data folder is found before anything reads it: from --data, the working folder or the
  // install, and handed on as --data.
  kit::ProgramArgs args(argc, argv);
  if (std::optional<int> status = kit::startProgram({"tanks", "ironveld", "Ironveld", "data.dxg"}, args)) return *status;
  argc = args.argc();
  argv = args.argv();
  if (std::optional<int> exit = kit::checkProgramArgs(argc, argv, "tanks")) return *exit;
  kit::HarnessOptions options = kit::parseHarnessOptions(argc, argv);
  // Made absolute before --data moves the working directory.
  std::filesystem::path stateFile = options.state.empty() ? options.state : std::filesystem::absolute(options.state);
  kit::startTranslation(options, "vessik-tanks", "en", "CP1251");
  try {
    vcl::Application->Initialize(argc, argv);
  } catch (const std::exception&) {
    return 1; // the platform has said why it cannot start
  }
  vcl::Application->Title = "Ironveld";
  // A recording seeds the generator itself and writes the seed down for the replay.
  const bool seeded = options.seed.has_value() || !options.record.empty();
  auto* form = vcl::Application->CreateForm<tanks::TMainForm>(!seeded, stateFile);
  // Start-up stopped at a missing or damaged file, which the error box has named: the game
  // has nothing to run on.
  if (!form->Started()) return 1;
  return vcl::Application->Run();
}
