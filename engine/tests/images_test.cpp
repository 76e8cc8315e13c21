#include <gif_lib.h>
#include <gtest/gtest.h>

#include "damaged_gif.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <string>

#include <vsk/vsk.h>

#include "core/image_loading.h"
#include "core_test_support.h"

using namespace coretest;
namespace fs = std::filesystem;

namespace {

// Pictures written by the test itself into a fresh directory.
class Images : public testing::Test {
protected:
  // The process id in the name keeps test programs running side by side out of each other's files.
  // TearDown removes the directory, so a test never sees files left by the one before it.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vsk_images_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const char* name) const { return (dir / name).string(); }

  // A 10 x 6 picture in 24 bits (no alpha): red to the left of column 5, blue from it.
  SDL_Surface* rgbPicture() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 6, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 0));
    SDL_Rect right{5, 0, 5, 6};
    SDL_FillRect(s, &right, SDL_MapRGB(s->format, 0, 0, 255));
    return s;
  }

  // An 8 x 4 PNG: transparent background, an opaque green left half row 1, half alpha at (7, 3).
  std::string writeAlphaPng(const char* name) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // SDL_FillRect stores the value as it is, without blending, so the alpha written here is the
    // alpha saved in the PNG.
    SDL_FillRect(s, nullptr, 0x00000000u);
    SDL_Rect half{0, 1, 4, 1};
    SDL_FillRect(s, &half, 0xFF00FF00u);
    SDL_Rect one{7, 3, 1, 1};
    SDL_FillRect(s, &one, 0x80FF0000u);
    std::string p = path(name);
    EXPECT_EQ(IMG_SavePNG(s, p.c_str()), 0);
    SDL_FreeSurface(s);
    return p;
  }

  // The file is refused as an image and the buffer keeps its picture; the bitmap loader, which
  // always succeeds, leaves it empty.
  void expectRefusedKeepingThePicture(const char* name, const std::string& bytes, bool alsoAsBitmap = true) const {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before any loader opens it.
    std::ofstream(path(name), std::ios::binary) << bytes;
    Owned b(vskCreateRowsBuffer(2, 2));
    // The pattern is painted beforehand so that the comparison after the refusal shows whether any
    // pixel was touched.
    paint(b, marker);
    EXPECT_EQ(vskLoadFromImageFile(b, path(name).c_str()), 0);
    EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(1, 0), marker(0, 1), marker(1, 1)}));
    if (!alsoAsBitmap)
      return;
    // This has to come after the image check, because it wipes the picture that check compares.
    EXPECT_EQ(vskLoadFromBitmapFile(b, path(name).c_str()), 1);
    EXPECT_EQ(sizeOf(b), (Size{0, 0}));
  }

  fs::path dir;
};

