#pragma once
// Where a program's data is: the folder given with --data, else the working folder when it
// holds the data (the build tree and ./run.sh), else the installed data folder, found from
// the executable's own place (an install can be moved as a whole).

#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

struct ProgramInfo;

// <folder of the running executable>/<bindir to datadir>/<product>, e.g.
// /usr/bin/../share/vessik/ironveld; empty when the executable cannot be found.
std::filesystem::path installedDataDir(std::string_view product);

// Whether dir lies in the installed data of this program set (never written by a program).
bool isInstalledData(const std::filesystem::path& dir);

struct DataLocation {
  std::filesystem::path dir; // absolute; empty when no data was found
  std::string problem;       // what is missing and how to get it, when dir is empty
};

// given: the --data folder (empty when none); workingDir: the folder the program started in.
DataLocation locateData(const ProgramInfo& program, const std::filesystem::path& given,
                        const std::filesystem::path& workingDir);

// Where the program would read its data now, for its usage text.
std::string dataFolderText(const ProgramInfo& program, const std::filesystem::path& workingDir);

} // namespace kit
