#pragma once
// The --state log of a program: one line per event a scripted check looks for (a screen shown,
// a level started, a score changed), written and flushed at once so that a run that is cut
// short still leaves what happened. Each program chooses its own lines; a common form is
// "<frame> <what> <values...>".
//
//   kit::StateLog state(harness.options().state); // an empty path logs nothing
//   state.write("screen menu");

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace kit {

class StateLog {
 public:
  StateLog() = default;
  // Opens (truncates) the file; when it cannot be opened, says so on stderr and logs nothing.
  explicit StateLog(const std::filesystem::path& path);
  ~StateLog();
  StateLog(StateLog&& other) noexcept;
  StateLog& operator=(StateLog&& other) noexcept;
  StateLog(const StateLog&) = delete;
  StateLog& operator=(const StateLog&) = delete;

  bool enabled() const { return file_ != nullptr; }
  // Appends the line and a newline.
  void write(std::string_view line);
  // Writes the line only when it differs from the last one written under this key, for values
  // sampled every frame (a score, a count) that should be logged on change.
  void writeOnChange(std::string_view key, std::string_view line);

 private:
  std::FILE* file_ = nullptr;
  struct Last;
  Last* last_ = nullptr;
};

} // namespace kit
