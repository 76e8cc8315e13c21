/*
 * Checks bitmaps in two groups: loading and saving through real files, and pixel operations held
 * purely in memory. The file tests share a fixture that gives each test its own temporary
 * directory and removes it afterwards. They write into "Images" but mostly load through "images",
 * so the lookup regardless of case is exercised along the way. Refused loads must raise the right
 * exception and leave the bitmap's size as it was.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "vcl/bitmap.h"
#include "vcl/exception.h"

#include "damaged_gif.h"

using namespace vcl;

namespace {

// The process id and test name in the path keep tests running at the same time from sharing files.
struct BitmapFiles : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("vcl_bitmap_" + std::to_string(getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override { std::filesystem::create_directories(dir / "Images"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(BitmapFiles, SavedBmpLoadsBackByAnyCase) {
  TBitmap b(3, 2);
  b.ScanLine(0)[0] = ToPixel(clRed);
  // Three different channel values at the corner opposite the red pixel would expose swapped
  // channels, flipped rows or mirrored columns.
  b.ScanLine(1)[2] = ToPixel(RGB(96, 184, 32));
  b.SaveToFile(dir / "Images" / "bgt1.bmp");
  TBitmap loaded;
  loaded.LoadFromFile(dir / "images" / "BGT1.BMP");
  ASSERT_EQ(loaded.Width(), 3);
  ASSERT_EQ(loaded.Height(), 2);
  EXPECT_EQ(FromPixel(loaded.PixelAt(0, 0)), clRed);
  EXPECT_EQ(FromPixel(loaded.PixelAt(2, 1)), RGB(96, 184, 32));
}

TEST_F(BitmapFiles, MissingAndBrokenFilesRaiseAndLeaveTheBitmap) {
  TBitmap b(4, 4);
  EXPECT_THROW(b.LoadFromFile(dir / "images" / "bgx2.bmp"), EFOpenError);
  {
    // The block closes the stream, so the text is on disk before the load. It starts with BM like
    // a real bitmap, so the first two bytes alone do not give it away.
    std::ofstream(dir / "Images" / "junk.bmp", std::ios::binary) << "BM not really a picture";
  }
  EXPECT_THROW(b.LoadFromFile(dir / "images" / "junk.bmp"), EInvalidGraphic);
  EXPECT_EQ(b.Width(), 4);
}

// tanks and balls load their pictures here; a damaged GIF in place of a .bmp is refused.
TEST_F(BitmapFiles, ADamagedGifIsRefusedAndLeavesTheBitmap) {
  writeDamagedGif(dir / "Images" / "bgx2.bmp");
  TBitmap b(4, 4);
  EXPECT_THROW(b.LoadFromFile(dir / "images" / "bgx2.bmp"), EInvalidGraphic);
  EXPECT_EQ(b.Width(), 4);
}

// The message says why: a missing file, a directory, a file not permitted (not testable as
// root, who may read anything) are told apart.
TEST_F(BitmapFiles, ACannotOpenMessageGivesTheRealReason) {
  std::filesystem::create_directories(dir / "Images" / "folder.bmp");
  std::ofstream(dir / "Images" / "locked.bmp") << "BM";
  std::filesystem::permissions(dir / "Images" / "locked.bmp", std::filesystem::perms::none);
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {{"missing.bmp", "No such file or directory."},
                        {"folder.bmp", "Is a directory."},
                        {"locked.bmp", "Permission denied."}};
  for (const Case& c : cases) {
    if (std::string(c.name) == "locked.bmp" && ::geteuid() == 0) continue;
    TBitmap b;
    try {
      b.LoadFromFile(dir / "images" / c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const EFOpenError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("Cannot open file \""), std::string::npos) << message;
      // Compares only the tail, since the path before it differs from run to run.
      EXPECT_EQ(message.substr(message.size() - std::strlen(c.reason)), c.reason) << message;
    }
  }
}

// A pipe in a picture's place is refused without waiting for a writer that never comes.
TEST_F(BitmapFiles, APipeInAPicturesPlaceIsRefusedWithoutWaiting) {
  const std::filesystem::path pipe = dir / "Images" / "pipe.bmp";
  // Nothing ever opens the pipe for writing, so a blocking open for reading would hang the test
  // here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  TBitmap b;
  EXPECT_ANY_THROW(b.LoadFromFile(pipe));
  EXPECT_EQ(b.Width(), 0);
}

TEST(Bitmap, GrowingKeepsThePixelsAndNewOnesAreBlack) {
  TBitmap b(2, 2);
  b.ScanLine(1)[1] = ToPixel(clWhite);
  // Wider rows move pixel (1, 1) from index 3 (1 * 2 + 1) to index 5 (1 * 4 + 1), so the old
  // pixels must be copied row by row.
  b.SetSize(4, 3);
  EXPECT_EQ(FromPixel(b.PixelAt(1, 1)), clWhite);
  EXPECT_EQ(b.PixelAt(3, 2), 0xFF000000u);
  // Outside the bitmap the result is 0, alpha included, which differs from the opaque black of a
  // new pixel.
  EXPECT_EQ(b.PixelAt(9, 9), 0u);
  EXPECT_THROW(b.SetSize(-1, 2), EInvalidOperation);
}

TEST(Bitmap, AssignCopiesPixelsAndTransparencyNotTheCanvas) {
  TBitmap a(2, 2), b;
  a.Transparent = true;
  a.TransparentColor = clBlue;
  b.Canvas->Font.Size = 30;
  b.Assign(&a);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_TRUE(b.Transparent);
  EXPECT_EQ(b.TransparentColor, clBlue);
  EXPECT_EQ(b.Canvas->Font.Size, 30);
  b.Canvas->Brush.Color = clRed;
  b.Canvas->FillRect(Rect(0, 0, 2, 2));  // the copy's canvas draws on the copy
  EXPECT_EQ(FromPixel(a.PixelAt(0, 0)), clBlack);
  // Assigning null empties the bitmap instead of raising.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, BlendPixelMixesByAlpha) {
  EXPECT_EQ(BlendPixel(0xFF000000u, 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(BlendPixel(0xFF102030u, 0x00FFFFFFu), 0xFF102030u);
  // Alpha 0x80 is 128 of 255, so white over black gives about 128. The tolerance of 1 allows for
  // either rounding, while the result's own alpha must stay full.
  const uint32_t half = BlendPixel(0xFF000000u, 0x80FFFFFFu);
  EXPECT_EQ(half >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 1);
}

}  // namespace
