/*
 * Command-line program that runs registered asset generators, all of them or those named, and lets
 * them write into an output directory. Constructing a Generator adds its function to a shared
 * list, which main then walks in registration order, whatever the order of the arguments.
 */
#include "assets/generator.h"

#include <cstdio>
#include <exception>
#include <set>
#include <vector>

namespace assets {
namespace {
struct Entry {
  std::string name;
  GeneratorFn fn;
};
// Being a local static, the list is created on first use, so global Generator objects can register
// before main whatever their initialization order.
std::vector<Entry>& registry() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

Generator::Generator(std::string name, GeneratorFn fn) {
  registry().push_back({std::move(name), std::move(fn)});
}

}  // namespace assets

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [GENERATOR...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::set<std::string> only(argv + 2, argv + argc);
  // Names are checked before anything is created or run, so a misspelt one leaves no partial
  // output.
  for (const std::string& name : only) {
    bool known = false;
    for (const auto& entry : assets::registry()) known |= entry.name == name;
    if (!known) {
      std::fprintf(stderr, "%s: no generator named '%s'\n", argv[0], name.c_str());
      return 2;
    }
  }
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "%s: cannot make %s: %s\n", argv[0], out.c_str(), error.message().c_str());
    return 1;
  }
  for (const auto& entry : assets::registry()) {
    if (!only.empty() && !only.count(entry.name)) continue;
    try {
      entry.fn(out);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: generator '%s' failed: %s\n", argv[0], entry.name.c_str(), e.what());
      // Stops at the first failure; files from earlier generators stay.
      return 1;
    }
  }
  return 0;
}
