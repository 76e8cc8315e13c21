// Ironveld: starts the application with the main form. Besides the harness options it takes
// --state FILE, a log of screen changes and round results for scripted runs.
#include <kit/harness.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "main.h"

int main(int argc, char** argv) {
  std::vector<char*> args;
  std::filesystem::path stateFile;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--state") == 0 && i + 1 < argc) {
      stateFile = argv[++i];
    } else if (std::strncmp(argv[i], "--state=", 8) == 0) {
      stateFile = argv[i] + 8;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (!stateFile.empty()) stateFile = std::filesystem::absolute(stateFile);
  bool seeded = false;
  try {
    seeded = kit::parseHarnessOptions(static_cast<int>(args.size()), args.data()).seed.has_value();
  } catch (const std::exception&) {
    // Initialize reports the bad option.
  }
  args.push_back(nullptr);
  try {
    vcl::Application->Initialize(static_cast<int>(args.size()) - 1, args.data());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tanks: %s\n", e.what());
    return 2;
  }
  vcl::Application->Title = "Ironveld";
  vcl::Application->CreateForm<tanks::TMainForm>(!seeded, stateFile);
  return vcl::Application->Run();
}
