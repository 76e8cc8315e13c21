// Whole files read with a bound on their size: the game's settings, profiles and level pictures
// are small, so a huge file, or a device or pipe in a file's place, is refused by name instead
// of being read without end.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace defense {

constexpr size_t kMaxSettingsBytes = size_t{4} << 20;  // Config.ini, Player.ini

struct TFileRead {
  enum TStatus { Read, Missing, TooLarge, Unreadable };
  TStatus Status = Missing;
  std::string Bytes;
  std::string Error;  // the file's name and what went wrong (UTF-8), unless Read
  bool ok() const { return Status == Read; }
};

// Reads path whole when it holds at most limit bytes.
TFileRead ReadFileUpTo(const std::filesystem::path& path, size_t limit);

}  // namespace defense
