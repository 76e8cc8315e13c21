// Songs loaded through file callbacks over a byte string of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "minifmod/minifmod.h"

namespace minifmod {
namespace {

// The one in-memory file behind all five callbacks; the counters let tests check how often each
// was called.
struct FakeFile {
  std::string bytes;
  long position = 0;
  int opens = 0, closes = 0, reads = 0;
  bool shortReads = false;  // the file claims more than it gives
};
FakeFile g_file;

// Counts failed attempts as well, so opens can exceed closes.
FileHandle Open(const char* name) {
  ++g_file.opens;
  return std::strcmp(name, "SONG") == 0 ? 1 : 0;
}
void Close(FileHandle) { ++g_file.closes; }
int Read(void* buffer, int count, FileHandle) {
  ++g_file.reads;
  const long left = static_cast<long>(g_file.bytes.size()) - g_file.position;
  int n = static_cast<int>(std::clamp<long>(count, 0, left));
  // Gives at most 100 bytes a call and nothing once the position is past 1000: a 5000-byte file
  // yields 1100 bytes, then 0, while Tell still reports 5000 at its end.
  if (g_file.shortReads) n = std::min(n, 100) - (g_file.position > 1000 ? n : 0);
  std::memcpy(buffer, g_file.bytes.data() + g_file.position, static_cast<size_t>(std::max(n, 0)));
  g_file.position += std::max(n, 0);
  return n;
}
void Seek(FileHandle, int offset, int origin) {
  const long base = origin == SeekFromStart ? 0 : origin == SeekFromCurrent ? g_file.position : static_cast<long>(g_file.bytes.size());
  g_file.position = std::clamp<long>(base + offset, 0, static_cast<long>(g_file.bytes.size()));
}
int Tell(FileHandle) { return static_cast<int>(g_file.position); }

// The signature and title, zeros up to byte 40, then a repeating pattern cut to eight bits: byte
// 40 is 280 - 256 = 24.
std::string XmBytes(size_t size) {
  std::string s = "Extended Module: Test song";
  s.resize(size, '\0');
  for (size_t i = 40; i < size; ++i) s[i] = static_cast<char>(i * 7);
  return s;
}

class Songs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake is global, so each test starts by clearing the previous one's contents and
    // counters.
    g_file = {};
    SetFileCallbacks(Open, Close, Read, Seek, Tell);
  }
};

TEST_F(Songs, AreReadWholeThroughTheCallbacksAndClosed) {
  g_file.bytes = XmBytes(200000);
  g_file.position = 1234;  // wherever the file was left
  Song* song = LoadSong("SONG");
  ASSERT_NE(song, nullptr);
  const auto bytes = SongBytes(song);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), g_file.bytes);
  EXPECT_EQ(g_file.opens, 1);
  EXPECT_EQ(g_file.closes, 1);
  // Pieces are at most 64 KiB, so 200000 bytes cannot arrive in one read.
  EXPECT_GT(g_file.reads, 1) << "in pieces";
  EXPECT_TRUE(PlaySong(song));
  EXPECT_TRUE(SongPlaying(song));
  EXPECT_TRUE(StopSong(song));
  EXPECT_FALSE(SongPlaying(song));
  FreeSong(song);
}

TEST_F(Songs, NothingLoadsFromAMissingShortOrForeignFile) {
  g_file.bytes = XmBytes(5000);
  EXPECT_EQ(LoadSong("OTHER"), nullptr) << "the open gave no handle";
  // A handle of 0 must not be passed to close.
  EXPECT_EQ(g_file.closes, 0);
  EXPECT_EQ(LoadSong(nullptr), nullptr);
  // At 116 bytes it is long enough for an XM, so the signature is what rejects it.
  g_file.bytes = "RIFF....WAVEfmt " + std::string(100, 'x');
  EXPECT_EQ(LoadSong("SONG"), nullptr) << "not an XM";
  g_file.bytes = "";
  EXPECT_EQ(LoadSong("SONG"), nullptr) << "empty";
  g_file.bytes = XmBytes(5000);
  g_file.shortReads = true;
  EXPECT_EQ(LoadSong("SONG"), nullptr) << "the file ended before its size";
  // Four opens were tried: OTHER, the foreign file, the empty one and the short one. Only OTHER
  // got no handle, leaving three closes; the null name never reached Open.
  EXPECT_EQ(g_file.closes, g_file.opens - 1) << "every handle that opened was closed";
}

TEST_F(Songs, WithoutCallbacksOrASongNothingHappens) {
  // One null callback makes the set incomplete, and loading gives up before trying to open.
  SetFileCallbacks(nullptr, Close, Read, Seek, Tell);
  g_file.bytes = XmBytes(5000);
  EXPECT_EQ(LoadSong("SONG"), nullptr);
  EXPECT_EQ(g_file.opens, 0);
  EXPECT_FALSE(PlaySong(nullptr));
  EXPECT_FALSE(StopSong(nullptr));
  EXPECT_FALSE(SongPlaying(nullptr));
  EXPECT_TRUE(SongBytes(nullptr).empty());
  FreeSong(nullptr);
}

}  // namespace
}  // namespace minifmod
