#pragma once
// INI files read and written as Windows' profile functions do: section and key names are
// case-insensitive (ASCII letters), values are trimmed and lose one pair of enclosing quotes, lines starting
// with ';' or '#' are comments, the first of duplicate sections or keys wins. A missing file,
// section or key, or an empty value, gives the caller's default. Bytes are kept as they are
// (texts stay in their 8-bit code page). Writing changes only the affected line, so comments,
// order and line endings of the rest of the file survive a save().

#include <kit/file_read.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

namespace kit {

class IniFile {
 public:
  IniFile() = default;
  // Loads path (found case-insensitively); a missing or unreadable file gives an empty one
  // that save() creates.
  explicit IniFile(const std::filesystem::path& path);

  // A file that is there but cannot be taken (larger than maxBytes, a folder, unreadable) is
  // refused: load() is false, error() says why, naming the file, and so does stderr.
  bool load(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxSettingsFileBytes);
  bool loaded() const { return loaded_; }
  // Why the last load() refused a file that is there; empty after a load or a missing file.
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

  // Parses text as the file's content (path stays as it was).
  void parse(std::string_view text);
  std::string text() const;

  std::string readString(std::string_view section, std::string_view key, std::string_view def = {}) const;
  // The leading integer of the value (decimal, or hex with 0x); def when there is none.
  int readInt(std::string_view section, std::string_view key, int def = 0) const;
  // 1/true/yes/on and 0/false/no/off, or any integer (non-zero is true); def otherwise.
  bool readBool(std::string_view section, std::string_view key, bool def = false) const;
  // The leading number of the value, '.' as the decimal point; def when there is none.
  double readFloat(std::string_view section, std::string_view key, double def = 0.0) const;

  bool hasSection(std::string_view section) const;
  bool hasKey(std::string_view section, std::string_view key) const;
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInt(std::string_view section, std::string_view key, int value);
  void writeBool(std::string_view section, std::string_view key, bool value);
  void writeFloat(std::string_view section, std::string_view key, double value);
  void deleteKey(std::string_view section, std::string_view key);

  // Writes to path() (or to the given path, which then becomes path()), creating its folder.
  // The file is replaced whole (kit/atomic_file.h): on failure it keeps its old content, and
  // saveError() says why.
  bool save();
  bool save(const std::filesystem::path& path);
  const std::string& saveError() const { return saveError_; }

 private:
  // Line indices; -1 for the lines before the first section header.
  long findSection(std::string_view section) const;
  long sectionEnd(long header) const;
  long findKey(long header, std::string_view key) const;
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  std::filesystem::path path_;
  std::vector<std::string> lines_;
  std::string newline_ = "\r\n";
  bool finalNewline_ = true;
  bool bom_ = false;
  bool loaded_ = false;
  std::string saveError_;
  std::string error_;
};

} // namespace kit
