/*
 * Keeps each player's progress in an ini file inside a folder named after the player. Names are
 * Windows-1251 in memory and UTF-8 on disk, and are compared without regard to case. A save first
 * merges its values into an in-memory store and empties that store once the file is written; a
 * read lays whatever is still stored over the file's contents. SetProfilesRoot chooses the folder
 * and drops stored values, so it belongs before the other calls.
 */
#include "Profiles.h"

#include <kit/codepage.h>
#include <kit/ini.h>
#include <kit/paths.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "omegaGUI.h"
#include "u_files.h"

namespace defense {

namespace {

// Relative to the working directory until SetProfilesRoot replaces it.
std::filesystem::path playersDir = "Data/Players";

const char* kSection = "Player";
const char* kFile = "Player.ini";

// The path for a name exactly as spelled. An existing profile may be spelled in another case, so
// look it up with FindProfile first.
std::filesystem::path FolderOf(const std::string& name) {
  return playersDir / kit::toUtf8(name, kit::codepage::Cyrillic);
}

// Lower case of a Windows-1251 byte: ASCII, the Cyrillic alphabet and Ё.
unsigned char Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // Capitals А to Я lie 32 below their small letters, as in ASCII: 0xC0 becomes 0xE0 and 0xDF
  // becomes 0xFF. Ё stands apart from that block and needs its own line.
  if (c >= 0xC0 && c <= 0xDF) return c + 32;
  if (c == 0xA8) return 0xB8;
  return c;
}

bool SameName(const std::string& a, const std::string& b) {
  // The sizes must match before std::equal runs, because it takes no end for b and would read past
  // a shorter name.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(static_cast<unsigned char>(x)) == Lower(static_cast<unsigned char>(y));
         });
}

int32_t ReadInt(const kit::IniFile& ini, const char* key, int32_t def) { return ini.readInt(kSection, key, def); }

// Makes the key of unsavedValues. It folds case just as SameName does, so a profile and its stored
// values are found by the same spellings.
std::string LowerName(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
  return lower;
}

// Values whose save failed, by profile (any case of its name): the session goes on with them,
// and every later save of that profile tries them again.
std::map<std::string, std::map<std::string, int32_t>> unsavedValues;

// The profile's file read with its size bounded; an empty one when missing. Nullopt, with the
// reason, when it is there but cannot be read.
std::optional<kit::IniFile> LoadProfileFile(const std::filesystem::path& file, std::string& error) {
  kit::IniFile ini;
  const TFileRead read = ReadFileUpTo(kit::findFile(file), kMaxSettingsBytes);
  if (read.ok()) ini.parse(read.Bytes);
  // A missing file is an ordinary new profile and gives an empty ini; other failures are reported,
  // so that a save does not overwrite a file it could not read.
  if (read.Status == TFileRead::Missing) return ini;
  if (!read.ok()) {
    error = read.Error;
    return std::nullopt;
  }
  return ini;
}

}  // namespace

void SetProfilesRoot(const std::filesystem::path& dataDir) {
  playersDir = kit::userDir("defense", dataDir) / "Data" / "Players";
  // Stored values belong to profiles under the old root and must not reach namesakes under the new
  // one.
  unsavedValues.clear();
}

std::filesystem::path PlayersDir() { return playersDir; }

bool ProfileNameChar(unsigned char c) { return PrintableCp1251(c) && c != '/' && c != '\\'; }

// Trims spaces only, so "  Anna " becomes "Anna"; a name of nothing but spaces ends up empty and
// is refused.
std::optional<std::string> CleanProfileName(const std::string& name) {
  size_t from = 0, to = name.size();
  while (from < to && name[from] == ' ') ++from;
  while (to > from && name[to - 1] == ' ') --to;
  const std::string clean = name.substr(from, to - from);
  // One byte is one character in this code page, so size counts letters. Refusing a leading dot,
  // and two dots in a row below, keeps a name from meaning the current or the parent folder.
  if (clean.empty() || clean.size() > kMaxNameLength || clean[0] == '.') return std::nullopt;
  if (clean.find("..") != std::string::npos) return std::nullopt;
  for (char c : clean)
    if (!ProfileNameChar(static_cast<unsigned char>(c))) return std::nullopt;
  return clean;
}

std::optional<std::filesystem::path> FindProfile(const std::string& name) {
  std::error_code error;
  // With the error code passed, a players folder that does not exist yet gives an empty loop and
  // so no profile, instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(playersDir, error)) {
    if (!entry.is_directory(error)) continue;
    const std::string folder = kit::fromUtf8(entry.path().filename().string(), kit::codepage::Cyrillic);
    if (SameName(folder, name)) return entry.path();
  }
  return std::nullopt;
}