TEST_F(Images, BitmapFileResizesTheBufferAndMakesItOpaque) {
  SDL_Surface* s = rgbPicture();
  std::string bmp = path("picture.bmp");
  ASSERT_EQ(SDL_SaveBMP(s, bmp.c_str()), 0);
  SDL_FreeSurface(s);
  // Rows and solid buffers must both give up their 100 x 100 size for that of the file.
  for (auto create : {vskCreateRowsBuffer, vskCreateSolidBuffer}) {
    Owned b(create(100, 100));
    EXPECT_EQ(vskLoadFromBitmapFile(b, bmp.c_str()), 1);
    EXPECT_EQ(sizeOf(b), (Size{10, 6}));
    EXPECT_EQ(pixel(b, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(b, 9, 5), 0xFF0000FFu);
    // The file carries no alpha, so every pixel has to come out as 255 and not as 0, which would
    // make the picture invisible when drawn.
    for (uint32_t p : pixels(b))
      ASSERT_EQ(p >> 24, 255u);
  }
}

TEST_F(Images, UnreadableBitmapFileLeavesAnEmptyBufferAndStillSucceeds) {
  std::ofstream(path("garbage.bmp")) << "BM this is not a bitmap";
  // A missing file, a file with a bitmap's first two letters but no valid header, and an empty
  // name all end the same way: result 1, size 0 x 0 and last error 5. The error code is the only
  // sign of failure.
  for (std::string name : {path("missing.bmp"), path("garbage.bmp"), std::string()}) {
    Owned b(vskCreateRowsBuffer(5, 5));
    vskSetLastError(0);
    EXPECT_EQ(vskLoadFromBitmapFile(b, name.c_str()), 1) << name;
    EXPECT_EQ(sizeOf(b), (Size{0, 0}));
    EXPECT_EQ(vskGetLastError(), 5u) << name;
  }
  Owned b(vskCreateRowsBuffer(5, 5));
  EXPECT_EQ(vskLoadFromBitmapFile(b, nullptr), 1);
}

TEST_F(Images, TruncatedBitmapFilesNeverGiveAHalfLoadedBuffer) {
  SDL_Surface* s = rgbPicture();
  std::string bmp = path("whole.bmp");
  ASSERT_EQ(SDL_SaveBMP(s, bmp.c_str()), 0);
  SDL_FreeSurface(s);
  auto bytes = fs::file_size(bmp);
  // The cuts fall after the two-letter signature, after the 14-byte file header, inside the info
  // header, after both headers (14 + 40 = 54) with no pixels, halfway through the file and one
  // byte before its end.
  for (auto length : {size_t(2), size_t(14), size_t(30), size_t(54), size_t(bytes / 2), size_t(bytes - 1)}) {
    SCOPED_TRACE(length);
    std::string cut = path("cut.bmp");
    fs::copy_file(bmp, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, length);
    Owned b(vskCreateRowsBuffer(3, 3));
    EXPECT_EQ(vskLoadFromBitmapFile(b, cut.c_str()), 1);
    int32_t size[2];
    vskGetBufferSize(b, size);
    // Either outcome is accepted for a cut file, empty or the full 10 x 6. What must not appear is
    // the old 3 x 3 or a size in between.
    EXPECT_TRUE((size[0] == 0 && size[1] == 0) || (size[0] == 10 && size[1] == 6)) << size[0] << "x" << size[1];
  }
}

TEST_F(Images, ImageFileKeepsItsAlpha) {
  std::string png = writeAlphaPng("sprite.png");
  Owned b(vskCreateRowsBuffer(1, 1));
  ASSERT_EQ(vskLoadFromImageFile(b, png.c_str()), 1);
  EXPECT_EQ(sizeOf(b), (Size{8, 4}));
  EXPECT_EQ(pixel(b, 0, 0), 0x00000000u);
  EXPECT_EQ(pixel(b, 3, 1), 0xFF00FF00u);
  EXPECT_EQ(pixel(b, 7, 3), 0x80FF0000u);

  // Drawn, the transparent background leaves the target alone.
  Owned target(vskCreateSolidBuffer(8, 4));
  // An opaque background makes both results visible: at (0, 0) the source alpha is 0 and the
  // target colour stays, at (0, 1) it is 255 and green replaces it.
  paint(target, [](int, int) { return 0xFF123456u; });
  vskDrawBuffer(target, b, 0, 0);
  EXPECT_EQ(pixel(target, 0, 0), 0xFF123456u);
  EXPECT_EQ(pixel(target, 0, 1), 0xFF00FF00u);
}

namespace {

// A GIF of `rows` (palette indices) with red, green, blue and grey, index 1 transparent, its
// rows stored in the four interlaced passes when asked.
void writeGif(const std::string& file, const std::vector<std::vector<uint8_t>>& rows, bool interlaced) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  const int width = int(rows[0].size()), height = int(rows.size());
  // The transparent index is stored in an extension that belongs to GIF89a, and the version is
  // written out with the screen description, so it must be chosen before that call.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 2, 0, map);
  // The first byte switches transparency on, the middle two are a delay of 0 and the last is the
  // transparent index, 1. The extension applies to the image that follows it, so it goes before
  // the image description.
  GifByteType control[4] = {1, 0, 0, 1};
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
  std::vector<int> order;
  if (interlaced) {
    // Each pair is the first row and the step of a pass. For 10 rows the order is 0, 8, then 4,
    // then 2, 6, then 1, 3, 5, 7, 9. The encoder writes lines as they are handed over, so the
    // reordering has to be done here.
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < height; y += step) order.push_back(y);
  } else {
    for (int y = 0; y < height; ++y) order.push_back(y);
  }
  for (int y : order) {
    // EGifPutLine takes a pointer to writable pixels, so it gets a copy and the caller's rows stay
    // constant.
    std::vector<GifPixelType> line(rows[y].begin(), rows[y].end());
    EGifPutLine(gif, line.data(), width);
  }
  GifFreeMapObject(map);
  // Closing writes the end of the file, so it must happen before the file is loaded.
  EGifCloseFile(gif, &error);
}

} // namespace

