#pragma once
// The --state log of a program: one line per event a scripted check looks for (a screen shown,
// a level started, a score changed), handed to the system at once so that a run that is cut
// short still leaves what happened (in the temporary file beside the log's name). The log
// replaces the old file whole when it is closed (kit/atomic_file.h). A log that cannot be
// written is reported with kit::reportOutputFailure: the program's loop ends, status 1.
// Each program chooses its own lines; a common form is "<frame> <what> <values...>".
//
//   kit::StateLog state(harness.options().state); // an empty path logs nothing
//   state.write("screen menu");

#include <kit/atomic_file.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kit {

class StateLog {
 public:
  StateLog() = default;
  explicit StateLog(const std::filesystem::path& path);
  // Closes the log (see close()).
  ~StateLog();
  StateLog(StateLog&& other) noexcept = default;
  StateLog& operator=(StateLog&& other) noexcept;
  StateLog(const StateLog&) = delete;
  StateLog& operator=(const StateLog&) = delete;

  bool enabled() const { return file_.isOpen(); }
  // Appends the line and a newline.
  void write(std::string_view line);
  // Writes the line only when it differs from the last one written under this key, for values
  // sampled every frame (a score, a count) that should be logged on change.
  void writeOnChange(std::string_view key, std::string_view line);
  // Puts the log in place of the old file; false (reported) when that failed. Later lines
  // are not written.
  bool close();

 private:
  void reportFailure();

  AtomicFile file_;
  std::map<std::string, std::string, std::less<>> last_;
};

} // namespace kit
