// Player profiles: a folder per player under "Data/Players/" holding "Player.ini" (section
// "Player": difficult, level, kills, progress, EyeX, EyeY). Names are Windows-1251; a name
// becomes a folder name, so only names that are safe as one are taken, and an existing
// profile is found whatever the case of its name.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace defense {

constexpr int kMaxNameLength = 20;
constexpr int kLastLevel = 4;

struct TLoadPlayer {
  std::string Name;  // Windows-1251
  int32_t Progress = 0, Kills = 0, Difficulty = 0;
};

struct TProfile {
  int32_t Difficulty = 0;  // 0..2
  int32_t Level = 1;       // 1..kLastLevel + 1 (past the last: the campaign is finished)
  int32_t Kills = 0;
  int32_t Progress = 0;  // 0..100
  int32_t EyeX = 0, EyeY = 0;
};

// Where the profile folders are: dataDir/Data/Players when the data folder may be written,
// else the same under the kit's user folder for the program. Values kept unsaved are forgotten.
void SetProfilesRoot(const std::filesystem::path& dataDir);
std::filesystem::path PlayersDir();

// A character a name may hold: printable in the code page, no path separator.
bool ProfileNameChar(unsigned char c);
// The name trimmed and checked; nullopt when it cannot be a profile folder.
std::optional<std::string> CleanProfileName(const std::string& name);
// The folder of an existing profile of that name, any case; nullopt when none.
std::optional<std::filesystem::path> FindProfile(const std::string& name);

enum class TCreate { Created, Exists, BadName, Failed };
struct TCreateResult {
  TCreate Result = TCreate::Failed;
  std::string Name;   // the cleaned name
  std::string Error;  // what failed (UTF-8), for the log
};
// Makes the folder and writes "difficult".
TCreateResult CreateProfile(const std::string& name, int32_t difficulty);

// Reads a profile (defaults for what is missing or cannot be read), each value kept within its
// range, with the values of this session that could not be saved.
TProfile ReadProfile(const std::string& name);
// Writes the values as strings in one save of the profile's file; false, with the reason, when
// it cannot be written: the file then stays as it was (one that cannot be read is not
// replaced), and the values are kept for the session and tried again with the next save.
bool SaveProfileValues(const std::string& name, const std::vector<std::pair<std::string, int32_t>>& values,
                       std::string* error = nullptr);
// One value the same way.
bool WriteProfileValue(const std::string& name, const char* key, int32_t value);

// The profiles in the folder, in name order.
std::vector<TLoadPlayer> ListPlayers();
// Highest kills first; equal kills keep their order.
void SortByKills(std::vector<TLoadPlayer>& players);

}  // namespace defense
