// Tarkelm's data: every texture at the size and with the frames the game cuts from it, alpha
// where the map shows through, the buttons' four looks, and a music loop that does not clip.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <kit/image.h>
#include <kit/paths.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads the game's pictures and music from a data folder and checks measurable facts about them.
// dataDir picks the root, VSK_DATA_ROOT or else "data" under the working folder, and load turns a
// backslashed name into decoded pixels for the picture tests, which then compare sizes, alpha and
// pixel differences. A failed load is reported there but does not stop the test. The music test
// goes its own way through SDL_mixer, since it needs an open audio device before it can decode.
fs::path dataDir() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return fs::path(root ? root : "data") / "game";
}

kit::Image load(const std::string& name) {
  // The names hold backslashes and vary in case (Textures\Gui, textures\GUI), so finding the file
  // on disk is left to findFile.
  const fs::path file = kit::findFile(dataDir() / name);
  kit::Image image = kit::loadImage(file);
  // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function returning
  // void; the caller goes on with the empty image.
  EXPECT_FALSE(image.empty()) << name << ": " << kit::lastImageError();
  return image;
}

// Counts a pixel as clear below alpha 16 of 255, so faint leftovers still pass as see-through.
double transparentShare(const kit::Image& image) {
  size_t clear = 0;
  for (uint32_t p : image.pixels) clear += kit::alphaOf(p) < 16;
  return double(clear) / double(image.pixels.size());
}

TEST(GameData, TexturesHaveTheSizesOfTheAnimationTable) {
  struct Case {
    const char* file;
    int w, h;
  };
  // The walkers' 64x32 is two 32x32 frames side by side, the layout WalkersHaveTwoDifferentFrames
  // reads.
  const Case cases[] = {
      {"Data\\Textures\\Gui\\panel.jpg", 256, 256}, {"Data\\Textures\\Gui\\IC_FOOD.BMP", 64, 64},
      {"Data\\Textures\\Gui\\IC_WOOD.BMP", 64, 64}, {"Data\\Textures\\Gui\\IC_Pop.BMP", 16, 16},
      {"Data\\Textures\\Gui\\IC_wrk.BMP", 16, 16},  {"Data\\Textures\\Gui\\IC_sld.BMP", 16, 16},
      {"Data\\Textures\\map\\back1.jpg", 256, 256}, {"Data\\Textures\\obj\\food.tga", 256, 256},
      {"Data\\Textures\\obj\\wood.tga", 256, 256},  {"Data\\Textures\\obj\\BASE.tga", 256, 256},
      {"Data\\Textures\\pop\\wrk.tga", 64, 32},     {"Data\\Textures\\pop\\sld.tga", 64, 32},
      {"Data\\Textures\\obj\\BASE_ai.tga", 256, 256}, {"Data\\Textures\\pop\\wrk_ai.tga", 64, 32},
      {"Data\\Textures\\pop\\sld_ai.tga", 64, 32},
      {"Data\\Textures\\Logo\\L1.gif", 1024, 768},  {"Data\\Textures\\Logo\\tutorial.jpg", 1024, 768},
      {"Data\\Textures\\Logo\\brif.jpg", 1024, 768},
  };
  for (const Case& c : cases) {
    const kit::Image image = load(c.file);
    EXPECT_EQ(image.width, c.w) << c.file;
    EXPECT_EQ(image.height, c.h) << c.file;
  }
}

TEST(GameData, MapObjectsAndWalkersShowTheMapAroundThem) {
  for (const char* file : {"Data\\Textures\\obj\\food.tga", "Data\\Textures\\obj\\wood.tga",
                           "Data\\Textures\\obj\\BASE.tga", "Data\\Textures\\pop\\wrk.tga",
                           "Data\\Textures\\pop\\sld.tga", "Data\\Textures\\obj\\BASE_ai.tga",
                           "Data\\Textures\\pop\\wrk_ai.tga", "Data\\Textures\\pop\\sld_ai.tga"}) {
    const kit::Image image = load(file);
    const double share = transparentShare(image);
    // The two bounds reject a picture that lost its alpha and one that is nearly blank. For a
    // 64x32 sheet of 2048 pixels, 308 to 1740 may be clear.
    EXPECT_GT(share, 0.15) << file;
    EXPECT_LT(share, 0.85) << file;
    EXPECT_LT(kit::alphaOf(image.at(0, 0)), 16) << file;
  }
}

