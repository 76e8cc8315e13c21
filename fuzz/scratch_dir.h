// A folder of its own under the system's temporary folder for a fuzz target's files, made on
// first use and removed when the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vsk::fuzz {

inline const std::filesystem::path& scratchDir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string pattern = (std::filesystem::temp_directory_path() / "vsk_fuzz_XXXXXX").string();
      if (!mkdtemp(pattern.data())) std::abort();
      path = pattern;
    }
    ~Dir() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static Dir dir;
  return dir.path;
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void writeFile(const std::filesystem::path& file, std::string_view text) {
  writeFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Stops the run with a message libFuzzer shows beside the input.
[[noreturn]] inline void fail(const char* why) {
  std::fprintf(stderr, "fuzz check failed: %s\n", why);
  std::abort();
}
#define VSK_FUZZ_CHECK(cond) \
  do {                       \
    if (!(cond)) ::vsk::fuzz::fail(#cond); \
  } while (0)

}  // namespace vsk::fuzz
