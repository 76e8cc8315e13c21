// Zorbit as a player starts it: the binding's refusals, the options, and a scripted game.
#include "temp_dir_test.h"

#include <gtest/gtest.h>
#include <kit/shell_quote.h>

#include <cstdio>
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

  // Runs the program with args in the case's own folder; stdout and stderr end up in output.
  int run(const std::string& args) {
    const std::string command = "cd " + kit::shellQuoted(dir_.string()) + " && " + kit::shellQuoted(ARCADE_PROGRAM) + " " + args + " >" + kit::shellQuoted((dir_ / "out.txt").string()) + " 2>&1";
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
  // The fresh temporary directory stands in as the data root and holds no engine library.
  EXPECT_EQ(run("--frames 1 --data " + kit::shellQuoted(dir_.string())), 1);
  EXPECT_NE(output.find("Error while loading OMEGA Engine"), std::string::npos) << output;
}

TEST_F(Program, AnEngineLackingAnEntryPointIsRefused) {
  std::filesystem::create_directories(dir_ / "Data");
  std::filesystem::copy_file(PARTIAL_ENGINE, dir_ / "Data" / "OMEGA.so"); // found in any case
  EXPECT_EQ(run("--frames 1 --data " + kit::shellQuoted(dir_.string())), 1);
  EXPECT_NE(output.find("Error while loading OMEGA Engine"), std::string::npos) << output;
  // This second message separates a library that was found but lacks a function from one that was
  // not found at all.
  EXPECT_NE(output.find("no entry point"), std::string::npos) << output;
}

