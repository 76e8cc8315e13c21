// The log file: one line a Print, Windows-1251 stored as UTF-8, the user folder when the data
// folder is read-only.
#include <exgine/exgine.h>

#include <kit/codepage.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id keeps parallel runs apart, and removing the folder first clears what an earlier
// run with the same id left behind.
fs::path freshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("exgine_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(ExgineLog, LinesAreAppendedAsUtf8InTheDataFolder) {
  fs::path dir = freshDir("log");
  const std::string data = "--data=" + dir.string();
  const char* argv[] = {"game", data.c_str()};
  exgine::Engine* eX = exgine::exInit("log.txt", 0, 2, argv);
  eX->log()->Print("first");
  eX->log()->Print(kit::fromUtf8("pl: Рабочий готов", kit::codepage::Cyrillic));
  EXPECT_EQ(eX->log()->path(), dir / "log.txt");
  exgine::exFree();
  EXPECT_EQ(readAll(dir / "log.txt"), "first\npl: Рабочий готов\n");
  fs::remove_all(dir);
}

TEST(ExgineLog, ReadOnlyDataFolderWritesToTheUserFolder) {
  // A folder nobody may write to: one made read-only, or for root a process's folder.
  fs::path dir = freshDir("ro");
  const bool root = ::geteuid() == 0;
  if (!root) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path readOnly = root ? fs::path("/proc/1") : dir;
  ASSERT_NE(::access(readOnly.c_str(), W_OK), 0);
  fs::path home = freshDir("home");
  ::setenv("XDG_STATE_HOME", home.c_str(), 1); // logs are the user's state
  const std::string data = "--data=" + readOnly.string();
  const char* argv[] = {"/usr/bin/game", data.c_str()};
  exgine::Engine* eX = exgine::exInit("log.txt", 0, 2, argv);
  eX->log()->Print("line");
  EXPECT_EQ(eX->log()->path(), home / "game" / "log.txt");
  exgine::exFree();
  EXPECT_EQ(readAll(home / "game" / "log.txt"), "line\n");
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir);
  fs::remove_all(home);
}

// A full disk (a link to /dev/full): said on stderr, no half log and no temporary left.
TEST(ExgineLog, ALogThatCannotBeWrittenIsSaidAndLeavesNothingBehind) {
  fs::path dir = freshDir("full");
  fs::create_symlink("/dev/full", dir / "log.txt");
  testing::internal::CaptureStderr();
  {
    exgine::Log log(dir, "log.txt", "game");
    log.Print("pl: \xd0\xe0\xe1\xee\xf7\xe8\xe9 \xe3\xee\xf2\xee\xe2"); // Рабочий готов
    log.Print("again");
    EXPECT_FALSE(log.close());
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("No space left"), std::string::npos) << err;
  EXPECT_EQ(err.find("again"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(dir / "log.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

TEST(ExgineVectors, MakeAndAddAreComponentWise) {
  exgine::Vectors v;
  EXPECT_EQ(v.Add(v.Make(1, 2, 3), v.Make(10, 20, 30)), v.Make(11, 22, 33));
}

} // namespace
