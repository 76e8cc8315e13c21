#pragma once
// The binding of the OMEGA engine, shared by defense and arcade: the engine is a shared
// library loaded by file name at run time; each entry point is taken by name into a table.
//
//   int main(int argc, char** argv) {
//     omega::bindOrExit(omega::kArcadeEngine, argc, argv);   // ends the program on failure
//     omega::oe.Timer_Create(&Tick, 33, 100);
//     ...
//     omega::oe.OE_Init(16, 0);
//   }

#include <omega/entry_points.h>

#include <filesystem>
#include <string>

namespace omega {

// Where each game finds the engine, relative to its working directory (any case).
inline constexpr const char* kDefenseEngine = "Data/Engine/OMEGA.so";
inline constexpr const char* kArcadeEngine = "data/omega.so";

// The message shown when the engine cannot be loaded, and its caption.
inline constexpr const char* kLoadError = "Error while loading OMEGA Engine";
inline constexpr const char* kLoadErrorCaption = "Error";

struct Engine {
#define OMEGA_TABLE_ENTRY(ret, name, params) ret(*name) params = nullptr;
  OMEGA_ENTRY_POINTS(OMEGA_TABLE_ENTRY)
#undef OMEGA_TABLE_ENTRY
};

// The table the games call through.
extern Engine oe;

struct LoadResult {
  bool ok = false;
  std::string error; // what failed: the library (with the loader's reason) or a missing name
};

// Loads the library at path (found case-insensitively) and fills table with every entry
// point. A file that is not a whole shared library is refused before the loader maps it. On
// failure the table is left empty and the library unloaded.
LoadResult load(const std::filesystem::path& path, Engine& table);

// Answers --help and bad options first (exits 0 or 2 as kit::checkProgramArgs says), then
// loads the engine into oe and hands it the program's arguments. When loading fails it shows
// kLoadError (a message box, or stderr without a display) and exits with status 1; when the
// arguments end the program (--help, a bad option) it exits with the status they give.
void bindOrExit(const std::filesystem::path& path, int argc, const char* const* argv);

} // namespace omega
