#include <kit/image.h>
#include <kit/image_size.h>
#include <kit/screenshot.h>

#include "damaged_gif.h"
#include "temp_dir_test.h"

#include <SDL.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// A 3 x 2 picture: red, green, blue / white, black, magenta (the colour key).
kit::Image sample() {
  // Pixels are stored row by row as 0xAARRGGBB, so index y * 3 + x is the pixel at x, y: magenta,
  // index 5, is at 2, 1.
  kit::Image image(3, 2);
  const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFFFF00FF};
  for (int i = 0; i < 6; ++i) image.pixels[i] = colours[i];
  return image;
}

// Drops alpha, giving the three bytes a pixel that the stb writers are called with here.
std::vector<uint8_t> rgbBytes(const kit::Image& image) {
  std::vector<uint8_t> rgb;
  for (uint32_t p : image.pixels) rgb.insert(rgb.end(), {kit::redOf(p), kit::greenOf(p), kit::blueOf(p)});
  return rgb;
}

// Each pixel of the 3 x 2 picture is its own palette index; transparentIndex (if any) is named
// in a graphic control block.
void writeGif(const fs::path& path, const kit::Image& image, int transparentIndex = -1) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[8] = {};
  for (int i = 0; i < 6; ++i)
    colours[i] = {kit::redOf(image.pixels[i]), kit::greenOf(image.pixels[i]), kit::blueOf(image.pixels[i])};
  ColorMapObject* map = GifMakeMapObject(8, colours);
  EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
  if (transparentIndex >= 0) {
    const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparentIndex)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr);
  GifPixelType row[3];
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) row[x] = static_cast<GifPixelType>(y * 3 + x);
    EGifPutLine(gif, row, image.width);
  }
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
}

class ImageTest : public TempDirTest {
 protected:
  ImageTest() : TempDirTest("kit_image") {}
};

// These formats store the sample's colours without loss, so the pixels must match exactly; JPEG
// has its own test with a tolerance.
TEST_F(ImageTest, EveryFormatLoadsAsArgb) {
  kit::Image picture = sample();
  std::vector<uint8_t> rgb = rgbBytes(picture);
  ASSERT_TRUE(kit::savePng(dir_ / "Pic.png", picture));
  kit::SurfacePtr surface = kit::surfaceFromImage(picture);
  ASSERT_EQ(SDL_SaveBMP(surface.get(), (dir_ / "pic.bmp").c_str()), 0);
  ASSERT_TRUE(stbi_write_tga((dir_ / "pic.tga").c_str(), 3, 2, 3, rgb.data()));
  writeGif(dir_ / "pic.gif", picture);
  for (const char* name : {"Pic.png", "pic.bmp", "pic.tga", "pic.gif"}) {
    kit::Image loaded = kit::loadImage(dir_ / name);
    ASSERT_EQ(loaded.width, 3) << name << ": " << kit::lastImageError();
    ASSERT_EQ(loaded.height, 2) << name;
    EXPECT_EQ(loaded.pixels, picture.pixels) << name;
  }
}

TEST_F(ImageTest, JpegLoadsClose) {
  // A flat colour keeps JPEG's loss down to rounding, so a difference of 3 in each channel is
  // enough room.
  kit::Image flat(16, 16, 0xFF3080C0);
  std::vector<uint8_t> rgb = rgbBytes(flat);
  ASSERT_TRUE(stbi_write_jpg((dir_ / "flat.jpg").c_str(), 16, 16, 3, rgb.data(), 95));
  kit::Image loaded = kit::loadImage(dir_ / "FLAT.JPG"); // found whatever the case
  ASSERT_EQ(loaded.width, 16) << kit::lastImageError();
  uint32_t p = loaded.at(8, 8);
  EXPECT_NEAR(kit::redOf(p), 0x30, 3);
  EXPECT_NEAR(kit::greenOf(p), 0x80, 3);
  EXPECT_NEAR(kit::blueOf(p), 0xC0, 3);
  EXPECT_EQ(kit::alphaOf(p), 255);
}

