/*
 * Checks the image list format from both sides: what is encoded decodes to the same images, and
 * damaged, cut or overlong input ends in an EDxgError. Most tests start from the bytes of
 * sampleImages and change them, so the offsets in the damage cases depend on that first image's
 * name and sizes. The last two tests go through real files and check that errors name the path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "dxpack/dxg.h"

using namespace dx;

namespace {

std::vector<DxgImage> sampleImages() {
  DxgImage tank;
  tank.name = "tank1_up";
  tank.width = 6;
  tank.height = 3;
  tank.patternWidth = 3;
  tank.patternHeight = 3;
  tank.transparent = true;
  tank.transparentColor = 0x00FF00FF;
  // Each channel gets its own value, so a swapped byte order shows: pixel 1 is 0x0E123456. Alpha
  // varies too, from 0 upwards.
  for (int i = 0; i < 18; ++i) tank.pixels.push_back(0x01000000u * static_cast<uint32_t>(i * 14) + 0x123456u * i);
  // A picture of 0x0 without pixels is valid; only the name is required.
  DxgImage empty;
  empty.name = "nothing";
  return {tank, empty};
}

// A field added to DxgImage has to be added here as well, or the round trip would not notice its
// loss.
bool same(const DxgImage& a, const DxgImage& b) {
  return a.name == b.name && a.width == b.width && a.height == b.height && a.patternWidth == b.patternWidth &&
         a.patternHeight == b.patternHeight && a.transparent == b.transparent &&
         a.transparentColor == b.transparentColor && a.pixels == b.pixels;
}

TEST(Dxg, RoundTripKeepsEveryField) {
  const auto images = sampleImages();
  const auto decoded = decodeDxg(encodeDxg(images));
  // Stops the test on a mismatch, since the loop below indexes decoded by the size of images.
  ASSERT_EQ(decoded.size(), images.size());
  for (size_t i = 0; i < images.size(); ++i) EXPECT_TRUE(same(decoded[i], images[i])) << images[i].name;
}

TEST(Dxg, EveryTruncationIsAClearError) {
  const auto bytes = encodeDxg(sampleImages());
  // Includes the cut at 103 bytes, just after the first image: the count still says 2, so the next
  // name length is missing.
  for (size_t n = 0; n < bytes.size(); ++n) {
    try {
      decodeDxg(std::span(bytes.data(), n));
      ADD_FAILURE() << "a file cut at " << n << " bytes was accepted";
    } catch (const EDxgError& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
    }
  }
}

// One byte to overwrite in the good file, and a piece of text the resulting error must contain.
struct Damage {
  const char* what;
  size_t offset;
  uint8_t value;
  const char* messagePart;
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsRejectedWithAReason) {
  auto bytes = encodeDxg(sampleImages());
  const Damage d = GetParam();
  // Each value trips one check. 0x7F at 7 makes the count 0x7F000002; 9 at 22 exceeds the width of
  // 6; 0x81 at 26 sets a bit besides the lowest; 200 at 20 asks for 6 * 200 * 4 = 4800 pixel bytes
  // where 94 are left.
  bytes[d.offset] = d.value;
  try {
    decodeDxg(bytes);
    FAIL() << d.what << " was accepted";
  } catch (const EDxgError& e) {
    EXPECT_NE(std::string(e.what()).find(d.messagePart), std::string::npos) << e.what();
  }
}

// Offsets: 0 signature, 4 count, 8 name length, 10 name, 18 width, 20 height, 22 frame
// width, 24 frame height, 26 flags, 27 transparent colour.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile,
                         ::testing::Values(Damage{"bad signature", 0, 'X', "signature"},
                                           Damage{"huge image count", 7, 0x7F, "images"},
                                           Damage{"frame wider than the picture", 22, 9, "frame size"},
                                           Damage{"unknown flag", 26, 0x81, "flags"},
                                           Damage{"colour with high byte", 30, 0x01, "colour"},
                                           Damage{"bigger picture than the data", 20, 200, "ends early"}));

TEST(Dxg, RandomDamageEitherLoadsOrIsRejectedNeverWorse) {
  const auto good = encodeDxg(sampleImages());
  // A fixed seed gives the same damage on every run, so a failure can be repeated.
  std::mt19937 rng(2024);
  int rejected = 0;
  for (int round = 0; round < 3000; ++round) {
    auto bytes = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    // The new value may equal the old one or hit a pixel, which still loads; so a single round may
    // go either way.
    for (int f = 0; f < flips; ++f) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    try {
      const auto images = decodeDxg(bytes);
      for (const DxgImage& image : images)
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height);
    } catch (const EDxgError&) {
      ++rejected;
    }
  }
  // Guards against damage that never reaches a check.
  EXPECT_GT(rejected, 0);
}

TEST(Dxg, StrayBytesAfterTheLastImageAreAnError) {
  auto bytes = encodeDxg(sampleImages());
  bytes.push_back(0);
  EXPECT_THROW(decodeDxg(bytes), EDxgError);
}

TEST(Dxg, EncodingRefusesImagesThatCannotBeRead) {
  auto images = sampleImages();
  // Leaves 17 pixels for a picture of 6x3, which needs 18.
  images[0].pixels.pop_back();
  EXPECT_THROW(encodeDxg(images), EDxgError);
  images = sampleImages();
  images[1].name.clear();
  EXPECT_THROW(encodeDxg(images), EDxgError);
}

TEST(Dxg, FileErrorsNameTheFile) {
  // The process id keeps test runs at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("dxg_test_" + std::to_string(getpid()) + ".dxg");
  std::filesystem::remove(path);
  EXPECT_THROW(readDxgFile(path), vcl::EFOpenError);
  {
    // Three bytes, one short of the signature. The unnamed stream closes at the end of the
    // statement, so they are on disk before the read.
    std::ofstream(path, std::ios::binary) << "DXG";
  }
  try {
    readDxgFile(path);
    FAIL();
  } catch (const EDxgError& e) {
    EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos);
  }
  std::filesystem::remove(path);
}

}  // namespace

// A list file past the cap is refused from its size alone, before anything is read (the file
// here is sparse: it takes no disk).
TEST(Dxg, AFilePastTheCapIsRefusedUnreadNamingIt) {
  const std::filesystem::path file = ::testing::TempDir() + "/dxg_cap_" + std::to_string(getpid()) + ".dxg";
  writeDxgFile(file, sampleImages());
  // One byte past the cap. Were the cap not applied, the added zeros would raise EDxgError as
  // stray bytes, which the handler below does not catch.
  std::filesystem::resize_file(file, kMaxDxgFileBytes + 1);
  try {
    (void)readDxgFile(file);
    ADD_FAILURE() << "read";
  } catch (const vcl::EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("more than"), std::string::npos) << e.what();
  }
  std::filesystem::remove(file);
}
