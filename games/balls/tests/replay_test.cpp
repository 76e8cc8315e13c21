// A session of Orvanel recorded in a window one and a half times the picture's size, then
// replayed from its recording: the same log and the same last picture.
#include "record_replay_check.h"
#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class Replay : public TempDirTest {
 protected:
  Replay() : TempDirTest("balls_replay") {}
};

TEST_F(Replay, ARecordedSessionReplaysToTheSameLogAndLastPicture) {
  // The arrows herd the balls down and to the left; two clicks blow the middle ones apart.
  std::string script;
  for (long f = 10; f < 190; f += 2) script += std::to_string(f) + " key DOWN\n";
  for (long f = 11; f < 190; f += 6) script += std::to_string(f) + " key LEFT\n";
  script += "60 click left 300 150\n120 click right 250 400\n";
  std::ofstream(dir_ / "play.txt") << script;
  const std::string data = (std::filesystem::path(std::getenv("VSK_DATA_ROOT")) / "balls").string();
  const kit_test::RecordReplay run = kit_test::recordAndReplay(BALLS_PROGRAM, "--data " + kit::shellQuoted(data),
                                                               dir_ / "play.txt", 200, "1551x1167", dir_);
  kit_test::expectTheSameSession(run);
  if (!run.error.empty()) return;
  EXPECT_NE(run.recording.find("120 mousedown right 250 400"), std::string::npos) << run.recording;
  EXPECT_NE(run.state.find(" score "), std::string::npos) << run.state;
}

} // namespace
