#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dxpack/dxg.h"
#include "dxpack/image_list.h"
#include "test_images.h"

using namespace dx;
using namespace dxtest;

namespace {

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
  EXPECT_EQ(items.IndexOf("tank3_up"), -1);
  try {
    items.Find("tank3_up");
    FAIL() << "no error for a missing image";
  } catch (const EPictureCollectionError& e) {
    EXPECT_NE(std::string(e.what()).find("tank3_up"), std::string::npos);
  }
  EXPECT_THROW(items[2], EPictureCollectionError);
  EXPECT_THROW(items[-1], EPictureCollectionError);
  items.Delete(0);
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(items[0], explode);
}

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
  item.Draw(&surface, -2, 3, 0);
  item.DrawRotate(&surface, 100, -100, 4, 4, 0, 0.5, 0.5, 77);
  item.StretchDraw(&surface, vcl::Rect(3, -5, 9, 1), 0);
  EXPECT_EQ(surface.Bitmap().PixelAt(0, 3), kRed);
  EXPECT_EQ(surface.Bitmap().PixelAt(3, 0), kRed);
  EXPECT_EQ(surface.Bitmap().PixelAt(2, 3), kBlack);
}

class ImageListFile : public ::testing::Test {
 protected:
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
  fillFrames(*boom, 1, 1, {0x80FFFFFFu});
  saved.SaveToFile(dir / "data.dxg");

  TPictureCollection loaded;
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
    std::ofstream(dir / "bad.dxg", std::ios::binary) << "DXG1\x05";
  }
  EXPECT_THROW(list.LoadFromFile(dir / "bad.dxg"), EDxgError);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->Name, "keep");
}

}  // namespace
