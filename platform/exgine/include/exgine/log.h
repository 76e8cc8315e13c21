#pragma once
// The engine's log file: one line per Print, handed to the system at once, so a run that ends
// abruptly keeps what it wrote (in the temporary file beside the log's name). The log replaces
// the old one whole when it is closed (kit/atomic_file.h): a full disk never leaves half a
// log, nor a line cut inside a character.

#include <kit/atomic_file.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace exgine {

class Log {
 public:
  // name is relative to folder (the data folder); the file is made on the first Print.
  Log(std::filesystem::path folder, std::string name, std::string programName);
  // Closes the log.
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Appends one line; text is 8-bit Windows-1251 and is stored as UTF-8.
  void Print(std::string_view text);
  // Where the lines go: the data folder, or the user's folder when that is read-only.
  const std::filesystem::path& path();
  void setFolder(std::filesystem::path folder);
  // The file that holds the lines printed so far while the log is open (its temporary).
  std::filesystem::path writingPath() const { return file_.writingPath(); }
  // Puts the log in place; false (said on stderr) when it could not be written. Later
  // Prints are not written.
  bool close();

 private:
  bool open();

  std::filesystem::path folder_;
  std::string name_;
  std::string program_;
  std::filesystem::path path_;
  void reportFailure();

  kit::AtomicFile file_;
  bool failed_ = false;
  bool closed_ = false;
};

} // namespace exgine
