#pragma once
// --record FILE: the input a program receives, written as a harness script (see harness.h)
// with frame numbers, so that `--seed N --script FILE` plays the session again. The first
// line is a comment with the seed and the frame step; the last event is a quit one frame
// after the session ended, so a replay stops there too.

#include <kit/atomic_file.h>

#include <SDL_events.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

class Recorder {
 public:
  Recorder() = default;
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Starts the recording; false when the file cannot be written (error() says why). The file
  // is replaced whole when the recording is closed; a failure on the way is reported with
  // kit::reportOutputFailure and leaves the old file.
  bool open(const std::filesystem::path& file, std::string_view program, uint32_t seed, double frameMs);
  bool isOpen() const;
  const std::string& error() const { return file_.error(); }
  // One event as the program sees it (mouse positions in the picture's pixels), at frame.
  // Events that are not input are left out.
  void record(long frame, const SDL_Event& event);
  // Ends the script after the last frame the program ran and puts the file in place.
  void close(long lastFrame);

  // The script line of an event (without the newline), empty when it is not input.
  static std::string line(long frame, const SDL_Event& event);

 private:
  void append(const std::string& text);

  AtomicFile file_;
  long lastFrame_ = -1;
};

} // namespace kit
