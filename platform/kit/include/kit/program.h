#pragma once
// Who the running program is (its names, version and the data it needs) and the start every
// program's main makes with it: --version, and the data folder found from any working folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct ProgramInfo {
  std::string name;    // the build tree's and ./run.sh's name: "tanks"
  std::string product; // the installed command, and the name of its data and user folders: "ironveld"
  std::string title;   // shown to people: "Ironveld"
  // A file or folder every copy of the program's data holds, relative to the data folder
  // (any case, as kit::findFile reads it); empty for a program that needs no data.
  std::filesystem::path dataMarker;
  // The program's own options besides the harness's, each with one value ("--host").
  std::vector<std::string> ownOptions = {};
};

// The program now running; nullptr until a program has told (tests, small tools).
const ProgramInfo* currentProgram();
void setCurrentProgram(const ProgramInfo& info);

// The name a person typed for `program`: the command the current program was started as
// when `program` is its build name ("tanks" installed as "ironveld"), else `program`.
std::string shownName(const std::string& program);

// "ironveld (Vessik) 1.0.0".
std::string versionText(const std::string& program);

// A command line that can grow: the program's argv with what the start added.
class ProgramArgs {
 public:
  ProgramArgs(int argc, const char* const* argv);
  int argc() const { return static_cast<int>(args_.size()); }
  char** argv() { return pointers_.data(); }
  const std::vector<std::string>& list() const { return args_; }
  void add(const std::string& arg);

 private:
  void point();
  std::vector<std::string> args_;
  std::vector<char*> pointers_;
};

// Makes `info` the current program and finds its data folder (kit/data_locator.h): when no
// --data was given, the one found is added to args as "--data DIR", so that every part of
// the program reads the same folder. When there is none, or the given one lacks the data,
// it says which file is missing and how to get the data, and gives 1 (the exit status).
// --help, -h, --version, bad options and words the program does not know are left to it
// (checkProgramArgs answers them), whatever the data.
std::optional<int> startProgram(const ProgramInfo& info, ProgramArgs& args);

} // namespace kit
