// Runs the hello program under the harness (dummy video and audio drivers) and reads its
// screenshot back.

#include <kit/image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <kit/shell_quote.h>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

#ifdef HELLO_ON_DISPLAY
// The define has to come after the gtest include and before the fixture, so that the class and the
// TEST_F uses below all take the new name.
#define HelloTest HelloOnDisplayTest // test names must differ from the headless ones
#endif

namespace {

// Each test gets its own scratch directory, writes a script into it, runs the real binary through
// the shell and then judges the exit code, stderr or the saved picture.
class HelloTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time in separate
    // processes out of each other's files.
    dir_ = fs::temp_directory_path() /
           ("kit_hello_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) {
    fs::path path = dir_ / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before run() starts a program that reads it.
    std::ofstream(path) << text;
    return path;
  }

  // The exit code; the program's stderr goes to errors_.
  // Under the display label the program gets the X server of xvfb-run; otherwise SDL's dummy
  // drivers.
  int run(const std::string& args) {
    fs::path log = dir_ / "stderr.txt";
#ifdef HELLO_ON_DISPLAY
    std::string drivers = "SDL_AUDIODRIVER=dummy ";
#else
    std::string drivers = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
#endif
    // args reaches the shell as it stands, so callers quote their paths themselves and may add a
    // redirection of stdout, as the help test does. The 2> truncates the log, so errors_ holds the
    // output of the latest run only.
    std::string command = drivers + "'" HELLO_BINARY "' " + args + " 2>" + kit::shellQuoted(log.string());
    int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    errors_ = text.str();
    // system() returns a wait status, not an exit code; -1 stands for a shell that did not exit
    // normally and matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Matches only the plain body colour that main.cpp draws. The additive stripe turns it into
  // (255, 220, 90), so points on the stripe do not count as square.
  static bool isSquare(uint32_t pixel) {
    return kit::redOf(pixel) == 255 && kit::greenOf(pixel) == 150 && kit::blueOf(pixel) == 30;
  }

  fs::path dir_;
  std::string errors_;
};

TEST_F(HelloTest, ArrowKeysFromTheScriptMoveTheSquare) {
  // Right is held for frames 0-29 (24 ticks of 20 ms at 1000/60 ms a frame), then Down for
  // frames 30-44 (12 ticks), 2 pixels a tick: from (40, 100) to (88, 124).
  fs::path script = write("arrows.txt",
                          "# hold right, then down\n"
                          "0 keydown RIGHT\n"
                          "30 keyup RIGHT\n"
                          "30 keydown DOWN   # and down\n"
                          "45 keyup DOWN\n");
  fs::path shot = dir_ / "shot.png";
  ASSERT_EQ(run("--frames 60 --seed 1 --script " + kit::shellQuoted(script.string()) + " --screenshot " + kit::shellQuoted(shot.string())), 0)
      << errors_;
  kit::Image image = kit::loadImage(shot);
  // A failed load is caught here too, before any pixel is read.
  ASSERT_EQ(image.width, 320) << kit::lastImageError();
  ASSERT_EQ(image.height, 240);
  // With its corner at (88, 124) the 32-pixel square covers x 88 to 119 and y 124 to 155. These
  // are its first and last pixels and its centre; the points at 87, 123 and 120 below lie one
  // pixel outside.
  EXPECT_TRUE(isSquare(image.at(88, 124)));
  EXPECT_TRUE(isSquare(image.at(119, 155)));
  EXPECT_TRUE(isSquare(image.at(104, 140)));
  EXPECT_FALSE(isSquare(image.at(104, 129))); // the highlight stripe
  EXPECT_FALSE(isSquare(image.at(87, 140)));
  EXPECT_FALSE(isSquare(image.at(104, 123)));
  EXPECT_FALSE(isSquare(image.at(120, 140)));
  EXPECT_FALSE(isSquare(image.at(56, 116))); // where it started
  EXPECT_EQ(kit::alphaOf(image.at(0, 0)), 255);
}

TEST_F(HelloTest, ClickMovesTheSquareAndTextIsDrawn) {
  fs::path script = write("click.txt", "5 click left 200 60\n");
  fs::path shot = dir_ / "click.png";
  // Options are given as --name=value here and with a space in the other tests, so both forms are
  // exercised.
  ASSERT_EQ(run("--frames=10 --script=" + kit::shellQuoted(script.string()) + " --screenshot=" + kit::shellQuoted(shot.string())), 0) << errors_;
  kit::Image image = kit::loadImage(shot);
  ASSERT_FALSE(image.empty()) << kit::lastImageError();
  EXPECT_TRUE(isSquare(image.at(200, 60)));
  // The click becomes the centre: 200 - 16 = 184 and 60 - 16 = 44 give the top left corner.
  EXPECT_TRUE(isSquare(image.at(184, 44)));
  EXPECT_FALSE(isSquare(image.at(56, 116)));
  // Counts near-white pixels where the text starts, at (8, 8). The background's red stays at 30 or
  // less and the square's blue is low, so neither can add to the count.
  int bright = 0;
  for (int y = 8; y < 28; ++y)
    for (int x = 8; x < 160; ++x)
      if (kit::redOf(image.at(x, y)) > 200 && kit::blueOf(image.at(x, y)) > 200) ++bright;
  EXPECT_GT(bright, 40) << "no text in the top left corner";
}

TEST_F(HelloTest, SameScriptGivesTheSameFrame) {
  fs::path script = write("s.txt", "0 keydown LEFT\n7 keydown UP\n20 keyup LEFT\n");
  fs::path a = dir_ / "a.png", b = dir_ / "b.png";
  ASSERT_EQ(run("--frames 40 --seed 3 --script " + kit::shellQuoted(script.string()) + " --screenshot " + kit::shellQuoted(a.string())), 0) << errors_;
  ASSERT_EQ(run("--frames 40 --seed 3 --script " + kit::shellQuoted(script.string()) + " --screenshot " + kit::shellQuoted(b.string())), 0) << errors_;
  kit::Image first = kit::loadImage(a), second = kit::loadImage(b);
  // Without this check two failed loads could compare as equal.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.pixels, second.pixels);
}

TEST_F(HelloTest, QuitFromTheScriptStillSavesTheScreenshot) {
  fs::path script = write("quit.txt", "3 keydown RIGHT\n20 quit\n");
  fs::path shot = dir_ / "quit.png";
  ASSERT_EQ(run("--frames 1000 --script " + kit::shellQuoted(script.string()) + " --screenshot " + kit::shellQuoted(shot.string())), 0) << errors_;
  EXPECT_FALSE(kit::loadImage(shot).empty());
}

TEST_F(HelloTest, BadOptionsAndScriptsAreReported) {
  fs::path bad = write("bad.txt", "0 keydown RIGHT\n4 jump high\n");
  EXPECT_NE(run("--frames 5 --script " + kit::shellQuoted(bad.string())), 0);
  EXPECT_NE(errors_.find("line 2"), std::string::npos) << errors_;
  EXPECT_NE(run("--frames lots"), 0);
  EXPECT_NE(errors_.find("--frames"), std::string::npos) << errors_;
  EXPECT_NE(run("--frames 2 --script " + kit::shellQuoted((dir_ / "missing.txt").string())), 0);
  EXPECT_NE(errors_.find("missing.txt"), std::string::npos) << errors_;
  // Directories cannot be created under /proc, even by root, so saving fails whoever runs the
  // test.
  EXPECT_NE(run("--frames 2 --screenshot /proc/no/such/dir/x.png"), 0);
}

TEST_F(HelloTest, HelpEndsWithZeroAndAnUnknownOptionWithTwo) {
  EXPECT_EQ(run("--help > " + kit::shellQuoted((dir_ / "out.txt").string())), 0);
  std::ifstream out(dir_ / "out.txt");
  std::stringstream text;
  text << out.rdbuf();
  EXPECT_NE(text.str().find("usage: hello"), std::string::npos) << text.str();
  EXPECT_EQ(run("--bogus"), 2);
  EXPECT_NE(errors_.find("unknown option '--bogus'"), std::string::npos) << errors_;
}

} // namespace
