/*
 * Checks how kit::findFile matches a path to the real spelling on disk, and how kit::userDir picks
 * a folder for a program's own files. Each fixture test starts with one known file under dir_,
 * whose mixed-case folders give the lookups something to correct.
 */
#include <kit/paths.h>

#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class PathsTest : public TempDirTest {
 protected:
  PathsTest() : TempDirTest("kit_paths") {}
  void SetUp() override {
    TempDirTest::SetUp();
    fs::create_directories(dir_ / "Data/Levels/1");
    std::ofstream(dir_ / "Data/Levels/1/Config.ini") << "x";
  }
};

TEST_F(PathsTest, ExactPathIsReturnedAsIs) {
  fs::path exact = dir_ / "Data/Levels/1/Config.ini";
  EXPECT_EQ(kit::findFile(exact), exact);
}

TEST_F(PathsTest, CaseAndSeparatorsAreForgiven) {
  const fs::path expected = dir_ / "Data/Levels/1/Config.ini";
  for (const char* spelling : {"data/levels/1/config.ini", "DATA/LEVELS/1/CONFIG.INI",
                               "Data\\Levels\\1\\Config.ini", "data\\LEVELS/1\\cOnFiG.iNi"})
    EXPECT_EQ(kit::findFile(dir_ / spelling), expected) << spelling;
}

TEST_F(PathsTest, RelativePathsResolveFromTheWorkingDirectory) {
  fs::path old = fs::current_path();
  fs::current_path(dir_);
  // A relative request gives a relative result, and the leading ./ of the next one is kept as
  // well.
  EXPECT_EQ(kit::findFile("data\\levels\\1\\config.ini"), fs::path("Data/Levels/1/Config.ini"));
  EXPECT_EQ(kit::findFile("./DATA/levels"), fs::path("./Data/Levels"));
  // The working directory belongs to the whole process, so it is put back for later tests.
  fs::current_path(old);
}

TEST_F(PathsTest, MissingFileKeepsTheRealSpellingOfExistingDirectories) {
  EXPECT_EQ(kit::findFile(dir_ / "data/levels/2/Config.ini"), dir_ / "Data/Levels/2/Config.ini");
  // Data exists and gets its real spelling. From players on nothing exists, so the rest keeps the
  // caller's letters, with only the backslashes turned into slashes.
  EXPECT_EQ(kit::findFile(dir_ / "data\\players\\Bob\\Player.ini"), dir_ / "Data/players/Bob/Player.ini");
  EXPECT_EQ(kit::findFile("no_such_dir_kit/x.txt"), fs::path("no_such_dir_kit/x.txt"));
  EXPECT_EQ(kit::findFile(""), fs::path());
}

TEST_F(PathsTest, UserDirIsTheDataDirWhenWritable) {
  EXPECT_EQ(kit::userDir("kit-test", dir_), dir_);
}

TEST_F(PathsTest, UserDirFallsBackToXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // A copy is needed because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  fs::path dir = kit::userDir("kit-test", dir_ / "does-not-exist");
  EXPECT_EQ(dir, dir_ / "xdg/kit-test");
  // userDir also creates the folder it returns, since nothing in the test made xdg.
  EXPECT_TRUE(fs::is_directory(dir));
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

} // namespace
