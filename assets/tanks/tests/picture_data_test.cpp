// The tanks pictures as the game reads them: the sprite store through the sprite pack, the
// ground, wall and button pictures through the form library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "dxpack/dxg.h"
#include "dxpack/image_list.h"
#include "vcl/bitmap.h"

namespace {

// Without VSK_DATA_ROOT the path is relative, so the tests then find their data only when run from
// the directory that holds "data".
std::filesystem::path dataDir() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return std::filesystem::path(root ? root : "data") / "tanks";
}

// Red and blue are sums over the opaque pixels, not averages: divide by opaque for a mean. Alpha
// also takes in the faint pixels that opaque leaves out.
struct FrameStats {
  int opaque = 0;     // pixels with alpha above half
  double alpha = 0;   // sum of alpha / 255
  double red = 0, blue = 0;
};

// Reads one frame through its rectangle in the item's picture; Right and Bottom are exclusive.
FrameStats stats(const dx::TPictureCollectionItem& item, int frame) {
  FrameStats s;
  const vcl::TRect r = item.PatternRect(frame);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const uint32_t p = item.Picture->PixelAt(x, y);
      const int a = p >> 24;
      // Added before the threshold, so a pixel of alpha 51 gives 0.2 here yet counts neither as
      // opaque nor towards the colours.
      s.alpha += a / 255.0;
      if (a > 128) {
        ++s.opaque;
        s.red += (p >> 16) & 0xFF;
        s.blue += p & 0xFF;
      }
    }
  return s;
}

// GoogleTest builds a new fixture for each test, so each loads its own store; a failed load ends
// SetUp fatally and the test body is skipped.
struct SpriteData : ::testing::Test {
  dx::TPictureCollection items;
  void SetUp() override { ASSERT_NO_THROW(items.LoadFromFile(dataDir() / "data.dxg")); }
};

struct Expected {
  const char* name;
  int width, height;
  // A lower bound, while width and height must match exactly: more frames may be added without
  // touching the table.
  int minFrames;
};

TEST_F(SpriteData, HoldsEveryImageTheGameNamesWithItsFrames) {
  const Expected expected[] = {{"tank1_up", 40, 40, 3},  {"tank2_up", 40, 40, 3},   {"tank9_up", 40, 40, 3},
                               {"tank10_up", 40, 40, 3}, {"missle1_up", 12, 24, 2}, {"missle2_up", 16, 28, 2},
                               {"explode", 64, 64, 6}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const dx::TPictureCollectionItem* item = items.Find(e.name);
    EXPECT_EQ(item->Width(), e.width);
    EXPECT_EQ(item->Height(), e.height);
    EXPECT_GE(item->PatternCount(), e.minFrames);
    EXPECT_GT(stats(*item, 0).opaque, 20);
  }
}

// Compares the first two frames at equal offsets from their own corners. Whole pixels are
// compared, so a change in alpha counts as much as one in colour.
TEST_F(SpriteData, TrackFramesDiffer) {
  for (const char* name : {"tank1_up", "tank2_up", "tank9_up", "tank10_up"}) {
    const dx::TPictureCollectionItem* item = items.Find(name);
    const vcl::TRect a = item->PatternRect(0), b = item->PatternRect(1);
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        differing += item->Picture->PixelAt(a.Left + x, a.Top + y) != item->Picture->PixelAt(b.Left + x, b.Top + y);
    EXPECT_GT(differing, 10) << name;
  }
}

TEST_F(SpriteData, SidesDifferInColourAndTypesInBuild) {
  const FrameStats player = stats(*items.Find("tank1_up"), 0), computer = stats(*items.Find("tank9_up"), 0);
  // Mean channel values from 0 to 255, so the dominant one must lead by more than 20.
  EXPECT_GT(player.blue / player.opaque, player.red / player.opaque + 20);
  EXPECT_GT(computer.red / computer.opaque, computer.blue / computer.opaque + 20);
  // Build is measured as opaque area: if tank1_up covers 500 pixels, tank2_up must cover more than
  // 600.
  EXPECT_GT(stats(*items.Find("tank2_up"), 0).opaque, player.opaque * 1.2);
  EXPECT_GT(stats(*items.Find("tank10_up"), 0).opaque, computer.opaque * 1.2);
}

