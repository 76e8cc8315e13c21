/*
 * Tests kit's whole-file replacement on a real folder, through the one-call writeFileAtomically
 * and through AtomicFile, which is written in pieces and then committed. The fixture works in dir_
 * from TempDirTest; contentOf() reads back what a path holds, and names() is compared with the
 * exact list expected, so a leftover temporary fails a test as surely as wrong bytes do. The cases
 * cover replacing a file, abandoning a write, going through a symbolic link and targets that
 * cannot be written.
 */
#include <kit/atomic_file.h>

#include "temp_dir_test.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string as well, so only non-empty text proves that
// the file is there.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AtomicFileTest : public TempDirTest {
 protected:
  AtomicFileTest() : TempDirTest("kit_atomic") {}
  // Everything in the folder: a temporary left behind shows here.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) found.push_back(e.path().filename().string());
    // A directory is listed in no particular order; sorting lets the tests compare with a fixed
    // list.
    std::sort(found.begin(), found.end());
    return found;
  }
  void writeOld(const fs::path& file) { std::ofstream(file, std::ios::binary) << "old"; }
};

TEST_F(AtomicFileTest, ANewFileIsMadeAndAnOldOneReplacedKeepingItsPermissions) {
  const fs::path file = dir_ / "sub" / "new.ini";
  EXPECT_FALSE(kit::writeFileAtomically(file, "a=1\n")) << "the folder is not made";
  fs::create_directories(dir_ / "sub");
  ASSERT_TRUE(kit::writeFileAtomically(file, "a=1\n"));
  EXPECT_EQ(contentOf(file), "a=1\n");
  ::chmod(file.c_str(), 0640);
  // The mode set just above belongs to the file about to be replaced, so finding 0640 afterwards
  // shows that the new file took it over.
  kit::AtomicFile big(file);
  const std::string block(100000, 'x'); // more than is buffered
  ASSERT_TRUE(big.write(block) && big.write(block) && big.commit()) << big.error();
  EXPECT_EQ(contentOf(file), block + block);
  struct stat info{};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(names(), std::vector<std::string>{"sub"});
  // names() does not go below dir_, so the entry inside sub is looked at here.
  EXPECT_EQ(fs::directory_iterator(dir_ / "sub")->path().filename(), "new.ini");
}

TEST_F(AtomicFileTest, WhatIsNotCommittedLeavesTheOldFile) {
  const fs::path file = dir_ / "keep.txt";
  writeOld(file);
  {
    kit::AtomicFile unfinished(file);
    ASSERT_TRUE(unfinished.write("new, cut short"));
    // Without the flush the few bytes could still sit in the buffer and the reads below would not
    // find them.
    ASSERT_TRUE(unfinished.flush());
    EXPECT_EQ(contentOf(file), "old");
    EXPECT_EQ(contentOf(unfinished.writingPath()), "new, cut short");
  }
  // The object went out of scope without a commit: the old text stays and its temporary is gone.
  EXPECT_EQ(contentOf(file), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"keep.txt"});
  kit::AtomicFile dropped(file);
  dropped.write("new");
  dropped.discard();
  EXPECT_FALSE(dropped.commit());
  EXPECT_EQ(contentOf(file), "old");
}

TEST_F(AtomicFileTest, ALinkIsFollowedAndKept) {
  const fs::path real = dir_ / "real.txt", link = dir_ / "link.txt";
  writeOld(real);
  fs::create_symlink(real, link);
  ASSERT_TRUE(kit::writeFileAtomically(link, "new"));
  // Renaming a new file over the link's own path would have turned the link into a regular file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contentOf(real), "new");
  EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

// A full disk, a device written in place, a folder in the way: each is refused with the reason
// and leaves nothing behind.
TEST_F(AtomicFileTest, FailuresSayWhyAndLeaveNothingBehind) {
  const fs::path full = dir_ / "full.png", blocked = dir_ / "file" / "x.ini";
  // /dev/full opens normally and fails each write for lack of space, which gives a full disk on
  // demand.
  fs::create_symlink("/dev/full", full);
  writeOld(dir_ / "file");
  fs::create_directories(dir_ / "folder");
  struct Case {
    fs::path target;
    std::string reason;
  };
  for (const Case& c : {Case{full, "No space left"}, Case{blocked, "Not a directory"},
                        Case{dir_ / "folder", "Is a directory"}, Case{fs::path(), "no file name"}}) {
    std::string error;
    EXPECT_FALSE(kit::writeFileAtomically(c.target, "some bytes", &error)) << c.target;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
  }
  kit::AtomicFile large(full);
  EXPECT_FALSE(large.write(std::string(200000, 'x'))) << "the failure shows at the write that fails";
  EXPECT_TRUE(large.failed());
  EXPECT_FALSE(large.commit());
  EXPECT_EQ(names(), (std::vector<std::string>{"file", "folder", "full.png"}));
  EXPECT_EQ(contentOf(dir_ / "file"), "old");
  EXPECT_TRUE(kit::writeFileAtomically("/dev/null", "into nothing")) << "a device is written in place";
}

} // namespace
