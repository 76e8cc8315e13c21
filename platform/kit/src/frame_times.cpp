/*
 * Keeps three durations in milliseconds for each frame and writes them as text, one line per
 * frame, on save. The marks must come in the order frameStarts, workDone, renderingDone,
 * presented, because each duration runs from the mark before it. While measuring() is false the
 * marks do nothing and save reports success.
 */
#include <kit/frame_times.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace kit {

std::filesystem::path FrameTimes::fileFromEnvironment() {
  const char* file = std::getenv("VSK_FRAME_TIMES");
  // Made absolute at once, so a later change of the working folder does not move the file. An
  // unset or empty variable gives an empty path.
  return file && *file ? std::filesystem::absolute(file) : std::filesystem::path();
}

FrameTimes::FrameTimes(std::filesystem::path file) : file_(std::move(file)) {}

double FrameTimes::msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void FrameTimes::frameStarts() {
  if (measuring()) start_ = Clock::now();
}

void FrameTimes::workDone() {
  if (measuring()) workEnd_ = Clock::now();
}

void FrameTimes::renderingDone() {
  if (measuring()) renderingEnd_ = Clock::now();
}

void FrameTimes::presented() {
  if (measuring())
    frames_.push_back({msBetween(start_, workEnd_), msBetween(workEnd_, renderingEnd_), msBetween(renderingEnd_, Clock::now())});
}

bool FrameTimes::save() const {
  if (!measuring()) return true;
  std::ofstream out(file_, std::ios::trunc);
  for (const Frame& f : frames_) out << f.workMs << ' ' << f.renderingMs << ' ' << f.presentMs << '\n';
  out.flush();
  if (!out) {
    std::fprintf(stderr, "cannot write the frame times to %s\n", file_.c_str());
    return false;
  }
  return true;
}

}  // namespace kit
