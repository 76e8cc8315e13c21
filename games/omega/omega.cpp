#include "omega.h"

#include "elf_check.h"

#include <kit/harness.h>
#include <kit/message_box.h>
#include <kit/paths.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace omega {

Engine oe;

namespace {

std::string loaderError() {
  const char* reason = dlerror();
  return reason ? reason : "unknown reason";
}

} // namespace

LoadResult load(const std::filesystem::path& path, Engine& table) {
  table = Engine{};
  const std::filesystem::path found = kit::findFile(path);
  if (const std::string problem = elfProblem(found); !problem.empty())
    return {false, "cannot load " + found.string() + ": " + problem};
  void* library = dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return {false, "cannot load " + found.string() + ": " + loaderError()};
  Engine loaded;
  std::string missing;
#define OMEGA_LOOKUP(ret, name, params)                                                        \
  loaded.name = reinterpret_cast<ret(*) params>(dlsym(library, #name));                         \
  if (!loaded.name && missing.empty())                                                           \
    missing = #name;
  OMEGA_ENTRY_POINTS(OMEGA_LOOKUP)
#undef OMEGA_LOOKUP
  if (!missing.empty()) {
    dlclose(library);
    return {false, found.string() + " has no entry point " + missing};
  }
  table = loaded;
  return {true, {}};
}

void bindOrExit(const std::filesystem::path& path, int argc, const char* const* argv) {
  // --help and bad options are answered before the engine is looked for, from any folder.
  const std::string program = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "omega";
  if (const std::optional<int> status = kit::checkProgramArgs(argc, argv, program)) std::exit(*status);
  // A scripted run must never wait for a click on the error box; with --data the engine is
  // looked for in that folder, as the game's other files are.
  const kit::HarnessOptions options = kit::parseHarnessOptions(argc, argv);
  if (options.virtualTime()) kit::setMessageBoxesEnabled(false);
  std::filesystem::path where = path;
  if (!options.dataDir.empty() && where.is_relative()) where = options.dataDir / where;
  const LoadResult result = load(where, oe);
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    kit::showMessage(kLoadErrorCaption, kLoadError, kit::MessageKind::Error);
    std::exit(1);
  }
  const int status = oe.OE_SetProgramArgs(argc, argv);
  if (status >= 0)
    std::exit(status);
}

} // namespace omega