// A damaged engine file gets the loader's message, never a crash in the loader.
TEST_F(Program, AnEngineFileCutShortIsRefusedWithTheLoadError) {
  std::filesystem::create_directories(dir_ / "data");
  const auto engine = dir_ / "data" / "omega.so";
  for (uintmax_t size : {1000, 4096, 30000, 65536}) {
    std::filesystem::copy_file(data() / "data" / "omega.so", engine, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(engine, size);
    EXPECT_EQ(run("--frames 1 --data " + kit::shellQuoted(dir_.string())), 1) << size << ": " << output;
    EXPECT_NE(output.find("Error while loading OMEGA Engine"), std::string::npos) << size << ": " << output;
  }
}

// In a folder without the game's data (the case's own), before any engine is looked for.
TEST_F(Program, HelpAndBadOptionsAreAnsweredFromAnyFolder) {
  EXPECT_EQ(run("--help"), 0) << output;
  EXPECT_NE(output.find("--frames"), std::string::npos) << output;
  EXPECT_EQ(run("--help --data " + kit::shellQuoted(data().string())), 0);
  for (const char* args : {"--bogus", "--frames", "--frames many", "--frame-ms -1"}) {
    EXPECT_EQ(run(args), 2) << args << ": " << output;
    EXPECT_NE(output.find("--frames"), std::string::npos) << args << ": " << output; // the usage
    EXPECT_EQ(output.find("OMEGA"), std::string::npos) << args << ": " << output;
  }
}

// At the default 60 frames a second, where the 33 ms step runs every other frame: a tap on
// "Играть" (pressed and let go in one frame, or a one-frame click) starts play whichever
// frame it falls on, and a tap on "Выход" ends the program before a later press on "Играть".
TEST_F(Program, ATapOnAMenuButtonAtTheDefaultFrameStepIsNeverLost) {
  const auto state = dir_ / "state.txt";
  const auto script = dir_ / "script.txt";
  const char* taps[] = {"%d mousedown left %s\n%d mouseup left %s\n", "%d click left %s\n%d mousemove %s\n"};
  for (const char* tap : taps)
    for (int frame = 10; frame < 16; ++frame)
      for (const bool quit : {false, true}) {
        char line[160];
        const char* at = quit ? "512 524" : "512 224";
        std::snprintf(line, sizeof line, tap, frame, at, frame, at);
        std::ofstream(script) << line << "40 mousedown left 512 224\n44 mouseup left 512 224\n";
        ASSERT_EQ(run("--frames 60 --data " + kit::shellQuoted(data().string()) + " --script " +
                      kit::shellQuoted(script.string()) + " --state " + kit::shellQuoted(state.string())),
                  0)
            << output;
        const bool played = read(state).find("screen play") != std::string::npos;
        EXPECT_EQ(played, !quit) << (quit ? "Выход: " : "Играть: ") << line;
      }
}

// Starts play from the menu, closes the console, drags the five arrows to the first level's
// placement (turning two of them with right clicks), sends the fish back to its start and
// lets it eat. `pace` frames pass for each frame at 33 ms (2 at the default frame step).
std::string firstLevelScript(int pace) {
  std::ostringstream s;
  s << pace * 1 << " mousedown left 512 224\n" << pace * 3 << " mouseup left 512 224\n" << pace * 5 << " key OEM_3\n";
  const struct {
    int x, y, turns;
  } targets[5] = {{525, 205, 1}, {525, 585, 2}, {869, 735, 0}, {929, 735, 0}, {989, 735, 0}};
  for (int i = 0; i < 5; ++i) {
    const int b = 10 * (i + 1);
    const int cx = (i + 2) * 51 + 25, cy = 574;
    const auto [tx, ty, turns] = targets[i];
    s << pace * b << " mousemove " << cx << ' ' << cy << '\n'
      << pace * (b + 1) << " mousedown left " << cx << ' ' << cy << '\n'
      << pace * (b + 2) << " mousemove " << tx << ' ' << ty << '\n'
      << pace * (b + 3) << " mouseup left " << tx << ' ' << ty << '\n';
    for (int t = 0; t < turns; ++t) s << pace * (b + 4 + 2 * t) << " click right " << tx << ' ' << ty << '\n';
  }
  s << pace * 60 << " key SPACE\n";
  return s.str();
}

TEST_F(Program, AScriptedGameEatsTheFirstLevelAndReachesTheSecond) {
  const struct {
    const char* step; // --frame-ms, or the default
    int pace;
  } runs[] = {{"--frame-ms 33", 1}, {"", 2}};
  for (const auto& r : runs) {
    std::ofstream(dir_ / "script.txt") << firstLevelScript(r.pace);
    const auto state = dir_ / "state.txt";
    const auto shot = dir_ / "arcade.png";
    ASSERT_EQ(run("--frames " + std::to_string(800 * r.pace) + " " + r.step + " --seed 1 --data " +
                  kit::shellQuoted(data().string()) + " --script " + kit::shellQuoted((dir_ / "script.txt").string()) +
                  " --state " + kit::shellQuoted(state.string()) + " --screenshot " + kit::shellQuoted(shot.string())),
              0)
        << output;
    const std::string log = read(state);
    EXPECT_NE(log.find("screen play"), std::string::npos) << r.pace << log;
    EXPECT_NE(log.find("level 2"), std::string::npos) << r.pace << log;
    EXPECT_NE(log.find("score 10"), std::string::npos) << r.pace << log;
    EXPECT_TRUE(std::filesystem::exists(shot));
    if (const char* keep = std::getenv("ARCADE_KEEP_SHOT"))
      std::filesystem::copy_file(shot, std::string(keep) + (r.pace == 1 ? "" : ".default.png"),
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_F(Program, TheConsoleChangesTheLevelAndQuits) {
  // The console is already open at start-up, so the text needs no key before it. Each command is
  // entered one frame after its text.
  std::ofstream(dir_ / "script.txt") << "2 text /setlvl 2\n3 key RETURN\n5 text /start\n6 key RETURN\n"
                                        "8 text /quit\n9 key RETURN\n";
  const auto state = dir_ / "state.txt";
  // The 500 frames are just an upper limit, as /quit is entered at frame 9 and must still end with
  // exit code 0.
  ASSERT_EQ(run("--frames 500 --frame-ms 33 --data " + kit::shellQuoted(data().string()) + " --script " +
                kit::shellQuoted((dir_ / "script.txt").string()) + " --state " + kit::shellQuoted(state.string())),
            0)
      << output;
  const std::string log = read(state);
  EXPECT_NE(log.find("level 2"), std::string::npos) << log;
  EXPECT_NE(log.find("screen play"), std::string::npos) << log;
}

// The game's own pointer is drawn on the menu and in play, and only one pointer is seen: the
// system's is hidden there and shown again on the credits, which draw none.
TEST_F(Program, TheSystemPointerIsHiddenWhileTheGameDrawsItsOwn) {
  std::ofstream(dir_ / "script.txt") << "2 text /start\n3 key RETURN\n6 text /autor\n7 key RETURN\n"
                                        "10 text /menu\n11 key RETURN\n";
  const auto state = dir_ / "state.txt";
  ASSERT_EQ(run("--frames 14 --frame-ms 33 --data " + kit::shellQuoted(data().string()) + " --script " +
                kit::shellQuoted((dir_ / "script.txt").string()) + " --state " + kit::shellQuoted(state.string())),
            0)
      << output;
  std::istringstream log(read(state));
  std::string line, seen;
  while (std::getline(log, line))
    if (line.rfind("screen", 0) == 0 || line.rfind("pointer", 0) == 0) seen += line + "; ";
  EXPECT_EQ(seen, "screen menu; pointer game; screen play; screen credits; pointer system; screen menu; pointer game; ");
}

} // namespace
