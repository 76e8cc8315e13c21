// Orvanel: starts the application with the main form. It takes the harness options only
// (--state FILE logs the score and the balls gone once a second of game time).
#include <kit/app.h>
#include <kit/harness.h>
#include <kit/program.h>

#include <optional>
#include <kit/translation.h>

#include <cstdio>

#include "Unit1.h"

int main(int argc, char** argv) {
  // The data folder is found before anything reads it: from --data, the working folder or the
  // install, and handed on as --data.
  kit::ProgramArgs args(argc, argv);
  if (std::optional<int> status = kit::startProgram({"balls", "orvanel", "Orvanel", "ball.tga"}, args)) return *status;
  argc = args.argc();
  argv = args.argv();
  kit::HarnessOptions options;
  try {
    options = kit::parseHarnessOptions(argc, argv);
  } catch (const kit::HarnessError& e) {
    std::fprintf(stderr, "balls: %s\n%s", e.what(), kit::harnessUsage("balls").c_str());
    return 2;
  }
  if (auto code = kit::checkProgramArgs(options, "balls")) return *code;
  kit::startTranslation(options, "vessik-balls", "en", "CP1251");
  try {
    vcl::Application->Initialize(argc, argv);
  } catch (const std::exception&) {
    return 1; // the platform has said why it cannot start
  }
  vcl::Application->Title = "Orvanel";
  const kit::HarnessOptions& started = vcl::Application->Platform()->options();
  auto* form = vcl::Application->CreateForm<balls::TForm1>(!started.seed.has_value(), started.state);
  // Start-up stopped at a missing or broken file, which the error box has shown: the game
  // has nothing to run on.
  if (!form->Started()) return 1;
  return vcl::Application->Run();
}
