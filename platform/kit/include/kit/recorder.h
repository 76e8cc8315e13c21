#pragma once
// --record FILE: the input a program receives, written as a harness script (see harness.h)
// with frame numbers, so that `--seed N --script FILE` plays the session again. The first
// line is a comment with the seed and the frame step; the last event is a quit one frame
// after the session ended, so a replay stops there too.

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

  // Creates (truncates) the file; false when it cannot be written.
  bool open(const std::filesystem::path& file, std::string_view program, uint32_t seed, double frameMs);
  bool isOpen() const { return file_ != nullptr; }
  // One event as the program sees it (mouse positions in the picture's pixels), at frame.
  // Events that are not input are left out.
  void record(long frame, const SDL_Event& event);
  // Ends the script after the last frame the program ran and closes the file.
  void close(long lastFrame);

  // The script line of an event (without the newline), empty when it is not input.
  static std::string line(long frame, const SDL_Event& event);

 private:
  std::FILE* file_ = nullptr;
  long lastFrame_ = -1;
};

} // namespace kit