TEST_F(Images, GifFilesLoadTheirFirstFrameWithTheTransparentIndexClear) {
  const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu, grey = 0xFF808080u;
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "in order");
    std::vector<std::vector<uint8_t>> rows;
    // The left column is transparent in rows 1, 5 and 9 and red elsewhere; the right one is blue
    // in rows 0, 3, 6 and 9 and grey elsewhere. Rows left in their stored order would show: row 8,
    // red on the left, is stored second, where row 1 should be transparent.
    for (int y = 0; y < 10; ++y) rows.push_back({uint8_t(y % 4 == 1 ? 1 : 0), uint8_t(y % 3 == 0 ? 2 : 3)});
    writeGif(path("p.gif"), rows, interlaced);
    Owned b(vskCreateRowsBuffer(1, 1));
    ASSERT_EQ(vskLoadFromImageFile(b, path("p.gif").c_str()), 1);
    ASSERT_EQ(sizeOf(b), (Size{2, 10}));
    for (int y = 0; y < 10; ++y) {
      if (y % 4 == 1) {
        // Only the alpha is compared, since the colour beneath a transparent pixel is left open.
        EXPECT_EQ(pixel(b, 0, y) >> 24, 0u) << "row " << y;
      } else {
        EXPECT_EQ(pixel(b, 0, y), red) << "row " << y;
      }
      EXPECT_EQ(pixel(b, 1, y), y % 3 == 0 ? blue : grey) << "row " << y;
    }
  }
}

// A damaged GIF that made the platform's GIF reader free a pointer it never allocated: refused,
// the picture kept.
TEST_F(Images, ADamagedGifIsRefused) {
  expectRefusedKeepingThePicture("bad.gif", damagedGifBytes(), false);
}

TEST_F(Images, FileNamesAreFoundCaseInsensitively) {
  writeAlphaPng("Sprite.PNG");
  Owned b(vskCreateRowsBuffer(1, 1));
  // The file on disk is Sprite.PNG. The first name differs from it only in case, the second also
  // uses a backslash as the separator.
  for (std::string name : {path("sprite.png"), dir.string() + "\\SPRITE.png"}) {
    vskSetPixelColorA(b, 0, 0, colour(1));
    EXPECT_EQ(vskLoadFromImageFile(b, name.c_str()), 1) << name;
    int32_t size[2];
    vskGetBufferSize(b, size);
    EXPECT_EQ(size[0], 8) << name;
  }
}

