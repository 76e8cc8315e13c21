#pragma once
// The harness options every program accepts (the list is in kit/harness.h), their parsing,
// and the usage text and option check of a program's command line.

#include <kit/window_placement.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The longest run --frames allows; script events must fall inside it (and a press's release
// one frame later must still be a number).
constexpr long kMaxHarnessFrames = 1L << 40;

struct HarnessError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct HarnessOptions {
  std::optional<long> frames;
  std::optional<uint32_t> seed;
  std::filesystem::path screenshot;
  std::filesystem::path script;
  std::filesystem::path dataDir;
  std::optional<double> frameMs;
  std::filesystem::path state;
  std::optional<WindowPlacement> window; // --window: its width and height
  bool fullscreen = false;
  std::filesystem::path record;
  std::string lang; // --lang: "ru" or "en", the language of the texts whatever the locale says
  std::vector<std::string> args; // everything else, argv[0] first, for the program itself

  // A scripted run: the clock runs as fast as the program, nothing waits for a person.
  bool scripted() const { return frames.has_value() || !script.empty(); }
  bool virtualTime() const { return scripted() || !record.empty(); }
};

// Takes the harness options out of argv; throws HarnessError for a missing or bad value.
HarnessOptions parseHarnessOptions(int argc, const char* const* argv);
HarnessOptions parseHarnessOptions(const std::vector<std::string>& args);

// The usage text of the harness options, for a program's --help; `extra` lists the program's
// own options, one per line, in the same layout. It ends with the data folder the current
// program (kit/program.h) would read.
std::string harnessUsage(std::string_view program, std::string_view extra = {});

// For a program that takes nothing but the harness options (after removing its own from
// options.args): "--help" or "-h" prints the usage on stdout and gives 0, "--version" the
// version; any other word left
// in args prints the usage on stderr and gives 2; otherwise nothing (run the program).
std::optional<int> checkProgramArgs(const HarnessOptions& options, std::string_view program,
                                    std::string_view extra = {});
// The same for a program's whole command line, for a program with no options of its own: a
// harness option with a bad value is reported with the usage on stderr and gives 2 as well.
std::optional<int> checkProgramArgs(int argc, const char* const* argv, std::string_view program);

} // namespace kit
