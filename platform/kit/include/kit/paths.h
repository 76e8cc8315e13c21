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

// What a program writes for its user: profiles and saved games, settings, logs.
enum class UserFiles { data, config, state };

// The user's own folder for that kind of file: $XDG_DATA_HOME (~/.local/share),
// $XDG_CONFIG_HOME (~/.config) or $XDG_STATE_HOME (~/.local/state), then the program's
// folder, created if missing. The folder is named after the installed product when `program`
// is the current program's build name (kit/program.h: "tanks" keeps its files in "ironveld").
std::filesystem::path userDir(UserFiles kind, std::string_view program);

// dataDir when the program may write there and it is not installed data (a build tree, a
// copy of its own); else userDir(kind, program).
std::filesystem::path userDir(std::string_view program, const std::filesystem::path& dataDir,
                              UserFiles kind = UserFiles::data);

} // namespace kit