TEST_F(ImageTest, ColourKeyMakesThatColourTransparent) {
  ASSERT_TRUE(kit::savePng(dir_ / "key.png", sample()));
  // The key is given as 0xRRGGBB without alpha. It matches the magenta pixel at 2, 1 and must
  // leave the others opaque and unchanged.
  kit::Image keyed = kit::loadImage(dir_ / "key.png", 0xFF00FF);
  ASSERT_FALSE(keyed.empty());
  EXPECT_EQ(kit::alphaOf(keyed.at(2, 1)), 0);
  EXPECT_EQ(kit::alphaOf(keyed.at(0, 0)), 255);
  EXPECT_EQ(keyed.at(0, 0), 0xFFFF0000u);
  // With black as the key it is the pixel at 1, 1 that turns transparent.
  kit::SurfacePtr surface = kit::loadSurface(dir_ / "key.png", 0x000000);
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(kit::alphaOf(kit::imageFromSurface(surface.get()).at(1, 1)), 0);
}

TEST_F(ImageTest, MissingOrCorruptFilesGiveAnEmptyImage) {
  EXPECT_TRUE(kit::loadImage(dir_ / "none.png").empty());
  EXPECT_FALSE(kit::lastImageError().empty());
  std::ofstream(dir_ / "bad.png") << "\x89PNG\r\n\x1a\n not really";
  EXPECT_TRUE(kit::loadImage(dir_ / "bad.png").empty());
  // Only the two signature bytes, so the type is recognised but the header is cut short.
  std::ofstream(dir_ / "bad.bmp") << "BM";
  EXPECT_TRUE(kit::loadImage(dir_ / "bad.bmp").empty());
  EXPECT_FALSE(kit::loadSurface(dir_ / "bad.bmp"));
  EXPECT_TRUE(kit::loadImageFromMemory("xyz", 3).empty());
}

TEST_F(ImageTest, AGifsTransparentIndexBecomesTransparent) {
  writeGif(dir_ / "clear.gif", sample(), 4);
  kit::Image loaded = kit::loadImage(dir_ / "clear.gif");
  ASSERT_EQ(loaded.width, 3) << kit::lastImageError();
  EXPECT_EQ(kit::alphaOf(loaded.at(1, 1)), 0);
  EXPECT_EQ(loaded.at(0, 0), 0xFFFF0000u);
}

// The file name is no guide: a GIF's bytes under a .bmp or .jpg name are still a GIF, and all
// of them are decoded by giflib, not by the reader that crashed on this file.
TEST_F(ImageTest, ADamagedGifIsRefusedUnderAnyName) {
  for (const char* name : {"bad.gif", "bad.bmp", "bad.jpg", "bad.png", "bad"}) {
    writeDamagedGif(dir_ / name);
    EXPECT_TRUE(kit::loadImage(dir_ / name).empty()) << name;
    EXPECT_NE(kit::lastImageError().find(name), std::string::npos) << kit::lastImageError();
  }
  const std::string bytes = damagedGifBytes();
  for (const char* hint : {"GIF", "BMP", static_cast<const char*>(nullptr)})
    EXPECT_TRUE(kit::loadImageFromMemory(bytes.data(), bytes.size(), {}, hint).empty()) << (hint ? hint : "none");
}

TEST_F(ImageTest, FromMemory) {
  kit::Image picture = sample();
  std::vector<uint8_t> rgb = rgbBytes(picture);
  ASSERT_TRUE(stbi_write_tga((dir_ / "m.tga").c_str(), 3, 2, 3, rgb.data()));
  std::ifstream in(dir_ / "m.tga", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // A TGA has no signature at its start to recognise it by, so the format is named by the caller.
  EXPECT_EQ(kit::loadImageFromMemory(bytes.data(), bytes.size(), {}, "TGA").pixels, picture.pixels);
  // A negative side gives an empty image and not a huge allocation.
  EXPECT_EQ(kit::Image(-1, 5).width, 0);
}

} // namespace

namespace {
// The first bytes of a PNG whose header claims a size; no pixel data follows.
std::string pngHeaderClaiming(uint32_t w, uint32_t h) {
  // The length is given because the literal holds zero bytes and would otherwise end at the first.
  // The 16 bytes are the signature, the chunk length of 13 and the chunk's name.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // PNG numbers are big-endian, so the highest byte goes first: 65535 becomes 00 00 FF FF.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xFF));
  // Eight bits a channel, colour type 6 (RGBA), and zeros for compression, filter and interlace.
  // With the two sizes this makes up the 13 bytes.
  bytes += std::string("\x08\x06\0\0\0", 5);
  return bytes;
}
} // namespace

