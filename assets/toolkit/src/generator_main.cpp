/*
 * Runs the data generators that other source files register, as a command-line program. Each
 * Generator constructor adds a name and a function to one shared list, which the usage text, the
 * name check and the run all read. main first lets checkArguments judge the whole command line,
 * and only when it finds nothing to answer or refuse does runGenerators create the output folder
 * and call the chosen functions.
 */
#include "assets/generator.h"

#include <cstdio>
#include <exception>
#include <set>
#include <string_view>
#include <vector>

namespace assets {
namespace {
struct Entry {
  std::string name;
  GeneratorFn fn;
};
// The list is built on first use, so Generator objects constructed before main can register
// whatever order their source files are initialised in.
std::vector<Entry>& registry() {
  static std::vector<Entry> entries;
  return entries;
}

bool isRegistered(const std::string& name) {
  for (const auto& entry : registry())
    if (entry.name == name) return true;
  return false;
}

void printUsage(std::FILE* to, const char* program) {
  std::fprintf(to, "usage: %s OUTDIR [GENERATOR...]\n", program);
  std::fprintf(to, "Writes the generated data into OUTDIR, by every generator or by those named:");
  for (const auto& entry : registry()) std::fprintf(to, " %s", entry.name.c_str());
  std::fprintf(to, "\n");
}

constexpr int kUsageError = 2;

// What the command line asks for: the usage (status 0), a refusal (status 2), or a run.
// An option is never taken for the output folder: a typo must not fill a folder named "--hepl".
int checkArguments(int argc, char** argv) {
  // Help is looked for before anything is refused, so "out --help" prints the usage and ends with
  // status 0.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      printUsage(stdout, argv[0]);
      return 0;
    }
  }
  if (argc < 2) {
    printUsage(stderr, argv[0]);
    return kUsageError;
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "%s: unknown option '%s' (for a folder of that name, write ./%s)\n", argv[0], argv[i], argv[i]);
      printUsage(stderr, argv[0]);
      return kUsageError;
    }
  }
  if (argv[1][0] == '\0') {
    std::fprintf(stderr, "%s: the output folder is an empty name\n", argv[0]);
    return kUsageError;
  }
  for (int i = 2; i < argc; ++i) {
    if (!isRegistered(argv[i])) {
      std::fprintf(stderr, "%s: no generator named '%s'\n", argv[0], argv[i]);
      printUsage(stderr, argv[0]);
      return kUsageError;
    }
  }
  // No exit status is negative here, so main takes -1 as leave to run.
  return -1;
}

int runGenerators(const char* program, const std::filesystem::path& out, const std::set<std::string>& only) {
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "%s: cannot make %s: %s\n", program, out.c_str(), error.message().c_str());
    return 1;
  }
  for (const auto& entry : registry()) {
    // An empty set selects every generator. Order follows registration, not the command line, and
    // a name given twice runs once.
    if (!only.empty() && !only.count(entry.name)) continue;
    try {
      entry.fn(out);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: generator '%s' failed: %s\n", program, entry.name.c_str(), e.what());
      return 1;
    }
  }
  return 0;
}
}  // namespace

Generator::Generator(std::string name, GeneratorFn fn) {
  registry().push_back({std::move(name), std::move(fn)});
}

}  // namespace assets

int main(int argc, char** argv) {
  if (const int status = assets::checkArguments(argc, argv); status >= 0) return status;
  // argv + 2 is in range because checkArguments has already refused a call without an output
  // folder.
  return assets::runGenerators(argv[0], argv[1], std::set<std::string>(argv + 2, argv + argc));
}
