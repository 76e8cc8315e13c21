/*
 * Checks how a program finds its data folder, passes it on in its arguments, chooses folders for
 * the user's files and names itself in its help and version text. The fixture sets up separate
 * places for data, and the tests put a level file in some of them and compare the answers. In
 * startProgram and checkProgramArgs a number is the exit code to end with, while nullopt means
 * carry on. The working folder, the environment and kit's current program are shared by the whole
 * process, so the tests put the first two back.
 */
#include <kit/data_locator.h>
#include <kit/harness_options.h>
#include <kit/paths.h>
#include <kit/program.h>

#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Each case runs with the data in some of three places: a folder given with --data, the
// working folder, and the installed data folder beside this test program
// (<bin>/../share/vessik/<product>, made here under a name of this process's own).
class DataLocatorTest : public TempDirTest {
 protected:
  DataLocatorTest() : TempDirTest("kit_data") {}
  void SetUp() override {
    TempDirTest::SetUp();
    info_ = {"kit-test", "kit-test-" + std::to_string(getpid()), "Kit test", "LEVELS/1.lvl"};
    installed_ = kit::installedDataDir(info_.product);
    // An empty path would make the files below it land in the working folder, so the test stops
    // here.
    ASSERT_FALSE(installed_.empty());
    fs::create_directories(dir_ / "given");
    fs::create_directories(dir_ / "work");
  }
  void TearDown() override {
    // Only this run's folder: the ones above it may be in use by a run beside this one.
    fs::remove_all(installed_);
    TempDirTest::TearDown();
  }
  // The level file alone marks a folder as holding data; what is in it does not matter.
  static void holdData(const fs::path& dir, const char* spelling = "LEVELS/1.lvl") {
    fs::create_directories((dir / spelling).parent_path());
    std::ofstream(dir / spelling) << "level";
  }

  kit::ProgramInfo info_;
  fs::path installed_;
};

TEST_F(DataLocatorTest, TheGivenFolderThenTheWorkingFolderThenTheInstalledOne) {
  struct Case {
    bool given, working, installed; // where the data is
    bool passGiven;                 // --data names the "given" folder
    const char* expected;           // "given", "work", "installed" or "" (none)
  };
  // In the second case --data names a folder without data: the search fails and does not fall back
  // to the other two. In the last one the data is in "given", but nothing points there.
  const Case cases[] = {
      {true, true, true, true, "given"},   {false, true, true, true, ""},
      {false, true, true, false, "work"},  {false, false, true, false, "installed"},
      {false, false, false, false, ""},    {true, false, false, false, ""},
  };
  for (const Case& c : cases) {
    // Cases share the folders, so data left by the one before must go first. The working folder's
    // copy is spelled in lower case because holdData makes it so below.
    for (const char* d : {"given/LEVELS", "work/levels"}) fs::remove_all(dir_ / d);
    fs::remove_all(installed_);
    if (c.given) holdData(dir_ / "given");
    if (c.working) holdData(dir_ / "work", "levels/1.LVL"); // Windows spellings are found too
    if (c.installed) holdData(installed_);
    // The relative path is taken from the working folder in the third argument. Paths compare by
    // spelling, so the answer must come back with its ".." resolved.
    const kit::DataLocation where = kit::locateData(info_, c.passGiven ? fs::path("../given") : fs::path(), dir_ / "work");
    const std::string label = std::to_string(&c - cases);
    const std::string expected = c.expected;
    if (expected.empty()) {
      EXPECT_TRUE(where.dir.empty()) << label << ": " << where.dir;
      EXPECT_NE(where.problem.find("LEVELS/1.lvl"), std::string::npos) << label << ": " << where.problem;
      EXPECT_NE(where.problem.find("--data DIR"), std::string::npos) << label << ": " << where.problem;
    } else {
      EXPECT_EQ(where.dir, expected == "installed" ? installed_ : dir_ / expected) << label << ": " << where.problem;
    }
  }
}