// Covers files of four formats, each measured from what the file states. A JPEG's size is exact
// even though its pixels are not, and a file that is not there gives no size.
TEST_F(ImageTest, StatedSizesAreReadWithoutDecoding) {
  kit::Image image = sample();
  const fs::path png = dir_ / "s.png", bmp = dir_ / "s.bmp", jpg = dir_ / "s.jpg", gif = dir_ / "s.gif";
  std::vector<uint8_t> rgb = rgbBytes(image);
  ASSERT_TRUE(stbi_write_png(png.c_str(), 3, 2, 3, rgb.data(), 9));
  ASSERT_TRUE(stbi_write_bmp(bmp.c_str(), 3, 2, 3, rgb.data()));
  ASSERT_TRUE(stbi_write_jpg(jpg.c_str(), 3, 2, 3, rgb.data(), 90));
  writeGif(gif, image);
  for (const fs::path& file : {png, bmp, jpg, gif}) {
    std::optional<kit::ImageSize> size = kit::statedImageSize(file);
    ASSERT_TRUE(size) << file;
    EXPECT_EQ(size->width, 3) << file;
    EXPECT_EQ(size->height, 2) << file;
  }
  EXPECT_FALSE(kit::statedImageSize(dir_ / "missing.png"));
}

// Decoders pass over stray bytes between a GIF's blocks, so the frame after them is still one
// they allocate for.
TEST_F(ImageTest, AGifFrameAfterStrayBytesCounts) {
  const fs::path gif = dir_ / "stray.gif";
  // GIF numbers are little-endian: 5a 59 is 0x595A, or 22874, and 63 64 is 0x6463, or 25699. The
  // explicit 28 keeps the zero bytes inside the string. The screen is far smaller than the frame,
  // so reading the screen's size alone would miss what a decoder has to hold.
  std::ofstream(gif, std::ios::binary) << std::string("GIF87a\0\0\x26\0\0\0\0"   // a 0 x 38 screen
                                                      "\0\x07"                      // stray bytes
                                                      ",\0\0\0\0\x5a\x59\x63\x64\0" // a 22874 x 25699 frame
                                                      "\x02\0;",
                                                      28);
  std::optional<kit::ImageSize> size = kit::statedImageSize(gif);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 22874);
  EXPECT_EQ(size->height, 25699);
}

// GIMP's working files are no format a program ships, and the decoder trusts the sizes inside
// them: this damaged one of 98 bytes made it fill gigabytes (or write through a null pointer
// where the memory was not to be had). They are refused unread.
TEST_F(ImageTest, GimpFilesAreRefused) {
  static const char xcf[] =
      "\x67\x69\x6d\x70\x20\x78\x63\x66\x20\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x03\xff\x00\x00"
      "\x00\x00\x00\x00\x00\x01\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a"
      "\x5a\x5a\x5a\x7a\x00\x00\x60\xa0\x00\x00\x18\x8c\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a\x5a"
      "\x32\x5a\x5a\x5a\x5a\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
      "\xff\x7e";
  // The array ends with the literal's terminator, which is not part of the file, hence the minus
  // one.
  EXPECT_TRUE(kit::loadImageFromMemory(xcf, sizeof xcf - 1).empty());
  EXPECT_NE(kit::lastImageError().find("GIMP"), std::string::npos) << kit::lastImageError();
  const fs::path file = dir_ / "damaged.xcf";
  std::ofstream(file, std::ios::binary).write(xcf, sizeof xcf - 1);
  EXPECT_TRUE(kit::loadImage(file).empty());
}

