/*
 * Finds the folder holding a program's data, or explains why none will do. A folder given by the
 * user is the sole candidate; without one, the working folder is tried first and then the
 * installed data, whose place is worked out from the running executable. A folder qualifies when
 * the program's marker is in it and can be read.
 */
#include <kit/data_locator.h>

#include <kit/paths.h>
#include <kit/program.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

// The way from the installed programs' folder to the installed data, set by the build.
#ifndef VSK_DATA_FROM_BINDIR
#define VSK_DATA_FROM_BINDIR "../share/vessik"
#endif

namespace fs = std::filesystem;

namespace kit {
namespace {

// With the default setting, /usr/bin/game gives /usr/bin/../share/vessik, normalised to
// /usr/share/vessik. Empty when the link cannot be read.
fs::path installedDataRoot() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return (exe.parent_path() / VSK_DATA_FROM_BINDIR).lexically_normal();
}

// Why dir cannot serve as the data folder; empty when the marker is there and can be read.
std::string markerProblem(const fs::path& dir, const fs::path& marker) {
  // A program that names no marker accepts whatever folder it is offered.
  if (marker.empty()) return {};
  const fs::path found = findFile(dir / marker);
  std::error_code ec;
  if (!fs::exists(found, ec)) return (dir / marker).string() + " is missing";
  // A marker that is a folder must also be enterable, not just listable.
  const int access_mode = fs::is_directory(found, ec) ? (R_OK | X_OK) : R_OK;
  if (access(found.c_str(), access_mode) != 0) return found.string() + " cannot be read (" + std::strerror(errno) + ")";
  return {};
}

// Compares whole path components, so /usr/share/vessik2 does not start with /usr/share/vessik,
// though its text does. Equal paths count as a match.
bool startsWith(const fs::path& path, const fs::path& prefix) {
  auto [p, q] = std::mismatch(path.begin(), path.end(), prefix.begin(), prefix.end());
  return q == prefix.end();
}

} // namespace

fs::path installedDataDir(std::string_view product) {
  const fs::path root = installedDataRoot();
  // An unknown root stays empty; joining the product to it would give a path relative to the
  // working folder.
  return root.empty() ? root : root / std::string(product);
}

bool isInstalledData(const fs::path& dir) {
  std::error_code ec;
  const fs::path root = installedDataRoot();
  if (root.empty() || !fs::is_directory(root, ec)) return false;
  // Both sides are resolved through symbolic links before comparing, and dir itself need not
  // exist.
  const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path canonicalDir = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  return !ec && startsWith(canonicalDir, canonicalRoot);
}

DataLocation locateData(const ProgramInfo& program, const fs::path& given, const fs::path& workingDir) {
  const std::string howToGet = "Start it with --data DIR (the folder that holds " + program.dataMarker.string() +
                               "), or install the game (its package, or cmake --install).";
  if (!given.empty()) {
    // A relative path counts from workingDir, while an absolute one replaces it.
    const fs::path dir = (workingDir / given).lexically_normal();
    const std::string problem = markerProblem(dir, program.dataMarker);
    if (problem.empty()) return {dir, {}};
    // A wrong folder is an error rather than a reason to try the others, so the program does not
    // start with data the user did not ask for.
    return {{}, "the folder given with --data does not hold the game's data: " + problem + ". " + howToGet};
  }
  const std::string here = markerProblem(workingDir, program.dataMarker);
  if (here.empty()) return {workingDir, {}};
  const fs::path installed = installedDataDir(program.product);
  // Stands when the executable's path could not be read; otherwise the marker's problem replaces
  // it.
  std::string there = "no installed data folder was found";
  if (!installed.empty()) {
    there = markerProblem(installed, program.dataMarker);
    if (there.empty()) return {installed, {}};
  }
  return {{}, "cannot find the game's data: " + here + " (the working folder) and " + there +
                  " (the installed data). " + howToGet};
}

std::string dataFolderText(const ProgramInfo& program, const fs::path& workingDir) {
  // The empty path stands for no --data, so the text names the folder a plain start would use.
  const DataLocation where = locateData(program, {}, workingDir);
  if (!where.dir.empty()) return where.dir.string();
  const fs::path installed = installedDataDir(program.product);
  return "none found (neither " + workingDir.string() + (installed.empty() ? "" : " nor " + installed.string()) +
         " holds " + program.dataMarker.string() + ")";
}

} // namespace kit
