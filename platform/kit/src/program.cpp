/*
 * Holds the identity of the running program and completes its arguments at startup. startProgram()
 * stores the info and the name used to start the program, then parses the harness options. If no
 * words are left for the program to deal with, it locates the data folder and adds it to the
 * arguments. An empty result means the program goes on; a number is the exit code to stop with.
 */
#include <kit/program.h>

#include <kit/data_locator.h>
#include <kit/harness_options.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#ifndef VSK_VERSION
#define VSK_VERSION "0"
#endif

namespace fs = std::filesystem;

namespace kit {
namespace {

// A static inside the function is built on first use, so callers do not depend on the order in
// which globals are initialised.
std::optional<ProgramInfo>& program() {
  static std::optional<ProgramInfo> current;
  return current;
}

std::string& startedAs() {
  static std::string name;
  return name;
}

// Whether the words left after the harness options are anything but the program's own
// options with their values: help, the version, or a word the program will refuse.
bool leavesWordsToTheProgram(const HarnessOptions& options, const ProgramInfo& info) {
  for (size_t i = 1; i < options.args.size(); ++i) {
    const std::string& arg = options.args[i];
    // Cutting at '=' tells the two spellings apart: "--level=3" is one word, while "--level 3"
    // also uses up the next one.
    const std::string name = arg.substr(0, arg.find('='));
    const bool own = std::find(info.ownOptions.begin(), info.ownOptions.end(), name) != info.ownOptions.end();
    if (!own) return true;
    if (name == arg) ++i; // its value follows
  }
  return false;
}

} // namespace

const ProgramInfo* currentProgram() { return program() ? &*program() : nullptr; }

void setCurrentProgram(const ProgramInfo& info) { program() = info; }

std::string shownName(const std::string& name) {
  const ProgramInfo* info = currentProgram();
  return info && name == info->name && !startedAs().empty() ? startedAs() : name;
}

std::string versionText(const std::string& name) { return name + " (Vessik) " VSK_VERSION; }

ProgramArgs::ProgramArgs(int argc, const char* const* argv) {
  for (int i = 0; i < argc; ++i) args_.emplace_back(argv && argv[i] ? argv[i] : "");
  point();
}

void ProgramArgs::add(const std::string& arg) {
  args_.push_back(arg);
  point();
}

// Adding an argument can move the strings, so all pointers are rebuilt and those taken before
// add() are stale. The null at the end follows the argv convention.
void ProgramArgs::point() {
  pointers_.clear();
  for (std::string& arg : args_) pointers_.push_back(arg.data());
  pointers_.push_back(nullptr);
}

std::optional<int> startProgram(const ProgramInfo& info, ProgramArgs& args) {
  setCurrentProgram(info);
  startedAs() = args.list().empty() ? std::string() : fs::path(args.list()[0]).filename().string();
  HarnessOptions options;
  try {
    options = parseHarnessOptions(args.list());
  } catch (const HarnessError&) {
    return std::nullopt; // the program reports bad options with its usage
  }
  if (leavesWordsToTheProgram(options, info)) return std::nullopt;
  std::error_code ec;
  const fs::path workingDir = fs::current_path(ec);
  const DataLocation where = locateData(info, options.dataDir, workingDir);
  if (where.dir.empty()) {
    const std::string name = args.list().empty() ? info.product : fs::path(args.list()[0]).filename().string();
    std::fprintf(stderr, "%s: %s\n", name.c_str(), where.problem.c_str());
    return 1;
  }
  // A folder named by the user is left as it is; only a located one is added.
  if (options.dataDir.empty()) {
    args.add("--data");
    args.add(where.dir.string());
  }
  return std::nullopt;
}

} // namespace kit
