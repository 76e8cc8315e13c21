#include <kit/program.h>

#include <kit/data_locator.h>
#include <kit/harness_options.h>

#include <cstdio>
#include <system_error>

#ifndef VSK_VERSION
#define VSK_VERSION "0"
#endif

namespace fs = std::filesystem;

namespace kit {
namespace {

std::optional<ProgramInfo>& program() {
  static std::optional<ProgramInfo> current;
  return current;
}

bool asksForHelpOrVersion(const HarnessOptions& options) {
  for (size_t i = 1; i < options.args.size(); ++i) {
    const std::string& arg = options.args[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") return true;
  }
  return false;
}

} // namespace

const ProgramInfo* currentProgram() { return program() ? &*program() : nullptr; }

void setCurrentProgram(const ProgramInfo& info) { program() = info; }

std::string versionText(const std::string& name) { return name + " (Vessik) " VSK_VERSION; }

ProgramArgs::ProgramArgs(int argc, const char* const* argv) {
  for (int i = 0; i < argc; ++i) args_.emplace_back(argv && argv[i] ? argv[i] : "");
  point();
}

void ProgramArgs::add(const std::string& arg) {
  args_.push_back(arg);
  point();
}

void ProgramArgs::point() {
  pointers_.clear();
  for (std::string& arg : args_) pointers_.push_back(arg.data());
  pointers_.push_back(nullptr);
}

std::optional<int> startProgram(const ProgramInfo& info, ProgramArgs& args) {
  setCurrentProgram(info);
  HarnessOptions options;
  try {
    options = parseHarnessOptions(args.list());
  } catch (const HarnessError&) {
    return std::nullopt; // the program reports bad options with its usage
  }
  if (asksForHelpOrVersion(options)) return std::nullopt;
  std::error_code ec;
  const fs::path workingDir = fs::current_path(ec);
  const DataLocation where = locateData(info, options.dataDir, workingDir);
  if (where.dir.empty()) {
    const std::string name = args.list().empty() ? info.product : fs::path(args.list()[0]).filename().string();
    std::fprintf(stderr, "%s: %s\n", name.c_str(), where.problem.c_str());
    return 1;
  }
  if (options.dataDir.empty()) {
    args.add("--data");
    args.add(where.dir.string());
  }
  return std::nullopt;
}

} // namespace kit