// A header that states no size the loader can read (a PCX, which SDL_image decodes but whose
// header is not measured, here claiming 16000 x 16000) is not decoded at all.
TEST_F(ImageTest, APictureWhoseHeaderStatesNoSizeIsNotDecoded) {
  std::string pcx(128, '\0');
  pcx[0] = 0x0A, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[65] = 1;
  for (int at : {8, 10, 66}) pcx[at] = char(15999 & 0xFF), pcx[at + 1] = char(15999 >> 8);
  const fs::path file = dir_ / "huge.pcx";
  std::ofstream(file, std::ios::binary) << pcx;
  EXPECT_FALSE(kit::statedImageSize(file));
  EXPECT_TRUE(kit::loadImage(file).empty());
  EXPECT_NE(kit::lastImageError().find("size cannot be told"), std::string::npos) << kit::lastImageError();
  EXPECT_TRUE(kit::loadImageFromMemory(pcx.data(), pcx.size()).empty());
}

// A file named .tga is decoded as TGA whatever it holds, so its TGA header is what must fit:
// these bytes also read as a cursor file of a small picture, while as TGA they claim 29500 x
// 26486 pixels.
TEST_F(ImageTest, ATgaIsMeasuredByItsTgaHeaderWhateverElseItLooksLike) {
  static const char bytes[] = "\0\0\x02\0\x01\0\0\0\0\0\0\0\x3c\x73\x76\x67\x10\0\0\0\0\0\xd5\xf2\0\0\0\x04\0\x07\0\0"
                              "\0\x21\0\0\0\xff\x01\x89PNGM";
  const fs::path file = dir_ / "cursor.tga";
  std::ofstream(file, std::ios::binary).write(bytes, sizeof bytes - 1);
  EXPECT_TRUE(kit::loadImage(file).empty());
  EXPECT_NE(kit::lastImageError().find("larger"), std::string::npos) << kit::lastImageError();
  EXPECT_TRUE(kit::loadImageFromMemory(bytes, sizeof bytes - 1, {}, "tga").empty());
  EXPECT_NE(kit::lastImageError().find("larger"), std::string::npos) << kit::lastImageError();
}

// One budget for every loader: a picture of exactly the budget loads, one row more is refused
// from its header alone.
TEST_F(ImageTest, TheDecodingBudgetHoldsAPictureOfItsSizeAndNoMore) {
  constexpr int kWidth = 2048, kHeight = 1536;
  static_assert(int64_t(kWidth) * kHeight == kit::kMaxPicturePixels);
  std::vector<uint8_t> grey(size_t(kWidth) * (kHeight + 1), 0x80);
  const fs::path fits = dir_ / "fits.png", over = dir_ / "over.png";
  ASSERT_TRUE(stbi_write_png(fits.c_str(), kWidth, kHeight, 1, grey.data(), kWidth));
  ASSERT_TRUE(stbi_write_png(over.c_str(), kWidth, kHeight + 1, 1, grey.data(), kWidth));
  const kit::Image loaded = kit::loadImage(fits);
  EXPECT_EQ(loaded.width, kWidth);
  EXPECT_EQ(loaded.height, kHeight);
  EXPECT_TRUE(kit::loadImage(over).empty());
  EXPECT_NE(kit::lastImageError().find("larger"), std::string::npos) << kit::lastImageError();
}

// The header is all there is, so a decoder would fail on it too; the word "larger" in the error
// shows that the size check refused it first. At four bytes a pixel the picture would need about
// 17 GB.
TEST_F(ImageTest, APictureClaimingMoreThanCanBeHeldIsRefusedBeforeDecoding) {
  const std::string huge = pngHeaderClaiming(65535, 65535);
  const fs::path file = dir_ / "huge.png";
  std::ofstream(file, std::ios::binary) << huge;
  EXPECT_TRUE(kit::loadImage(file).empty());
  EXPECT_NE(kit::lastImageError().find("larger"), std::string::npos) << kit::lastImageError();
  EXPECT_TRUE(kit::loadImageFromMemory(huge.data(), huge.size()).empty());
  EXPECT_NE(kit::lastImageError().find("larger"), std::string::npos) << kit::lastImageError();
  // The limits are the longest side and the number of pixels. An unknown size passes, 11 x 1 is
  // too long for a side of 10, and 10 x 10 makes 100 pixels where 99 are allowed.
  EXPECT_TRUE(kit::withinImageLimits(std::nullopt, 10, 10));
  EXPECT_FALSE(kit::withinImageLimits(kit::ImageSize{11, 1}, 10, 100));
  EXPECT_FALSE(kit::withinImageLimits(kit::ImageSize{10, 10}, 10, 99));
}
