/*
 * Checks the picture writers by reading their files back with SDL, a decoder independent of the
 * libraries that wrote them. A parameterised suite sends one test picture through each format and
 * compares size, colours and file mode, with a tolerance and an alpha flag per format. Separate
 * tests cover what is special to BMP headers, to GIF palettes, transparency and animation, and to
 * refused input. Files go into the scratch folder of the ScratchDir fixture.
 */
#include "assets/image_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "assets/draw.h"
#include "scratch_dir.h"

using namespace assets;

namespace {

// Decodes with SDL_image into RGBA; empty when the file cannot be read.
Image decode(const std::filesystem::path& file) {
  // The surfaces are freed by their deleters on each way out, including the early return after a
  // failed load.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), &SDL_FreeSurface);
  if (!loaded) {
    ADD_FAILURE() << "SDL_image: " << IMG_GetError();
    return {};
  }
  // RGBA32 names the byte order in memory, red first on any machine, so the bytes can be read one
  // by one below.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
  Image out(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, since a surface row may be longer than 4 * w bytes.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) out.at(x, y) = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
  }
  return out;
}

// Four flat quadrants (red, green, blue, half-transparent white) - easy on JPEG.
Image quadrants(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With an odd width the right half is the larger: at 37x22 the split is at x = 18 and y =
      // 11, so columns 0 to 17 are left and 18 to 36 are right.
      const bool right = x >= w / 2, bottom = y >= h / 2;
      img.at(x, y) = !bottom ? (right ? Color{0, 200, 0, 255} : Color{220, 30, 30, 255})
                             : (right ? Color{255, 255, 255, 128} : Color{20, 40, 210, 255});
    }
  return img;
}

// Returns the largest difference in a single channel, not a sum, so a tolerance of 12 allows each
// channel to be off by 12.
int maxChannelDifference(Color a, Color b, bool withAlpha) {
  int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  return withAlpha ? std::max(d, std::abs(a.a - b.a)) : d;
}

// One row of the format table: the file name also selects the test's name, and write is a plain
// function pointer, so writers with further parameters need a wrapper.
struct Format {
  const char* file;
  void (*write)(const std::filesystem::path&, const Image&);
  bool keepsAlpha;
  int tolerance;  // per channel, at pixels away from the quadrant edges
};

class ImageFileTest : public ScratchDir, public ::testing::WithParamInterface<Format> {};

}  // namespace

// In the 24-bit BMP a row of 37 pixels takes 111 bytes and is padded to 112; a mistake there would
// skew the rows and show up at the probes.
TEST_P(ImageFileTest, DecodesBackWithSizeAndColours) {
  const Format f = GetParam();
  const Image img = quadrants(37, 22);  // odd width checks row padding
  f.write(path(f.file), img);
  const Image back = decode(path(f.file));
  ASSERT_EQ(back.width(), img.width());
  ASSERT_EQ(back.height(), img.height());
  // One point inside each quadrant, then the first and the last pixel, where a shifted or flipped
  // picture shows.
  const int probes[][2] = {{4, 4}, {30, 4}, {4, 17}, {30, 17}, {0, 0}, {36, 21}};
  for (auto [x, y] : probes) {
    Color expected = img.at(x, y);
    // Formats without alpha decode as opaque. The white quadrant has alpha 128, which the GIF
    // writer still counts as visible, so its colour is expected back there too.
    if (!f.keepsAlpha) expected.a = 255;
    EXPECT_LE(maxChannelDifference(back.at(x, y), expected, f.keepsAlpha), f.tolerance)
        << f.file << " at " << x << "," << y;
  }
}

