/*
 * Runs the built program as a separate process for 20 frames and judges it by its exit code and
 * the picture it saves. Nothing is linked in from the game, so the screenshot in the test's own
 * directory is the sole view of what was drawn.
 */
#include "temp_dir_test.h"

#include <kit/image.h>

#include <gtest/gtest.h>
#include <kit/shell_quote.h>

#include <cstdlib>
#include <set>
#include <sys/wait.h>

namespace {

class ArcadeOnDisplay : public TempDirTest {
 protected:
  ArcadeOnDisplay() : TempDirTest("arcade_display") {}
};

TEST_F(ArcadeOnDisplay, OpensItsWindowAndShowsTheMenuUnderTheConsole) {
  const auto data = std::filesystem::path(std::getenv("VSK_DATA_ROOT")) / "arcade";
  const auto shot = dir_ / "menu.png";
  const std::string command = kit::shellQuoted(ARCADE_PROGRAM) + " --frames 20 --data " + kit::shellQuoted(data.string()) +
                              " --screenshot " + kit::shellQuoted(shot.string());
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only for a normal exit, so a program ended by a signal must stop the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const kit::Image image = kit::loadImage(shot);
  ASSERT_EQ(image.width, 1024);
  ASSERT_EQ(image.height, 768);
  EXPECT_EQ(image.at(1000, 700) & 0xFFFFFF, 0xFFFFFFu); // the menu's white below the console
  std::set<uint32_t> colours(image.pixels.begin(), image.pixels.end());
  EXPECT_GT(colours.size(), 50u); // buttons and the console's text, not one flat colour
}

} // namespace
