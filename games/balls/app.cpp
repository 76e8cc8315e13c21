// Orvanel: starts the application with the main form. It takes the harness options only
// (--state FILE logs the score and the balls gone once a second of game time).
#include <kit/app.h>
#include <kit/harness.h>
#include <kit/translation.h>

#include <cstdio>

#include "Unit1.h"

int main(int argc, char** argv) {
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "balls: %s\n", e.what());
    return 2;
  }
  vcl::Application->Title = "Orvanel";
  const kit::HarnessOptions& started = vcl::Application->Platform()->options();
  auto* form = vcl::Application->CreateForm<balls::TForm1>(!started.seed.has_value(), started.state);
  // Start-up stopped at a missing or broken file, which the error box has shown: the game
  // has nothing to run on.
  if (!form->Started()) return 1;
  return vcl::Application->Run();
}
