// Whole files read with a bound: what is there, what is too large, and what is no file at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "u_files.h"

namespace defense::testing {
namespace {

namespace fs = std::filesystem;

// Each case pairs a function that puts something at a path with the status and byte count the
// bounded reader must report for it. One test body serves every case: it makes a fresh folder,
// lets the case fill it, reads with the same limit and compares the result. Cases differ only in
// what stands at the path.
struct FileCase {
  const char* name;
  void (*make)(const fs::path& file);
  TFileRead::TStatus status;
  size_t bytes;
};

class DefenseFileRead : public ::testing::TestWithParam<FileCase> {};

constexpr size_t kLimit = 100 * 1024;  // more than one piece of the reader

TEST_P(DefenseFileRead, ReadsWhatFitsAndRefusesTheRestByName) {
  const FileCase& c = GetParam();
  // The folder is named after the case, so cases do not share files. Clearing it first matters
  // after an aborted run, because making a link, folder or pipe fails where one already exists.
  const fs::path dir = fs::path(::testing::TempDir()) / ("defense_files_" + std::string(c.name));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "Config.ini";
  c.make(file);
  const TFileRead read = ReadFileUpTo(file, kLimit);
  EXPECT_EQ(read.Status, c.status) << read.Error;
  EXPECT_EQ(read.Bytes.size(), c.bytes);
  if (!read.ok()) {
    EXPECT_NE(read.Error.find("Config.ini"), std::string::npos) << read.Error;
  }
  fs::remove_all(dir);
}

// With n = 0 the stream still creates the file, which is what separates the Empty case from
// Missing.
void Bytes(const fs::path& file, size_t n) { std::ofstream(file, std::ios::binary) << std::string(n, 'x'); }

// The limit itself is allowed: 102400 bytes are read whole, 102401 give TooLarge and no bytes at
// all, not a cut-off text. A plain open of a pipe without a writer blocks, so that case would hang
// rather than fail. Names become test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Files, DefenseFileRead,
    ::testing::Values(FileCase{"Small", [](const fs::path& f) { Bytes(f, 10); }, TFileRead::Read, 10},
                      FileCase{"Empty", [](const fs::path& f) { Bytes(f, 0); }, TFileRead::Read, 0},
                      FileCase{"AtTheLimit", [](const fs::path& f) { Bytes(f, kLimit); }, TFileRead::Read, kLimit},
                      FileCase{"PastTheLimit", [](const fs::path& f) { Bytes(f, kLimit + 1); }, TFileRead::TooLarge, 0},
                      FileCase{"Missing", [](const fs::path&) {}, TFileRead::Missing, 0},
                      FileCase{"AFolder", [](const fs::path& f) { fs::create_directory(f); }, TFileRead::Unreadable, 0},
                      FileCase{"AnEndlessDevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                               TFileRead::Unreadable, 0},
                      FileCase{"APipeNobodyWrites", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); },
                               TFileRead::Unreadable, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace defense::testing