// The computer's base and units have the player's shapes in blue instead of brown and red.
TEST(GameData, TheComputersPicturesAreTheSameShapesInItsOwnColour) {
  // Sums blue minus red over nearly opaque pixels, so soft edges do not count. A pixel with red
  // 200 and blue 40 adds -160, the reverse adds 160; the casts keep the difference signed.
  const auto blueness = [](const kit::Image& image) {
    long sum = 0;
    for (uint32_t p : image.pixels)
      if (kit::alphaOf(p) > 200) sum += int(kit::blueOf(p)) - int(kit::redOf(p));
    return sum;
  };
  for (const char* name : {"obj\\BASE", "pop\\wrk", "pop\\sld"}) {
    const std::string dir = "Data\\Textures\\";
    const kit::Image player = load(dir + name + ".tga"), computer = load(dir + name + "_ai.tga");
    // Must be fatal: the loop below indexes both images by the player's size.
    ASSERT_EQ(player.pixels.size(), computer.pixels.size()) << name;
    size_t sameShape = 0, recoloured = 0;
    for (size_t i = 0; i < player.pixels.size(); ++i) {
      // Shape means which side of half alpha a pixel lies on, so small differences in edge
      // softness are allowed.
      sameShape += (kit::alphaOf(player.pixels[i]) > 128) == (kit::alphaOf(computer.pixels[i]) > 128);
      recoloured += player.pixels[i] != computer.pixels[i];
    }
    EXPECT_EQ(sameShape, player.pixels.size()) << name;
    EXPECT_GT(recoloured, 60u) << name;
    EXPECT_GT(blueness(computer) - blueness(player), 60 * 100) << name;
  }
}

TEST(GameData, WalkersHaveTwoDifferentFrames) {
  for (const char* file : {"Data\\Textures\\pop\\wrk.tga", "Data\\Textures\\pop\\sld.tga",
                           "Data\\Textures\\pop\\wrk_ai.tga", "Data\\Textures\\pop\\sld_ai.tga"}) {
    // Frame two starts at x = 32, so each pixel of the left half is compared with the one 32 to
    // its right.
    const kit::Image image = load(file);
    int differing = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) differing += image.at(x, y) != image.at(x + 32, y);
    EXPECT_GT(differing, 20) << file;
  }
}

TEST(GameData, ButtonsHoldFourLooksOfTheirSize) {
  const char* wide[] = {"btn_kaz.tga", "btn_hole.tga", "btn_tmp.tga", "btn_frg.tga"};
  const char* small[] = {"bt_wrk.bmp",     "bt_eq.bmp",           "bt_fd_more.bmp",      "bt_wd_more.bmp",
                         "bt_sld.bmp",     "bt_sld_atw.bmp",      "bt_sld_ats.bmp",      "bt_sld_atb.bmp",
                         "bt_sld_atw_back.bmp", "bt_sld_ats_Back.bmp", "bt_sld_atb_Back.bmp"};
  const auto check = [](const std::string& file, int w, int h) {
    const kit::Image image = load("Data\\textures\\GUI\\" + file);
    ASSERT_EQ(image.width, w) << file;
    // The looks are stacked downwards, so a 130x42 button is a 130x168 picture. A failed ASSERT
    // leaves only this lambda, and the next button is still checked.
    ASSERT_EQ(image.height, 4 * h) << file;
    // Normal, hovered and pressed differ from each other.
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b) {
        int differing = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) differing += image.at(x, a * h + y) != image.at(x, b * h + y);
        // At least a twentieth of the look must change: over 273 pixels for 130x42, over 125 for
        // 50x50.
        EXPECT_GT(differing, w * h / 20) << file << " looks " << a << " and " << b;
      }
  };
  for (const char* f : wide) check(f, 130, 42);
  for (const char* f : small) check(f, 50, 50);
}

TEST(GameData, MusicIsALongLoopThatDoesNotClip) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  // Comes before loading because SDL_mixer converts a chunk to the open device's format; the sums
  // below count on 16-bit stereo at 44100 Hz.
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  Mix_Chunk* chunk = Mix_LoadWAV((dataDir() / "Data" / "Music" / "QX_Theme_1.ogg").c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
  // alen is in bytes, so n counts samples of both channels together; halving it again gives stereo
  // frames. Forty seconds are 3528000 samples.
  const size_t n = chunk->alen / 2;
  const double seconds = n / 2.0 / 44100.0;
  EXPECT_GT(seconds, 40.0);
  int peak = 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    // Widened to int first, as the magnitude of -32768 does not fit in 16 bits.
    peak = std::max(peak, std::abs(int(pcm[i])));
    sum += double(pcm[i]) * pcm[i];
  }
  EXPECT_LT(peak, 32700);
  // Root mean square as a share of full scale; 0.05 is about 1638, which rules out a nearly silent
  // track.
  EXPECT_GT(std::sqrt(sum / n) / 32768.0, 0.05);
  // The end runs into the start: no jump at the seam.
  const int seam = std::abs(int(pcm[n - 2]) - int(pcm[0])) + std::abs(int(pcm[n - 1]) - int(pcm[1]));
  // Samples alternate left and right, so the last pair is compared with the first, channel by
  // channel. Jumps of 2000 and 3000 add up to 5000 and pass.
  EXPECT_LT(seam, 6000);
  // pcm points into this chunk, so it is freed after the last read and before the mixer closes.
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