// Generated data is installed for every user: a file is as readable as the umask lets it be.
TEST_P(ImageFileTest, FileModeFollowsTheUmask) {
  const Format f = GetParam();
  // The umask belongs to the whole process, so it is put back straight after the write. Mode 0666
  // under umask 022 gives the 0644 expected below.
  const mode_t old = ::umask(022);
  f.write(path(f.file), quadrants(8, 8));
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(path(f.file).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << f.file;
}

// Default arguments are not part of a function pointer's type, so these wrappers fix the extra
// arguments and give all writers the signature that Format needs.
static void writeBmp24(const std::filesystem::path& p, const Image& i) { writeBmp(p, i, BmpBits::Rgb24); }
static void writeBmp32(const std::filesystem::path& p, const Image& i) { writeBmp(p, i, BmpBits::Rgba32); }
static void writeJpeg92(const std::filesystem::path& p, const Image& i) { writeJpeg(p, i, 92); }
static void writeGifPlain(const std::filesystem::path& p, const Image& i) { writeGif(p, i); }

// Lossless formats must match exactly, and so must GIF, as four flat colours fit its palette; only
// JPEG gets a tolerance. The last row goes through writeImage and into a folder that the writer
// has to make.
INSTANTIATE_TEST_SUITE_P(Formats, ImageFileTest,
                         ::testing::Values(Format{"a.png", &writePng, true, 0}, Format{"a.tga", &writeTga, true, 0},
                                           Format{"a.bmp", &writeBmp24, false, 0},
                                           Format{"b.bmp", &writeBmp32, true, 0},
                                           Format{"a.jpg", &writeJpeg92, false, 12},
                                           Format{"a.gif", &writeGifPlain, false, 0},
                                           Format{"by/extension.gif", &writeImage, false, 0}),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "by/extension.gif" becomes "by_extension_gif". Names must
                           // also be unique, hence a.bmp and b.bmp.
                           for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

TEST_F(ScratchDir, BmpHeadersAreWindowsBitmaps) {
  const Image img = quadrants(5, 3);
  writeBmp(path("24.bmp"), img, BmpBits::Rgb24);
  writeBmp(path("32.bmp"), img, BmpBits::Rgba32);
  auto header = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Thirty bytes are just enough to cover the two-byte bits-per-pixel field at offset 28; its
    // low byte holds both 24 and 32.
    std::vector<uint8_t> h(30);
    in.read(reinterpret_cast<char*>(h.data()), 30);
    return h;
  };
  const auto h24 = header(path("24.bmp")), h32 = header(path("32.bmp"));
  EXPECT_EQ(h24[0], 'B');
  EXPECT_EQ(h24[1], 'M');
  EXPECT_EQ(h24[28], 24);
  EXPECT_EQ(h32[28], 32);
  // SDL's own BMP reader (not only SDL_image) takes both.
  for (const char* name : {"24.bmp", "32.bmp"}) {
    SDL_Surface* s = SDL_LoadBMP(path(name).c_str());
    ASSERT_NE(s, nullptr) << name << ": " << SDL_GetError();
    EXPECT_EQ(s->w, 5);
    SDL_FreeSurface(s);
  }
}

TEST_F(ScratchDir, GifKeepsTransparentIndexAndGivenPalette) {
  Image img(8, 8, Color{0, 0, 0, 0});
  fillRect(img, 2, 2, 4, 4, Color{255, 255, 0, 255});
  GifOptions options;
  options.transparentIndex = 3;
  // The transparent slot 3 holds magenta, so a decoder that ignored transparency would show it in
  // the background. Yellow matches entry 1 exactly and must come back unchanged.
  options.palette.colors = {{10, 10, 10, 255}, {255, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}};
  writeGif(path("t.gif"), img, options);
  const Image back = decode(path("t.gif"));
  ASSERT_EQ(back.width(), 8);
  EXPECT_EQ(back.at(0, 0).a, 0);
  EXPECT_EQ(back.at(3, 3), (Color{255, 255, 0, 255}));
}

TEST_F(ScratchDir, GifWithManyColoursStaysClose) {
  Image img(64, 64);
  linearGradient(img, {0, 0}, {64, 0}, {{0, Color{0, 0, 0, 255}}, {1, Color{255, 128, 0, 255}}});
  // The gradient has more shades than the 32 colours allowed, so this goes through quantize; each
  // channel may be off by 16 at the probed columns.
  writeGif(path("g.gif"), img, GifOptions{.maxColors = 32});
  const Image back = decode(path("g.gif"));
  ASSERT_EQ(back.width(), 64);
  for (int x = 0; x < 64; x += 7) EXPECT_LE(maxChannelDifference(back.at(x, 10), img.at(x, 10), false), 16) << x;
}

TEST_F(ScratchDir, AnimatedGifHasItsFrames) {
  std::vector<Image> frames;
  for (int i = 0; i < 3; ++i) {
    Image f(6, 6, Color{0, 0, 0, 255});
    // A white bar two pixels wide moves from x = 0 to 2 to 4, so no two frames are alike.
    fillRect(f, static_cast<float>(i * 2), 0, 2, 6, Color{255, 255, 255, 255});
    frames.push_back(f);
  }
  writeGif(path("anim.gif"), frames, GifOptions{.frameDelay = 5});
  IMG_Animation* anim = IMG_LoadAnimation(path("anim.gif").c_str());
  ASSERT_NE(anim, nullptr) << IMG_GetError();
  EXPECT_EQ(anim->count, 3);
  EXPECT_EQ(anim->w, 6);
  IMG_FreeAnimation(anim);
}

TEST_F(ScratchDir, WritersRefuseWhatTheyCannotWrite) {
  const Image img = quadrants(4, 4);
  // The extension is refused before a writer is chosen, so the picture itself plays no part.
  EXPECT_THROW(writeImage(path("x.webp"), img), std::runtime_error);
  EXPECT_THROW(writePng(path("empty.png"), Image()), std::runtime_error);
  // A folder standing where the file should go.
  std::filesystem::create_directories(path("taken.png"));
  // A folder cannot be opened for writing, so stb returns 0 and check turns that into the
  // exception.
  EXPECT_THROW(writePng(path("taken.png"), img), std::runtime_error);
  // Unequal frames are a caller's mistake and not a failed write, so the exception type differs
  // from the ones above.
  EXPECT_THROW(writeGif(path("frames.gif"), std::vector<Image>{Image(2, 2), Image(3, 3)}), std::invalid_argument);
}
