#pragma once
// The engine's log file: one line per Print, flushed at once, so a run that ends abruptly
// keeps what it wrote.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace exgine {

class Log {
 public:
  // name is relative to folder (the data folder); the file is made on the first Print.
  Log(std::filesystem::path folder, std::string name, std::string programName);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Appends one line; text is 8-bit Windows-1251 and is stored as UTF-8.
  void Print(std::string_view text);
  // Where the lines go: the data folder, or the user's folder when that is read-only.
  const std::filesystem::path& path();
  void setFolder(std::filesystem::path folder);

 private:
  bool open();

  std::filesystem::path folder_;
  std::string name_;
  std::string program_;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

} // namespace exgine
