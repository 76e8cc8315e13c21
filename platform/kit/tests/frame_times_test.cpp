// Frame times: measured only when a file is named, one line a frame, and a file that cannot
// be written is reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <kit/frame_times.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(FrameTimes, WritesOneLineAFrameOnlyWhenAFileIsNamed) {
  // The process id keeps test runs at the same time from sharing a file.
  const fs::path file = fs::temp_directory_path() / ("frame_times_" + std::to_string(getpid()) + ".txt");
  kit::FrameTimes times(file);
  ASSERT_TRUE(times.measuring());
  for (int i = 0; i < 3; ++i) {
    times.frameStarts();
    times.workDone();
    times.renderingDone();
    times.presented();
  }
  ASSERT_TRUE(times.save());
  std::ifstream in(file);
  double work = -1, rendering = -1, present = -1;
  int lines = 0;
  // A line counts only when all three numbers were read, so three frames must give three full
  // triples.
  while (in >> work >> rendering >> present) {
    EXPECT_GE(work, 0);
    EXPECT_GE(rendering, 0);
    EXPECT_GE(present, 0);
    ++lines;
  }
  EXPECT_EQ(lines, 3);
  fs::remove(file);

  // Braces are needed: with parentheses this would declare a function named off.
  kit::FrameTimes off{fs::path()};
  off.frameStarts();
  off.presented();
  EXPECT_FALSE(off.measuring());
  EXPECT_TRUE(off.frames().empty());
  // Having nothing to save is a success, so false is left to mean a failed write.
  EXPECT_TRUE(off.save());

  kit::FrameTimes nowhere(fs::path("/nonexistent/dir/times.txt"));
  nowhere.frameStarts();
  nowhere.presented();
  EXPECT_FALSE(nowhere.save());
}

}  // namespace