TEST_F(Images, BadImageFilesFailAndKeepThePicture) {
  std::string png = writeAlphaPng("good.png");
  auto bytes = fs::file_size(png);
  fs::copy_file(png, path("truncated.png"));
  // Half the file keeps a valid start, so the damage shows only once the decoder runs out of data.
  fs::resize_file(path("truncated.png"), bytes / 2);
  {
    // The inner block closes the stream, so the bytes are on disk before the file is loaded.
    std::ofstream out(path("corrupt.png"), std::ios::binary);
    // A correct PNG signature gets the file recognised as a PNG, and the filler after it then has
    // to be rejected by the decoder.
    out << "\x89PNG\r\n\x1a\n";
    for (int i = 0; i < 200; ++i)
      out.put(char(i * 37));
  }
  std::ofstream(path("empty.png")).close();
  for (std::string name : {path("truncated.png"), path("corrupt.png"), path("empty.png"), path("missing.png"), std::string()}) {
    SCOPED_TRACE(name);
    Owned b(vskCreateRowsBuffer(2, 2));
    paint(b, marker);
    vskSetLastError(0);
    // Unlike the bitmap file loader, this one reports failure in its result as well as through
    // last error 5, and the picture survives.
    EXPECT_EQ(vskLoadFromImageFile(b, name.c_str()), 0);
    EXPECT_EQ(vskGetLastError(), 5u);
    EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(1, 0), marker(0, 1), marker(1, 1)}));
  }
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory is
// freed, so a large buffer that was made and released in between still shows in the difference of
// two readings.
long peakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Files of a few bytes whose headers claim 65535 x 65535. A decoder makes the whole 16 GiB
// picture before it finds the data missing; the header alone must refuse them.
TEST_F(Images, HugeStatedSizesAreRefusedBeforeDecoding) {
  const uint8_t png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0xff,
      0xff, 0x00, 0x00, 0xff, 0xff, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb6, 0x05, 0xd9, 0x50, 0x00, 0x00, 0x00, 0x11, 0x49,
      0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x18, 0x05, 0xa3, 0x60, 0x14, 0x0c, 0x77, 0x00, 0x00, 0x03, 0xe8, 0x00,
      0x01, 0xb3, 0xa6, 0xd3, 0x46, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  const uint8_t jpeg[] = {0xff, 0xd8, 0xff, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01,
                          0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xc0, 0x00, 0x11, 0x08, 0xff, 0xff,
                          0xff, 0xff, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00, 0xff, 0xd9};
  const uint8_t bmp[] = {'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0, 0xff, 0xff, 0, 0, 0xff, 0xff,
                         0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 0};
  const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 0xff, 0xff, 0xff, 0xff, 0, 0, 0, ',', 0, 0, 0, 0,
                         0xff, 0xff, 0xff, 0xff, 0, 8, 2, 0x4c, 1, 0, ';'};
  struct Case {
    const char* name;
    const uint8_t* bytes;
    size_t size;
  } cases[] = {{"huge.png", png, sizeof png}, {"huge.jpg", jpeg, sizeof jpeg}, {"huge.bmp", bmp, sizeof bmp},
               {"huge.gif", gif, sizeof gif}};
  // Read before the first load, so one comparison at the end covers all four files and both
  // loaders. The limit is 256 * 1024 KB, or 256 MiB, far below the 16 GiB a single one of these
  // pictures would need.
  long before = peakResidentKb();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRefusedKeepingThePicture(c.name, std::string(reinterpret_cast<const char*>(c.bytes), c.size));
  }
  EXPECT_LT(peakResidentKb() - before, 256 * 1024) << "no picture of the claimed size was made";
}

// Small files whose pictures are claimed past the decoding budget by something other than the
// first header: a GIF frame larger than its screen, a 1-bit PNG of 16384 x 16384 (32 KB of
// data), the first image of a TIFF, an icon's own bitmap header.
TEST_F(Images, EveryImageAFileDescribesMustFitTheDecodingBudget) {
  static const char gif[] = "GIF89a\x01\x00\x01\x00\x00\x00\x00,\x00\x00\x00\x00\xff\xff\xff\xff\x00\x08\x02\x4c\x01\x00;";
  static const char png[] = "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x40\x00\x00\x00\x40\x00\x01\x00\x00\x00\x00"
                            "\x00\x00\x00\x00IEND\xae\x42\x60\x82";
  static const char tiff[] = "II*\x00\x08\x00\x00\x00\x02\x00\x00\x01\x04\x00\x01\x00\x00\x00\xff\xff\x00\x00"
                             "\x01\x01\x04\x00\x01\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00";
  static const char ico[] = "\x00\x00\x01\x00\x01\x00\x10\x10\x00\x00\x01\x00\x20\x00\x28\x00\x00\x00\x16\x00\x00\x00"
                            "\x28\x00\x00\x00\xff\xff\x00\x00\xfe\xff\x01\x00\x01\x00\x20\x00"
                            "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00";
  // The parameter is a reference to the array, so sizeof gives its full length; passed by value it
  // would decay to a pointer. Taking 1 off drops the terminator, while zero bytes inside the data
  // are kept.
  auto bytes = [](const auto& literal) { return std::string(literal, sizeof literal - 1); };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"frame.gif", bytes(gif)}, {"bits.png", bytes(png)}, {"first.tif", bytes(tiff)}, {"icon.ico", bytes(ico)}};
  // At four bytes a pixel even the 16384 x 16384 picture would need 1 GiB, so decoding any of the
  // four would go well past the 256 MiB allowed below.
  long before = peakResidentKb();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRefusedKeepingThePicture(c.name, c.bytes);
  }
  EXPECT_LT(peakResidentKb() - before, 256 * 1024) << "nothing was decoded";
}

