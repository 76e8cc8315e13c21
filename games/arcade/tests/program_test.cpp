// Zorbit as a player starts it: the binding's refusals, the options, and a scripted game.
#include "temp_dir_test.h"

#include <gtest/gtest.h>
#include <kit/shell_quote.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

class Program : public TempDirTest {
 protected:
  Program() : TempDirTest("arcade_program") {}
  // The scratch folder passes for the game's data (its maps' list), so the engine is what it lacks.
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directories(dir_ / "map");
    std::ofstream(dir_ / "map" / "maps.ini") << "";
  }

  std::filesystem::path data() const { return std::filesystem::path(std::getenv("VSK_DATA_ROOT")) / "arcade"; }

  // Runs the program with args; stdout and stderr end up in output.
  int run(const std::string& args) {
    const std::string command = kit::shellQuoted(ARCADE_PROGRAM) + " " + args + " >" + kit::shellQuoted((dir_ / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string output;
};

TEST_F(Program, WithoutTheEngineItSaysSoAndFails) {
  EXPECT_EQ(run("--frames 1 --data " + kit::shellQuoted(dir_.string())), 1);
  EXPECT_NE(output.find("Error while loading OMEGA Engine"), std::string::npos) << output;
}

TEST_F(Program, AnEngineLackingAnEntryPointIsRefused) {
  std::filesystem::create_directories(dir_ / "Data");
  std::filesystem::copy_file(PARTIAL_ENGINE, dir_ / "Data" / "OMEGA.so"); // found in any case
  EXPECT_EQ(run("--frames 1 --data " + kit::shellQuoted(dir_.string())), 1);
  EXPECT_NE(output.find("Error while loading OMEGA Engine"), std::string::npos) << output;
  EXPECT_NE(output.find("no entry point"), std::string::npos) << output;
}

TEST_F(Program, HelpAndUnknownOptions) {
  EXPECT_EQ(run("--help --data " + kit::shellQuoted(data().string())), 0);
  EXPECT_NE(output.find("--frames"), std::string::npos);
  EXPECT_EQ(run("--bogus --data " + kit::shellQuoted(data().string())), 2);
}

// Starts play from the menu, closes the console, drags the five arrows to the first level's
// placement (turning two of them), sends the fish back to its start and lets it eat.
std::string firstLevelScript() {
  std::ostringstream s;
  s << "1 mousedown left 512 224\n3 mouseup left 512 224\n5 key OEM_3\n";
  const struct {
    int x, y, turns;
  } targets[5] = {{525, 205, 1}, {525, 585, 2}, {869, 735, 0}, {929, 735, 0}, {989, 735, 0}};
  for (int i = 0; i < 5; ++i) {
    const int b = 10 * (i + 1);
    const int cx = (i + 2) * 51 + 25, cy = 574;
    const auto [tx, ty, turns] = targets[i];
    s << b << " mousemove " << cx << ' ' << cy << '\n'
      << b + 1 << " mousedown left " << cx << ' ' << cy << '\n'
      << b + 2 << " mousemove " << tx << ' ' << ty << '\n'
      << b + 3 << " mouseup left " << tx << ' ' << ty << '\n';
    for (int t = 0; t < turns; ++t)
      s << b + 4 + 2 * t << " mousedown right " << tx << ' ' << ty << '\n'
        << b + 5 + 2 * t << " mouseup right " << tx << ' ' << ty << '\n';
  }
  s << "60 key SPACE\n";
  return s.str();
}

TEST_F(Program, AScriptedGameEatsTheFirstLevelAndReachesTheSecond) {
  std::ofstream(dir_ / "script.txt") << firstLevelScript();
  const auto state = dir_ / "state.txt";
  const auto shot = dir_ / "arcade.png";
  ASSERT_EQ(run("--frames 800 --frame-ms 33 --seed 1 --data " + kit::shellQuoted(data().string()) + " --script " +
                kit::shellQuoted((dir_ / "script.txt").string()) + " --state " + kit::shellQuoted(state.string()) + " --screenshot " + kit::shellQuoted(shot.string())),
            0)
      << output;
  const std::string log = read(state);
  EXPECT_NE(log.find("screen play"), std::string::npos) << log;
  EXPECT_NE(log.find("level 2"), std::string::npos) << log;
  EXPECT_NE(log.find("score 10"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(shot));
  if (const char* keep = std::getenv("ARCADE_KEEP_SHOT")) std::filesystem::copy_file(shot, keep,
                                                                                      std::filesystem::copy_options::overwrite_existing);
}

TEST_F(Program, TheConsoleChangesTheLevelAndQuits) {
  std::ofstream(dir_ / "script.txt") << "2 text /setlvl 2\n3 key RETURN\n5 text /start\n6 key RETURN\n"
                                        "8 text /quit\n9 key RETURN\n";
  const auto state = dir_ / "state.txt";
  ASSERT_EQ(run("--frames 500 --frame-ms 33 --data " + kit::shellQuoted(data().string()) + " --script " +
                kit::shellQuoted((dir_ / "script.txt").string()) + " --state " + kit::shellQuoted(state.string())),
            0)
      << output;
  const std::string log = read(state);
  EXPECT_NE(log.find("level 2"), std::string::npos) << log;
  EXPECT_NE(log.find("screen play"), std::string::npos) << log;
}

} // namespace
