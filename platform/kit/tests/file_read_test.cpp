/*
 * Checks that a file is read whole up to a byte cap and that anything larger, missing or not a
 * regular file is refused, first on readFileLimited and then on the settings and script loaders
 * built for such files. readFileLimited throws FileReadError, which refusal() turns into a Reason
 * to compare; IniFile answers through its return value, error() and stderr, while Script throws
 * HarnessError. The fixture's write() makes the input files in dir_.
 */
#include <kit/file_read.h>
#include <kit/harness_options.h>
#include <kit/ini.h>
#include <kit/script.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "temp_dir_test.h"

namespace fs = std::filesystem;

namespace {

class FileReadTest : public TempDirTest {
 protected:
  FileReadTest() : TempDirTest("kit_file_read") {}
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
};

using Reason = kit::FileReadError::Reason;

// Gives nullopt when the file was read, so a missing refusal shows as a mismatch. An exception of
// another type passes through and fails the test.
std::optional<Reason> refusal(const fs::path& path, std::uintmax_t maxBytes, std::string* message = nullptr) {
  try {
    (void)kit::readFileLimited(path, maxBytes);
  } catch (const kit::FileReadError& e) {
    if (message) *message = e.what();
    return e.reason();
  }
  return std::nullopt;
}

} // namespace

TEST_F(FileReadTest, ReadsWholeFilesUpToTheCapExactly) {
  // The length is given because the text holds a NUL byte; without it the string would end after
  // the a.
  const std::string bytes("a\0b\r\n\xff", 6);
  EXPECT_EQ(kit::readFileLimited(write("six", bytes), 6), bytes);
  EXPECT_EQ(kit::readFileLimited(write("empty", ""), 0), "");
  const std::string big(100000, 'x');
  EXPECT_EQ(kit::readFileLimited(write("big", big), big.size()), big);
}

// Each refusal names the file, comes at once (a pipe with no writer, an endless device) and
// says what kind it is, so callers can stay quiet about a file that is simply not there.
TEST_F(FileReadTest, RefusesWhatIsNoFileOfItsFormatNamingIt) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  // The first row creates the file seven, which seven/below then uses as if it were a folder. The
  // system reports that differently from an absent entry, yet both must count as Missing.
  struct Case {
    fs::path path;
    std::uintmax_t maxBytes;
    Reason reason;
  } cases[] = {
      {write("seven", "1234567"), 6, Reason::TooLarge},
      {write("one", "x"), 0, Reason::TooLarge},
      {dir_ / "missing.ini", 10, Reason::Missing},
      {dir_ / "seven" / "below", 10, Reason::Missing},
      {dir_ / "folder", 10, Reason::NotRegular},
      {dir_ / "pipe", 10, Reason::NotRegular},
      {"/dev/zero", 10, Reason::NotRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    EXPECT_EQ(refusal(c.path, c.maxBytes, &message), c.reason);
    EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
}

TEST_F(FileReadTest, ASettingsFilePastItsCapIsReadAsNoneAndSaysSo) {
  // Eight valid bytes followed by a full cap of comment characters: only the size, eight over the
  // cap, is wrong.
  const fs::path file = write("Config.ini", "[a]\nk=1\n" + std::string(kit::kMaxSettingsFileBytes, ';'));
  kit::IniFile ini;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ini.load(file));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ini.loaded());
  // The file does say k=1, so getting the default 7 shows that no part of it was taken in.
  EXPECT_EQ(ini.readInt("a", "k", 7), 7);
  EXPECT_NE(ini.error().find("Config.ini"), std::string::npos) << ini.error();
  EXPECT_NE(said.find("Config.ini"), std::string::npos) << said;

  // A missing file is no error: it is the empty file a save creates.
  EXPECT_FALSE(ini.load(dir_ / "Player.ini"));
  // The error of the earlier refused load must not linger after this one.
  EXPECT_TRUE(ini.error().empty());
  // The text is exactly 8 bytes: a cap of 8 takes it and a cap of 7, below, does not.
  EXPECT_TRUE(ini.load(write("small.ini", "[a]\nk=1\n"), 8));
  EXPECT_EQ(ini.readInt("a", "k", 7), 1);
  EXPECT_FALSE(ini.load(dir_ / "small.ini", 7));
}

TEST_F(FileReadTest, AScriptPastItsCapOrAFolderIsRefusedNamingIt) {
  std::string huge = "0 key A\n";
  // One byte past the cap, with a valid first line and the rest a comment, so nothing but the size
  // can be the reason.
  huge.resize(kit::kMaxScriptBytes + 1, '#');
  for (const fs::path& file : {write("huge.txt", huge), dir_})
    try {
      (void)kit::Script::load(file);
      ADD_FAILURE() << file << " was read";
    } catch (const kit::HarnessError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}
