/*
 * Checks the picture collection: how a picture is cut into frames, how items are found by name or
 * index, how frames are drawn on a surface, and how a list is saved and loaded. The drawing tests
 * fill a small picture with known colours, draw it and read single pixels back. The file tests
 * work in a directory of their own, which is made before each test and removed after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "dxpack/dxg.h"
#include "dxpack/image_list.h"
#include "test_images.h"

using namespace dx;
using namespace dxtest;

namespace {

// A picture size, a frame size, and the frame count and rectangle they should give. In a 64 x 32
// picture with 16 x 16 frames there are four to a row, so index 5 is row 1, column 1: (16, 16) to
// (32, 32).
struct PatternCase {
  int picW, picH, patW, patH;
  int count;
  int index;
  vcl::TRect rect;
};

class Patterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, CutThePictureIntoFramesRowByRow) {
  const PatternCase c = GetParam();
  TPictureCollectionItem item;
  item.Picture->SetSize(c.picW, c.picH);
  item.PatternWidth = c.patW;
  item.PatternHeight = c.patH;
  EXPECT_EQ(item.PatternCount(), c.count);
  EXPECT_EQ(item.PatternRect(c.index), c.rect);
}

// A width of 70 holds four whole frames of 16, and the 6 columns left over belong to none. A frame
// size of 0, or one larger than the picture, gives a single frame of the whole picture.
INSTANTIATE_TEST_SUITE_P(Cases, Patterns,
                         ::testing::Values(PatternCase{64, 32, 16, 16, 8, 5, vcl::Rect(16, 16, 32, 32)},
                                           PatternCase{64, 32, 0, 0, 1, 0, vcl::Rect(0, 0, 64, 32)},  // whole
                                           PatternCase{70, 16, 16, 16, 4, 3, vcl::Rect(48, 0, 64, 16)},  // ragged edge
                                           PatternCase{8, 8, 16, 16, 1, 0, vcl::Rect(0, 0, 8, 8)},  // frame too big
                                           PatternCase{0, 0, 16, 16, 0, 0, vcl::TRect{}},           // empty
                                           PatternCase{64, 32, 16, 16, 8, 8, vcl::TRect{}}));       // past the end

TEST(PictureCollection, FindsByNameIgnoringCaseAndNamesTheMissingOne) {
  TPictureCollection items;
  items.Add("tank1_up");
  TPictureCollectionItem* explode = items.Add("explode");
  EXPECT_EQ(items.Find("EXPLODE"), explode);
  EXPECT_EQ(items.IndexOf("tank1_up"), 0);
  // IndexOf reports a missing name as -1, whereas Find throws and puts the name in its message.
  EXPECT_EQ(items.IndexOf("tank3_up"), -1);
  try {
    items.Find("tank3_up");
    FAIL() << "no error for a missing image";
  } catch (const EPictureCollectionError& e) {
    EXPECT_NE(std::string(e.what()).find("tank3_up"), std::string::npos);
  }
  EXPECT_THROW(items[2], EPictureCollectionError);
  EXPECT_THROW(items[-1], EPictureCollectionError);
  // Deleting the first item moves the second down to index 0 without moving the object, so the
  // pointer taken earlier still matches.
  items.Delete(0);
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(items[0], explode);
}

// The index wraps modulo the frame count in both directions: with two frames, 3 picks frame 1
// (green) and -2 picks frame 0 (red).
TEST(PictureCollection, FramesWrapOnDraw) {
  TPictureCollectionItem item;
  fillFrames(item, 2, 2, {kRed, kGreen});
  TDirectDrawSurface surface(2, 2);
  item.Draw(&surface, 0, 0, 3);
  EXPECT_EQ(surface.Bitmap().PixelAt(0, 0), kGreen);
  item.Draw(&surface, 0, 0, -2);
  EXPECT_EQ(surface.Bitmap().PixelAt(0, 0), kRed);
}

TEST(PictureCollection, DrawingOffTheSurfaceIsClipped) {
  TPictureCollectionItem item;
  fillFrames(item, 4, 4, {kRed});
  TDirectDrawSurface surface(4, 4);
  surface.Fill(0);
  // The 4 x 4 frame at (-2, 3) leaves only pixels (0, 3) and (1, 3) on the surface. The rotated
  // draw misses it altogether, and the stretched one reaches only (3, 0).
  item.Draw(&surface, -2, 3, 0);
  item.DrawRotate(&surface, 100, -100, 4, 4, 0, 0.5, 0.5, 77);
  item.StretchDraw(&surface, vcl::Rect(3, -5, 9, 1), 0);
  EXPECT_EQ(surface.Bitmap().PixelAt(0, 3), kRed);
  EXPECT_EQ(surface.Bitmap().PixelAt(3, 0), kRed);
  EXPECT_EQ(surface.Bitmap().PixelAt(2, 3), kBlack);
}

TEST(PictureCollection, DrawGivesEachPixelItsBlendWhetherRowsAreOpaqueOrNot) {
  // A second frame of its own colours, one row of it translucent and one with a clear
  // pixel, drawn unkeyed and keyed, shifted and clipped, over a surface of varied pixels.
  TPictureCollectionItem item;
  fillFrames(item, 6, 4, {kRed, kWhite});
  // The second frame starts at column 6 of the picture. The multiplier reaches 27 at most, giving
  // 0x1B5187, so the colour never spills into the alpha byte and is never black by accident.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) item.Picture->ScanLine(y)[6 + x] = 0xFF000000u | (0x10305u * (x + 7 * y + 1));
  item.Picture->ScanLine(1)[8] = 0x80405060u;
  item.Picture->ScanLine(2)[6 + 5] = 0x00000000u;
  item.Picture->ScanLine(3)[6 + 2] = 0xFF000000u;  // the key colour, when keyed
  for (bool keyed : {false, true}) {
    item.Transparent = keyed;
    item.TransparentColor = vcl::clBlack;
    TDirectDrawSurface surface(7, 5);
    std::vector<uint32_t> expected(7 * 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) surface.Bitmap().ScanLine(y)[x] = expected[y * 7 + x] = 0x80000000u | (x * 0x2211 + y * 0x331100);
    const int left = 2, top = -1;
    item.Draw(&surface, left, top, 1);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        // Undoes the shift to find the source pixel: surface (2, 0) takes frame pixel (0, 1), as
        // the frame's top row lies above the surface.
        const int sx = x - left, sy = y - top;
        if (sx < 0 || sy < 0 || sx >= 6 || sy >= 4) continue;
        uint32_t p = item.Picture->ScanLine(sy)[6 + sx];
        // The key is compared without the alpha byte, and a match is modelled as a fully clear
        // pixel.
        if (keyed && (p & 0xFFFFFF) == 0) p = 0;
        expected[y * 7 + x] = vcl::BlendPixel(expected[y * 7 + x], p);
      }
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        EXPECT_EQ(surface.Bitmap().PixelAt(x, y), expected[y * 7 + x]) << x << "," << y << " keyed " << keyed;
  }
}

class ImageListFile : public ::testing::Test {
 protected:
  // The process id and the test name together keep tests that run side by side out of each other's
  // directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("dxpack_list_" + std::to_string(getpid()) +
                               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ImageListFile, SavedListLoadsBackWithFramesAndTransparency) {
  TPictureCollection saved;
  TPictureCollectionItem* tank = saved.Add("tank1_up");
  fillFrames(*tank, 3, 2, {kRed, kGreen, kBlue});
  tank->Transparent = true;
  tank->TransparentColor = vcl::clBlack;
  TPictureCollectionItem* boom = saved.Add("explode");
  // A half-transparent pixel shows that alpha survives the file, not just colour.
  fillFrames(*boom, 1, 1, {0x80FFFFFFu});
  saved.SaveToFile(dir / "data.dxg");

  TPictureCollection loaded;
  // An item already in the list shows that loading replaces the contents and does not append to
  // them.
  loaded.Add("old");
  loaded.LoadFromFile(dir / "DATA.DXG");  // found whatever the case
  ASSERT_EQ(loaded.Count(), 2);
  TPictureCollectionItem* t = loaded.Find("tank1_up");
  EXPECT_EQ(t->Width(), 3);
  EXPECT_EQ(t->Height(), 2);
  EXPECT_EQ(t->PatternCount(), 3);
  EXPECT_TRUE(t->Transparent);
  EXPECT_EQ(t->Picture->Pixels(), tank->Picture->Pixels());
  EXPECT_EQ(loaded.Find("explode")->Picture->PixelAt(0, 0), 0x80FFFFFFu);
  EXPECT_EQ(loaded.IndexOf("old"), -1);
}

TEST_F(ImageListFile, FailedLoadLeavesTheListAsItWas) {
  TPictureCollection list;
  list.Add("keep");
  EXPECT_THROW(list.LoadFromFile(dir / "missing.dxg"), vcl::EFOpenError);
  {
    // Five bytes end inside the image count, which starts at offset 4, so the file opens but
    // cannot be decoded.
    std::ofstream(dir / "bad.dxg", std::ios::binary) << "DXG1\x05";
  }
  EXPECT_THROW(list.LoadFromFile(dir / "bad.dxg"), EDxgError);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->Name, "keep");
}

}  // namespace
