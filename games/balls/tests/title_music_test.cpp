// The resource callbacks as a table of reads and seeks, and the title module built into the
// program.
#include <gtest/gtest.h>

#include <kit/resources.h>

#include <cstring>
#include <string>

#include "minifmod/song.h"
#include "title_music.h"

namespace balls {
namespace {

const uint8_t kTen[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
kit::ResourceEntry g_ten("MUSIC", "TEN", kTen, kTen + sizeof kTen);
kit::ResourceEntry g_picture("PICTURE", "TITLE", kTen, kTen + 4);  // registered before the module

struct Step {
  enum Op { Read, Seek } op;
  int a, b;           // Read: count; Seek: offset, origin
  std::string bytes;  // what a read gives
  int position;       // after the step
};

TEST(ResourceCallbacks, ReadAndSeekWithinTheResource) {
  const Step steps[] = {
      {Step::Read, 3, 0, "012", 3},
      {Step::Read, 0, 0, "", 3},
      {Step::Read, -5, 0, "", 3},       // a negative count reads nothing
      {Step::Seek, 2, 1, "", 5},        // from the position
      {Step::Read, 100, 0, "56789", 10},  // no further than the end
      {Step::Read, 1, 0, "", 10},
      {Step::Seek, -4, 2, "", 6},       // from the end
      {Step::Read, 2, 0, "67", 8},
      {Step::Seek, 50, 0, "", 10},      // past the end: the end
      {Step::Seek, -3, 0, "", 0},       // before the start: the start
      {Step::Seek, -100, 1, "", 0},
      {Step::Seek, 4, 7, "", 0},        // an origin that does not exist: no move
      {Step::Read, 1, 0, "0", 1},
  };
  const minifmod::FileHandle h = ResOpen("ten");  // names are found in any case
  ASSERT_NE(h, 0u);
  for (const Step& s : steps) {
    if (s.op == Step::Read) {
      char buffer[128] = {};
      const int n = ResRead(buffer, s.a, h);
      EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max(n, 0))), s.bytes) << "read " << s.a;
    } else {
      ResSeek(h, s.a, s.b);
    }
    EXPECT_EQ(ResTell(h), s.position) << (s.op == Step::Read ? "read " : "seek ") << s.a << "," << s.b;
  }
  ResClose(h);
}

TEST(ResourceCallbacks, AnUnknownResourceGivesNoHandle) {
  EXPECT_EQ(ResOpen("NOSUCH"), 0u);
  EXPECT_EQ(ResOpen(nullptr), 0u);
  const minifmod::FileHandle title = ResOpen("TITLE");
  EXPECT_NE(title, 0u) << "the module, not the picture of that name";
  ResClose(title);
  kit::ResourceEntry("PICTURE", "ONLY", kTen, kTen + 1);
  EXPECT_EQ(ResOpen("ONLY"), 0u) << "a resource of another type does not count";
  char buffer[4];
  EXPECT_EQ(ResRead(buffer, 4, 0), 0);
  ResSeek(0, 1, 0);
  EXPECT_EQ(ResTell(0), 0);
  ResClose(0);
}

TEST(TitleMusic, IsTheModuleBuiltIntoTheProgramReadThroughTheCallbacks) {
  const kit::Resource* title = kit::findResource("MUSIC", "TITLE");
  ASSERT_NE(title, nullptr);
  ASSERT_GT(title->bytes.size(), 1000u);
  EXPECT_EQ(std::memcmp(title->bytes.data(), "Extended Module: ", 17), 0);
  minifmod::Song* song = StartTitleMusic();
  ASSERT_NE(song, nullptr);
  const auto bytes = minifmod::SongBytes(song);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), title->bytes.begin(), title->bytes.end()));
  EXPECT_TRUE(minifmod::SongPlaying(song));
  EXPECT_EQ(StartTitleMusic(), song) << "a loaded song is not loaded again";
  StopTitleMusic();
}

}  // namespace
}  // namespace balls