TCreateResult CreateProfile(const std::string& name, int32_t difficulty) {
  // The result starts as Failed, so the returns below that set only Error report a failure.
  TCreateResult result;
  const std::optional<std::string> clean = CleanProfileName(name);
  if (!clean) {
    result.Result = TCreate::BadName;
    return result;
  }
  result.Name = *clean;
  // This has to precede the creation, since create_directories reports no error for a folder that
  // already exists.
  if (FindProfile(*clean)) {
    result.Result = TCreate::Exists;
    return result;
  }
  std::error_code error;
  std::filesystem::create_directories(FolderOf(*clean), error);
  if (error) {
    result.Error = FolderOf(*clean).string() + ": " + error.message();
    return result;
  }
  if (!WriteProfileValue(*clean, "difficult", std::clamp(difficulty, 0, 2))) {
    result.Error = (FolderOf(*clean) / kFile).string() + ": cannot be written";
    return result;
  }
  result.Result = TCreate::Created;
  return result;
}

TProfile ReadProfile(const std::string& name) {
  const std::optional<std::filesystem::path> folder = FindProfile(name);
  kit::IniFile ini;
  if (folder) {
    std::string error;
    if (std::optional<kit::IniFile> loaded = LoadProfileFile(*folder / kFile, error))
      ini = std::move(*loaded);
    else
      std::fprintf(stderr, "defense: the profile is read as new: %s\n", error.c_str());
  }
  // Goes into the in-memory copy only. Laid over the file's values before the clamps, stored
  // values pass through the same range checks.
  if (const auto kept = unsavedValues.find(LowerName(name)); kept != unsavedValues.end())
    for (const auto& [key, value] : kept->second) ini.writeString(kSection, key, std::to_string(value));
  TProfile p;
  p.Difficulty = std::clamp(ReadInt(ini, "difficult", 0), 0, 2);
  // One past the last level is allowed and means a finished campaign; a stored 9 is read as 5, a
  // stored 0 as 1.
  p.Level = std::clamp(ReadInt(ini, "level", 1), 1, kLastLevel + 1);
  p.Kills = std::max(0, ReadInt(ini, "kills", 0));
  p.Progress = std::clamp(ReadInt(ini, "progress", 0), 0, 100);
  p.EyeX = ReadInt(ini, "EyeX", 0);
  p.EyeY = ReadInt(ini, "EyeY", 0);
  return p;
}

bool SaveProfileValues(const std::string& name, const std::vector<std::pair<std::string, int32_t>>& values,
                       std::string* error) {
  std::map<std::string, int32_t>& pending = unsavedValues[LowerName(name)];
  // A newer value replaces a stored one of the same key: if saving kills 30 failed and 45 comes
  // now, 45 alone is written, along with other keys still waiting.
  for (const auto& [key, value] : values) pending[key] = value;
  // Uses the existing folder in whatever case it has. The folder is not created here; when it is
  // missing the save fails and the values stay stored.
  const std::filesystem::path folder = FindProfile(name).value_or(FolderOf(name));
  const std::filesystem::path file = folder / kFile;
  std::string why;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    why = folder.string() + ": no such folder";
  } else if (std::optional<kit::IniFile> ini = LoadProfileFile(file, why)) {
    // A file that is there but cannot be read is left as it is rather than replaced.
    for (const auto& [key, value] : pending) ini->writeString(kSection, key, std::to_string(value));
    // The file was loaded first and the values set in it, so keys this save does not touch are
    // written back with it.
    if (!ini->save(file)) why = file.string() + ": cannot be written";
  }
  if (why.empty()) {
    // This destroys the map that pending refers to, so pending must not be used after it.
    unsavedValues.erase(LowerName(name));
    return true;
  }
  if (error) *error = why;
  return false;
}

bool WriteProfileValue(const std::string& name, const char* key, int32_t value) {
  return SaveProfileValues(name, {{key, value}});
}

std::vector<TLoadPlayer> ListPlayers() {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(playersDir, error))
    if (entry.is_directory(error)) folders.push_back(entry.path());
  // Directory order is unspecified; sorting gives the list the same order on each run.
  std::sort(folders.begin(), folders.end());
  std::vector<TLoadPlayer> players;
  for (const auto& folder : folders) {
    const std::string name = kit::fromUtf8(folder.filename().string(), kit::codepage::Cyrillic);
    // A folder is listed only if cleaning leaves its name unchanged. One named with a trailing
    // space, for instance, is passed over.
    if (!CleanProfileName(name) || *CleanProfileName(name) != name) continue;  // not one of ours
    const TProfile p = ReadProfile(name);
    players.push_back({name, p.Progress, p.Kills, p.Difficulty});
  }
  return players;
}

// Neighbours are swapped only when the left has strictly fewer kills, which keeps ties in their
// old order; kills 5, 9, 7 become 9, 7, 5. Writing i + 1 < n rather than i < n - 1 matters for an
// empty list, where n - 1 would wrap around.
void SortByKills(std::vector<TLoadPlayer>& players) {
  const size_t n = players.size();
  for (size_t pass = 0; pass < n; ++pass)
    for (size_t i = 0; i + 1 < n; ++i)
      if (players[i].Kills < players[i + 1].Kills) std::swap(players[i], players[i + 1]);
}

}  // namespace defense