// A FIFO would block the open until a writer comes; a directory or a device is no picture.
TEST_F(Images, OnlyRegularFilesAreOpened) {
  // Nobody opens this pipe for writing, so an ordinary open for reading would wait for ever.
  ASSERT_EQ(::mkfifo(path("pipe.png").c_str(), 0600), 0);
  fs::create_directories(path("folder.png"));
  // /dev/zero opens at once but never reaches an end, so a loader that reads the whole file first
  // would not finish.
  for (std::string name : {path("pipe.png"), path("folder.png"), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    Owned b(vskCreateRowsBuffer(2, 2));
    paint(b, marker);
    // The clock covers both loaders, since each of them has to turn the path away without waiting
    // on it.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vskLoadFromImageFile(b, name.c_str()), 0);
    EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(1, 0), marker(0, 1), marker(1, 1)}));
    EXPECT_EQ(vskLoadFromBitmapFile(b, name.c_str()), 1);
    EXPECT_EQ(sizeOf(b), (Size{0, 0}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "refused at once";
  }
}

// GIMP's working files are no format a program ships, and the decoder trusts the sizes inside
// them: this damaged one of 98 bytes made it fill gigabytes (or write through a null pointer
// where the memory was not to be had). They are refused unread.
TEST_F(Images, GimpFilesAreRefused) {
  static const char xcf[] =
      "\x67\x69\x6d\x70\x20\x78\x63\x66\x20\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x03\xff\x00\x00"
      "\x00\x00\x00\x00\x00\x01\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a"
      "\x5a\x5a\x5a\x7a\x00\x00\x60\xa0\x00\x00\x18\x8c\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a"
      "\x32\x5a\x5a\x5a\x5a\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
      "\xff\x7e";
  // The length is given explicitly because the data holds zero bytes, and the stream operator for
  // strings would stop at the first.
  std::ofstream(path("damaged.xcf"), std::ios::binary).write(xcf, sizeof xcf - 1);
  Owned b(vskCreateRowsBuffer(2, 2));
  paint(b, marker);
  // Taken after the buffer and the file are made, so the growth measured is that of the load
  // alone.
  long before = peakResidentKb();
  EXPECT_EQ(vskLoadFromImageFile(b, path("damaged.xcf").c_str()), 0);
  EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(1, 0), marker(0, 1), marker(1, 1)}));
  EXPECT_LT(peakResidentKb() - before, 256 * 1024);
}