TEST_F(SpriteData, TheExplosionGrowsThenFades) {
  const dx::TPictureCollectionItem* boom = items.Find("explode");
  // With six frames last is 5 and the middle frame, last / 2, is 2.
  const int last = boom->PatternCount() - 1;
  EXPECT_GT(stats(*boom, last / 2).opaque, stats(*boom, 0).opaque);
  // Fading is judged by summed alpha because the opaque count would miss it: a pixel going from
  // alpha 250 to 130 still counts as opaque.
  EXPECT_LT(stats(*boom, last).alpha, stats(*boom, last / 2).alpha * 0.5);
}

// The patches are drawn opaque over the grass at random places, so their edges must be the
// grass itself or every patch would show as a square.
TEST(GroundData, PatchesFadeToTheFieldsGrassAtTheirEdges) {
  // In the same packed form as PixelAt returns, so the edges are held to an exact match, with no
  // tolerance.
  const uint32_t grass = vcl::ToPixel(vcl::RGB(96, 184, 32));
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    vcl::TBitmap patch;
    ASSERT_NO_THROW(patch.LoadFromFile(dataDir() / "images" / ("bgt" + std::to_string(n) + ".bmp")));
    ASSERT_EQ(patch.Width(), 32);
    ASSERT_EQ(patch.Height(), 32);
    int inner = 0;
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(patch.PixelAt(i, 0), grass);
      EXPECT_EQ(patch.PixelAt(0, i), grass);
      EXPECT_EQ(patch.PixelAt(i, 31), grass);
      EXPECT_EQ(patch.PixelAt(31, i), grass);
    }
    // The central 16 x 16 square: at least 16 of its 256 pixels must differ from the grass.
    for (int y = 8; y < 24; ++y)
      for (int x = 8; x < 24; ++x) inner += patch.PixelAt(x, y) != grass;
    EXPECT_GT(inner, 15);  // something to see in the middle
  }
}

TEST(GroundData, WallIsAWholeBlock) {
  vcl::TBitmap wall;
  ASSERT_NO_THROW(wall.LoadFromFile(dataDir() / "images" / "bgx2.bmp"));
  ASSERT_EQ(wall.Width(), 32);
  ASSERT_EQ(wall.Height(), 32);
  const uint32_t grass = vcl::ToPixel(vcl::RGB(96, 184, 32));
  // A single pixel of exactly the grass colour fails the wall.
  for (uint32_t p : wall.Pixels()) EXPECT_NE(p, grass);
}

TEST(ButtonData, EveryButtonHasAPictureThatFitsIt) {
  const std::map<std::string, std::pair<int, int>> buttons = {
      {"btn_up", {48, 48}},    {"btn_down", {48, 48}},   {"btn_left", {48, 48}},   {"btn_right", {48, 48}},
      {"btn_center", {48, 48}}, {"btn_sides", {48, 48}}, {"btn_turnl", {48, 48}},  {"btn_turnr", {48, 48}},
      {"btn_fire", {100, 48}}, {"btn_start", {112, 48}}};
  for (const auto& [name, size] : buttons) {
    SCOPED_TRACE(name);
    vcl::TBitmap glyph;
    ASSERT_NO_THROW(glyph.LoadFromFile(dataDir() / "images" / (name + ".bmp")));
    // For a 48 x 48 button the glyph may be 24 to 44 wide and up to 44 high; for btn_fire, 50 to
    // 96 wide.
    EXPECT_LE(glyph.Width(), size.first - 4);  // inside the button's bevel
    EXPECT_LE(glyph.Height(), size.second - 4);
    EXPECT_GE(glyph.Width(), size.first / 2);
  }
  vcl::TBitmap icon;
  ASSERT_NO_THROW(icon.LoadFromFile(dataDir() / "images" / "icon.bmp"));
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  vcl::TBitmap left, right;
  left.LoadFromFile(dataDir() / "images" / "btn_turnl.bmp");
  right.LoadFromFile(dataDir() / "images" / "btn_turnr.bmp");
  // Catches one picture saved under both names, which the size checks above would let through.
  EXPECT_NE(left.Pixels(), right.Pixels());
}

}  // namespace
