// Level 2 of the defense game recorded in a window one and a half times the picture's size,
// then replayed from its recording: the same log and the same last picture.
#include "record_replay_check.h"
#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class Replay : public TempDirTest {
 protected:
  Replay() : TempDirTest("defense_replay") {}

  // The generated data linked in, with a player whose profile has reached level 2.
  fs::path makeData() {
    const fs::path generated = fs::path(std::getenv("VSK_DATA_ROOT")) / "defense" / "Data";
    const fs::path data = dir_ / "data";
    fs::create_directories(data / "Data" / "Players" / "Игрок");
    for (const char* part : {"Engine", "GUI", "Sound", "Textures", "Voice", "Levels"})
      fs::create_directory_symlink(generated / part, data / "Data" / part);
    std::ofstream(data / "Data" / "Players" / "Игрок" / "Player.ini", std::ios::binary)
        << "[Player]\r\ndifficult=0\r\nlevel=2\r\nkills=0\r\nprogress=20\r\n";
    return data;
  }
};

TEST_F(Replay, ARecordedSessionReplaysToTheSameLogAndLastPicture) {
  const fs::path data = makeData();
  const fs::path script = fs::path(DEFENSE_SCRIPTS) / "level2.txt";
  // The profile and the level as the first run left them would differ for the second: each
  // run starts from the same profile.
  const std::string args = "--data " + kit::shellQuoted(data.string()) + " --frame-ms 50";
  const fs::path profile = data / "Data" / "Players" / "Игрок" / "Player.ini";
  const std::string startProfile = kit_test::readWhole(profile);
  const kit_test::RecordReplay run = kit_test::recordAndReplay(DEFENSE_PROGRAM, args, script, 500, "1536x1152", dir_);
  kit_test::expectTheSameSession(run);
  if (!run.error.empty()) return;
  EXPECT_NE(run.state.find(" level 2 difficulty 0"), std::string::npos) << run.state;
  EXPECT_NE(run.recording.find("330 mousedown left 416 236"), std::string::npos) << run.recording;
  EXPECT_EQ(kit_test::readWhole(profile), startProfile) << "500 frames do not finish the level";
}

} // namespace