TEST_F(Images, PlatformBitmapOfAnyFormat) {
  SDL_Surface* s = rgbPicture();
  Owned b(vskCreateRowsBuffer(100, 100));
  EXPECT_EQ(vskLoadFromBitmap(b, s), 1);
  EXPECT_EQ(sizeOf(b), (Size{10, 6}));
  // Columns 4 and 5 lie on either side of the colour change, so a shift by one pixel or swapped
  // red and blue would show.
  EXPECT_EQ(pixel(b, 4, 2), 0xFFFF0000u);
  EXPECT_EQ(pixel(b, 5, 2), 0xFF0000FFu);
  // The surface stays the caller's after loading. The pixel read further down, once the surface is
  // gone, shows that the buffer holds its own copy.
  SDL_FreeSurface(s);

  // A null bitmap is refused and the picture kept.
  vskSetLastError(0);
  EXPECT_EQ(vskLoadFromBitmap(b, nullptr), 0);
  EXPECT_EQ(vskGetLastError(), 2u);
  EXPECT_EQ(pixel(b, 5, 2), 0xFF0000FFu);

  // Wider than a buffer can be: refused, picture and alpha kept.
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 70000, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(wide, nullptr);
  // A loaded 24-bit picture is opaque, so an alpha of 7 is planted to reveal a refused load that
  // still resets the alpha.
  vskSetPixelA(b, 0, 0, 7);
  EXPECT_EQ(vskLoadFromBitmap(b, wide), 0);
  SDL_FreeSurface(wide);
  EXPECT_EQ(sizeOf(b).w, 10);
  EXPECT_EQ(vskGetPixelA(b, 0, 0), 7u);
}

// A bitmap with no width (a picture file may state one) has no pixel memory at all: it loads
// as an empty picture of its height without touching any.
TEST_F(Images, PlatformBitmapWithNoWidthLoadsEmpty) {
  for (auto create : {vskCreateSolidBuffer, vskCreateRowsBuffer}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 0, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    Owned b(create(2, 2));
    EXPECT_EQ(vskLoadFromBitmap(b, s), 1);
    SDL_FreeSurface(s);
    // The height of 5 is kept, which tells this successful load apart from the 0 x 0 left by an
    // unreadable bitmap file.
    EXPECT_EQ(sizeOf(b), (Size{0, 5}));
  }
}

// A one-bit bitmap of 16385 x 16384 takes 32 MiB; as a buffer it would take over 1 GiB. It is
// refused before any 32-bit copy of it is made.
TEST_F(Images, PlatformBitmapLargerThanABufferIsRefusedUnconverted) {
  // At four bytes a pixel 16384 x 16384 is exactly 1 GiB, so the extra column puts this surface 64
  // KiB above it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16385, 16384, 1, SDL_PIXELFORMAT_INDEX1MSB);
  ASSERT_NE(s, nullptr);
  Owned b(vskCreateRowsBuffer(2, 2));
  paint(b, marker);
  // Read once the surface exists, so its own 32 MiB do not count towards the growth.
  long before = peakResidentKb();
  EXPECT_EQ(vskLoadFromBitmap(b, s), 0);
  EXPECT_LT(peakResidentKb() - before, 256 * 1024);
  SDL_FreeSurface(s);
  EXPECT_EQ(pixels(b), (std::vector<uint32_t>{marker(0, 0), marker(1, 0), marker(0, 1), marker(1, 1)}));
}

TEST_F(Images, RefusesDeadAndFastBuffers) {
  std::string png = writeAlphaPng("x.png");
  SDL_Surface* s = rgbPicture();
  Owned rows(vskCreateRowsBuffer(1, 1)), fast(vskCreateFastBuffer(rows)), list(vskCreateList());
  // No object at all, a fast buffer and a list: none of them can take a picture.
  for (vskHandle h : {vskHandle(0), vskHandle(fast), vskHandle(list)}) {
    vskSetLastError(0);
    EXPECT_EQ(vskLoadFromBitmap(h, s), 0);
    // The PNG exists and the handle is what is wrong. In that case even the bitmap file loader
    // returns 0, although it returns 1 for a file it cannot read.
    EXPECT_EQ(vskLoadFromBitmapFile(h, png.c_str()), 0);
    EXPECT_EQ(vskLoadFromImageFile(h, png.c_str()), 0);
    EXPECT_EQ(vskGetLastError(), 2u);
  }
  SDL_FreeSurface(s);
}

// The image file tests above need the library to be present, so this check helps tell a missing
// library from a fault in loading.
TEST(ImageLibrary, IsAvailable) { EXPECT_TRUE(vsk::imageLibraryAvailable()); }

} // namespace
