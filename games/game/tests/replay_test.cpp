// A match of Tarkelm recorded in a window twice the picture's size (OpenGL, scaled through the
// window's framebuffer), then replayed from its recording: the same log and the same last
// picture.
#include "record_replay_check.h"
#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class Replay : public TempDirTest {
 protected:
  Replay() : TempDirTest("game_replay") {}
};

TEST_F(Replay, ARecordedSessionReplaysToTheSameLogAndLastPicture) {
  // The game writes its log into its data folder: a copy of its own.
  std::filesystem::copy(GAME_DATA, dir_ / "data", std::filesystem::copy_options::recursive);
  // Through the introduction, then five workers ordered at the base and the pointer moved.
  std::ofstream(dir_ / "play.txt") << "1 key SPACE\n3 key SPACE\n5 key SPACE\n"
                                      "10 click left 800 400\n12 click left 800 400\n14 click left 800 400\n"
                                      "16 click left 800 400\n18 click left 800 400\n150 mousemove 805 405\n";
  const kit_test::RecordReplay run = kit_test::recordAndReplay(
      GAME_PROGRAM, "--data " + kit::shellQuoted((dir_ / "data").string()) + " --frame-ms 20", dir_ / "play.txt", 160, "2048x1536",
      dir_);
  kit_test::expectTheSameSession(run);
  if (!run.error.empty()) return;
  EXPECT_NE(run.recording.find("18 mousedown left 800 400"), std::string::npos) << run.recording;
}

} // namespace
