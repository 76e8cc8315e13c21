#pragma once
// Where each frame's time goes, for the frame benchmarks: the program's own work (its events,
// timers, rules and drawing: the frame procedure), the rendering that the renderer or OpenGL
// still had queued when the procedure returned (waited for only while measuring), and the
// presentation (the window's present). It is measured only when the environment variable
// VSK_FRAME_TIMES names a file; the times are written there when the program ends, one line a
// frame: "<work ms> <rendering ms> <present ms>".

#include <chrono>
#include <filesystem>
#include <vector>

namespace kit {

class FrameTimes {
 public:
  // The file VSK_FRAME_TIMES names; empty (nothing measured) when it is not set.
  static std::filesystem::path fileFromEnvironment();

  explicit FrameTimes(std::filesystem::path file = fileFromEnvironment());
  bool measuring() const { return !file_.empty(); }

  void frameStarts();
  void workDone();
  void renderingDone();
  void presented();
  // Writes the file; false (with the reason on stderr) when it cannot be written.
  bool save() const;

  struct Frame {
    double workMs = 0, renderingMs = 0, presentMs = 0;
  };
  const std::vector<Frame>& frames() const { return frames_; }

 private:
  using Clock = std::chrono::steady_clock;
  static double msBetween(Clock::time_point from, Clock::time_point to);

  std::filesystem::path file_;
  Clock::time_point start_, workEnd_, renderingEnd_;
  std::vector<Frame> frames_;
};

}  // namespace kit
