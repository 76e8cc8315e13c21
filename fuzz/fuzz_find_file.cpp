// Windows-style file names as programs and data spell them ('\', any case, "..", empty parts,
// odd bytes) looked up in a small folder tree.
#include <kit/paths.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path& tree() {
  static const fs::path root = [] {
    fs::path r = vsk::fuzz::scratchDir() / "Data";
    fs::create_directories(r / "Levels" / "Sub");
    fs::create_directories(r / "levels");
    fs::create_directories(r / "SOUND");
    vsk::fuzz::writeFile(r / "Levels" / "1.LVL", "x");
    vsk::fuzz::writeFile(r / "levels" / "2.lvl", "x");
    vsk::fuzz::writeFile(r / "SOUND" / "Boom.wav", "x");
    vsk::fuzz::writeFile(r / "Levels" / "Sub" / "deep.txt", "x");
    return r;
  }();
  return root;
}

// Whether the name, with either separator, stays inside the tree. One that climbs out through
// ".." would have the lookup scan the real temporary folder and whatever else is above it: slow,
// changing under the run, and no business of this target.
bool staysInTree(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  const fs::path relative = (tree() / name).lexically_normal().lexically_relative(tree());
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);
  if (name.find('\0') != std::string::npos) return 0;  // no file name holds one
  if (!staysInTree(name)) return 0;
  const fs::path given = tree().string() + "/" + name;
  const fs::path found = kit::findFile(given);
  std::error_code ec;
  if (fs::exists(given, ec)) VSK_FUZZ_CHECK(found == given);
  // The answer names the same file for the same spelling ignoring case and separators.
  if (!found.empty() && fs::exists(found, ec)) {
    const fs::path again = kit::findFile(found);
    VSK_FUZZ_CHECK(again == found);
  }
  return 0;
}
