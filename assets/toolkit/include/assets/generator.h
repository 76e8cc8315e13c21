// A data generator program is a set of named generators, each in its own source file, that
// register themselves; the shared main runs them all (or those named on the command line)
// into the output folder given as the first argument.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace assets {

using GeneratorFn = std::function<void(const std::filesystem::path& outDir)>;

struct Generator {
  Generator(std::string name, GeneratorFn fn);
};

}  // namespace assets

// In a .cpp file: ASSET_GENERATOR(levels) { ...write into outDir... }
#define ASSET_GENERATOR(name)                                              \
  static void generate_##name(const std::filesystem::path& outDir);       \
  static ::assets::Generator generator_##name{#name, &generate_##name};   \
  static void generate_##name(const std::filesystem::path& outDir)
