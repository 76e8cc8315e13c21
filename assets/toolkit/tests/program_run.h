// Runs a command-line tool of the data build in a working folder and keeps what it said.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;  // the exit status, -1 when it did not exit
  std::string out, err;
};

inline std::string slurpFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// PROGRAM ARGS... in WORK; its output is kept in files beside WORK.
inline ProgramRun runProgram(const std::filesystem::path& work, const std::string& program,
                             const std::vector<std::string>& args) {
  std::filesystem::create_directories(work);
  const std::filesystem::path out = work.string() + ".out", err = work.string() + ".err";
  std::string command = "cd '" + work.string() + "' && '" + program + "'";
  for (const auto& arg : args) command += " '" + arg + "'";
  command += " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurpFile(out), slurpFile(err)};
}

// Everything a folder holds, by path relative to it.
inline std::set<std::string> folderListing(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    names.insert(std::filesystem::relative(entry.path(), dir).string());
  return names;
}
