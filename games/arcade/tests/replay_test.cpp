// A session of Zorbit recorded in a window one and a half times the picture's size, then
// replayed from its recording: the same log and the same last picture.
#include "record_replay_check.h"
#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class Replay : public TempDirTest {
 protected:
  Replay() : TempDirTest("arcade_replay") {}
};

TEST_F(Replay, ARecordedSessionReplaysToTheSameLogAndLastPicture) {
  // Play from the menu, close the console, drag the first arrow onto the field and turn it,
  // then let the fish go.
  std::ofstream(dir_ / "play.txt") << "1 mousedown left 512 224\n3 mouseup left 512 224\n5 key OEM_3\n"
                                      "10 mousemove 127 574\n11 mousedown left 127 574\n12 mousemove 525 205\n"
                                      "13 mouseup left 525 205\n14 mousedown right 525 205\n15 mouseup right 525 205\n"
                                      "20 key SPACE\n";
  const std::string data = (std::filesystem::path(std::getenv("VSK_DATA_ROOT")) / "arcade").string();
  const kit_test::RecordReplay run =
      kit_test::recordAndReplay(ARCADE_PROGRAM, "--data " + kit::shellQuoted(data) + " --frame-ms 33", dir_ / "play.txt", 120,
                                "1536x1152", dir_);
  kit_test::expectTheSameSession(run);
  if (!run.error.empty()) return;
  EXPECT_NE(run.state.find("screen play"), std::string::npos) << run.state;
  EXPECT_NE(run.recording.find("13 mouseup left 525 205"), std::string::npos) << run.recording;
}

} // namespace