TEST_F(DataLocatorTest, StartAddsTheFolderFoundOrSaysWhatIsMissing) {
  const fs::path old = fs::current_path();
  // startProgram takes no working folder, so the process itself has to move to one without data.
  fs::current_path(dir_ / "work");
  const char* argv[] = {"kit-test", "--frames", "3"};
  kit::ProgramArgs missing(3, argv);
  EXPECT_EQ(kit::startProgram(info_, missing), std::optional<int>(1));
  // A failed search leaves the arguments as they were.
  EXPECT_EQ(missing.argc(), 3);

  holdData(installed_);
  kit::ProgramArgs found(3, argv);
  EXPECT_EQ(kit::startProgram(info_, found), std::nullopt);
  // Three arguments plus --data and its folder make five.
  ASSERT_EQ(found.argc(), 5);
  EXPECT_EQ(found.list()[3], "--data");
  EXPECT_EQ(fs::path(found.argv()[4]), installed_);
  // The longer list still ends in a null pointer, as main's argv does.
  EXPECT_EQ(found.argv()[5], nullptr);
  // The added pair must be readable by the same option parser that reads a user's own --data.
  EXPECT_EQ(kit::parseHarnessOptions(found.argc(), found.argv()).dataDir, installed_);

  // Help and the version need no data; bad options are the program's to report.
  fs::remove_all(installed_);
  for (const char* word : {"--help", "--version", "--frames=x", "--bogus"}) {
    const char* asks[] = {"kit-test", word};
    kit::ProgramArgs args(2, asks);
    // No data is left at this point, so a search would have returned 1.
    EXPECT_EQ(kit::startProgram(info_, args), std::nullopt) << word;
    EXPECT_EQ(args.argc(), 2) << word;
  }
  // The program's own options are no reason to skip the search.
  kit::ProgramInfo hosting = info_;
  hosting.ownOptions = {"--host"};
  for (const std::vector<const char*>& own : {std::vector<const char*>{"kit-test", "--host", "5000"},
                                             std::vector<const char*>{"kit-test", "--host=5000"}}) {
    kit::ProgramArgs args(static_cast<int>(own.size()), own.data());
    // The 1 shows that the search was made and failed. An option not listed in ownOptions would
    // have skipped it, like --bogus above.
    EXPECT_EQ(kit::startProgram(hosting, args), std::optional<int>(1)) << own.size();
  }
  EXPECT_NE(kit::harnessUsage("kit-test").find("data folder: none found"), std::string::npos);
  fs::current_path(old);
}

TEST_F(DataLocatorTest, UserFilesNeverGoIntoInstalledDataButToXdgFolders) {
  holdData(installed_);
  // userDir is given only the build name, so it learns the product's folder name from the current
  // program.
  kit::setCurrentProgram(info_);
  struct Case {
    kit::UserFiles kind;
    const char* variable;
  };
  for (const Case& c : {Case{kit::UserFiles::data, "XDG_DATA_HOME"}, Case{kit::UserFiles::config, "XDG_CONFIG_HOME"},
                        Case{kit::UserFiles::state, "XDG_STATE_HOME"}}) {
    const char* old = std::getenv(c.variable);
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv(c.variable, (dir_ / c.variable).c_str(), 1);
    // The build name stands for the installed product's folder.
    const fs::path expected = dir_ / c.variable / info_.product;
    // Passing the installed folder as the data folder is what sends the files to the XDG folder.
    EXPECT_EQ(kit::userDir("kit-test", installed_, c.kind), expected) << c.variable;
    EXPECT_TRUE(fs::is_directory(expected)) << c.variable;
    EXPECT_EQ(kit::userDir("kit-test", dir_ / "given", c.kind), dir_ / "given") << "a writable copy of the data";
    EXPECT_EQ(kit::userDir(c.kind, "other"), dir_ / c.variable / "other");
    // Tests the pointer and not the text, so a variable that was set but empty is restored as
    // empty and not removed.
    if (old) setenv(c.variable, saved.c_str(), 1);
    else unsetenv(c.variable);
  }
}

TEST_F(DataLocatorTest, UsageAndVersionNameTheCommandItWasStartedAs) {
  const char* argv[] = {"/usr/bin/kit-installed", "--help"};
  kit::ProgramArgs args(2, argv);
  ASSERT_EQ(kit::startProgram(info_, args), std::nullopt);
  // The folder part of argv[0] is dropped, and the name left replaces the build name passed in.
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(kit::harnessUsage("kit-test").rfind("usage: kit-installed [options]", 0), 0u);
  // A name other than the program's own is shown unchanged.
  EXPECT_EQ(kit::shownName("other"), "other");
}

TEST(Version, EveryProgramAnswersVersion) {
  EXPECT_EQ(kit::versionText("ironveld").rfind("ironveld (Vessik) ", 0), 0u);
  const char* argv[] = {"ironveld", "--version"};
  // The version goes to standard output, so it is captured to compare the whole text with its one
  // line end.
  testing::internal::CaptureStdout();
  // The 0 ends the program as a success, where nullopt would let it start.
  EXPECT_EQ(kit::checkProgramArgs(2, argv, "ironveld"), std::optional<int>(0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kit::versionText("ironveld") + "\n");
  EXPECT_NE(kit::harnessUsage("ironveld").find("--version"), std::string::npos);
}

} // namespace
