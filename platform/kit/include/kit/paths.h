#pragma once
// File names as the programs spell them (Windows style: any case, '\' separators) found on a
// case-sensitive file system, and the per-user directory for files a program writes.

#include <filesystem>
#include <string_view>

namespace kit {

// The path itself when it exists. Otherwise '\' is read as a separator and each component
// is matched case-insensitively (ASCII letters) against its directory; the first match in
// name order wins. When nothing matches, the input comes back unchanged, except that '\' is
// turned into '/' and the leading components that do exist take their real spelling, so a
// file about to be created lands in the directory that already exists.
std::filesystem::path findFile(const std::filesystem::path& path);

// dataDir when the program may write there; else $XDG_DATA_HOME/<program> (or
// ~/.local/share/<program>), created if missing.
std::filesystem::path userDir(std::string_view program, const std::filesystem::path& dataDir);

} // namespace kit
