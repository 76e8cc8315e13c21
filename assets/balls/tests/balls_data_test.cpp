// The data of Orvanel as the game reads it.
#include <gtest/gtest.h>
#include <xmp.h>

#include <kit/image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "landscape.h"
#include "particle_record.h"

namespace {

namespace fs = std::filesystem;
using namespace balls_assets;

// Without VSK_DATA_ROOT the path is relative, so the tests then depend on the directory they are
// started from.
fs::path Data() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return fs::path(root ? root : "data") / "balls";
}

// Binary mode matters because the callers check exact sizes and index raw bytes. A file that
// cannot be opened gives an empty string, which the callers' size assertions catch before they
// index into it.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The slope map is decoded once for the suite and shared by its tests, which read it through a
// const reference.
class SlopeMap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { map_ = new kit::Image(kit::loadImage(Data() / "test_Normal.jpg")); }
  static void TearDownTestSuite() { delete map_; }
  static kit::Image* map_;
  // Bound when a test's fixture object is built, which gtest does after SetUpTestSuite, so map_
  // already points at the picture.
  const kit::Image& map = *map_;
};
kit::Image* SlopeMap::map_ = nullptr;

// Recomputes the slopes and holes from the height field and compares them with the decoded JPEG,
// so a generator that drifts from landscape.h fails here.
TEST_F(SlopeMap, FlatGroundDecodesToExactly127AndHolesAreExactlyWhereBlueIsBelow10) {
  ASSERT_EQ(map.width, 1024);
  ASSERT_EQ(map.height, 768);
  const assets::HeightField h = Heights();
  long flat = 0, holes = 0;
  for (int by = 0; by < 768; by += 8)
    for (int bx = 0; bx < 1024; bx += 8) {
      // A block whose slope rounds to nothing is flat ground.
      uint8_t red = 0, green = 0;
      BlockSlope(h, bx, by, red, green);
      bool blockFlat = red == 127 && green == 127;
      // One hole pixel takes the whole block out of the flat check: a JPEG codes the block as a
      // unit, so a blue edge inside it can disturb red and green as well.
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) blockFlat = blockFlat && !InHole(x, y);
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) {
          const uint32_t p = map.at(x, y);
          if (blockFlat) {
            ++flat;
            ASSERT_EQ(kit::redOf(p), 127) << x << "," << y;
            ASSERT_EQ(kit::greenOf(p), 127) << x << "," << y;
          }
          // Compares two truths, so it fails both for a hole that decodes too bright and for
          // ground that decodes as a hole.
          ASSERT_EQ(kit::blueOf(p) < 10, InHole(x, y)) << x << "," << y;
          // Ground is painted around kFlatBlue, 200. Demanding more than 150 leaves a wide gap
          // above the hole limit of 10, so JPEG error cannot blur the two.
          if (InHole(x, y)) ++holes;
          else ASSERT_GT(kit::blueOf(p), 150) << "ground's blue is far from a hole's";
        }
    }
  // An eighth of the map, 98304 pixels. Without this count the exact checks above could pass by
  // never running.
  EXPECT_GT(flat, 1024L * 768 / 8) << "there is meadow to rest on";
  EXPECT_GT(holes, 2000);
}

TEST_F(SlopeMap, SlopesAreGentleEnoughToSteerAgainst) {
  int steepest = 0;
  // Hole pixels are skipped so that the figure describes ground alone. A red of 120 counts as a
  // slope of 7, whichever way it leans.
  for (uint32_t p : map.pixels)
    if (kit::blueOf(p) >= 10)
      steepest = std::max({steepest, std::abs(kit::redOf(p) - 127), std::abs(kit::greenOf(p) - 127)});
  EXPECT_GE(steepest, 3);
  EXPECT_LE(steepest, 9);
}

TEST_F(SlopeMap, NoHoleNearTheStartAndTheScoringCornerCanBeReached) {
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const bool hole = kit::blueOf(map.at(x, y)) < 10;
      if (std::hypot(x, y) < 300) {
        ASSERT_FALSE(hole) << x << "," << y;
      }
      // Wider than the scoring corner itself (x < 130, y > 666), by 30 pixels to the right and 26
      // upwards, so balls have clear ground on the way in.
      if (x < 160 && y > 640) {
        ASSERT_FALSE(hole) << "in the corner " << x << "," << y;
      }
    }
  // A path for the biggest ball (radius 13) from the start into the corner.
  constexpr int kStep = 4, kRadius = 13;
  const int w = 1024 / kStep, hgt = 768 / kStep;
  // Tests a square around the ball's centre, which is stricter than the round ball at its corners.
  // Points off the map are ignored, so a ball may overhang the border, as it does at the start
  // cell.
  auto clear = [&](int cx, int cy) {
    for (int dy = -kRadius; dy <= kRadius; dy += 2)
      for (int dx = -kRadius; dx <= kRadius; dx += 2) {
        const int x = cx * kStep + dx, y = cy * kStep + dy;
        if (x >= 0 && y >= 0 && x < 1024 && y < 768 && kit::blueOf(map.at(x, y)) < 10) return false;
      }
    return true;
  };
  // A breadth-first search over a 256 x 192 grid of cells 4 pixels apart. Cells are marked when
  // queued, not when taken out, so none is queued twice.
  std::vector<char> seen(size_t(w) * hgt, 0);
  std::queue<std::pair<int, int>> todo;
  todo.push({0, 0});
  seen[0] = 1;
  bool reached = false;
  while (!todo.empty() && !reached) {
    auto [x, y] = todo.front();
    todo.pop();
    // Back in pixels: cell (32, 167) is (128, 668) and counts as arrived, while column 33 is at
    // 132 and does not.
    reached = x * kStep < 130 && y * kStep > 666;
    const int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& m : moves) {
      const int nx = x + m[0], ny = y + m[1];
      // The bounds tests must stay first, since they keep the index into seen and the call to
      // clear on the grid.
      if (nx < 0 || ny < 0 || nx >= w || ny >= hgt || seen[size_t(ny) * w + nx] || !clear(nx, ny)) continue;
      seen[size_t(ny) * w + nx] = 1;
      todo.push({nx, ny});
    }
  }
  EXPECT_TRUE(reached);
}

TEST(Ground, IsGrassWithPaintedArrowsInTheScoringCorner) {
  const kit::Image ground = kit::loadImage(Data() / "test.jpg");
  ASSERT_EQ(ground.width, 1024);
  ASSERT_EQ(ground.height, 768);
  long green = 0, paint = 0, paintOutside = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint32_t p = ground.at(x, y);
      const int r = kit::redOf(p), g = kit::greenOf(p), b = kit::blueOf(p);
      if (g > r && g > b + 30) ++green;
      // The conditional picks which counter to raise. Its area is slightly larger than the scoring
      // corner, so paint on the border still counts as the arrows'.
      if (r > 200 && g > 200 && b > 160) (x < 132 && y > 662 ? paint : paintOutside) += 1;
    }
  EXPECT_GT(green, 1024L * 768 * 8 / 10);
  EXPECT_GT(paint, 1000) << "the arrows";
  EXPECT_LT(paintOutside, 3000) << "only flowers elsewhere";
  // The holes show dark where the slope map has them.
  const uint32_t hole = ground.at(640, 470);
  EXPECT_LT(kit::redOf(hole) + kit::greenOf(hole) + kit::blueOf(hole), 60);
}

TEST(Sprites, TheBallIsAShadedDiscOnTransparency) {
  const kit::Image ball = kit::loadImage(Data() / "ball.tga");
  ASSERT_EQ(ball.width, 64);
  ASSERT_EQ(ball.height, 64);
  EXPECT_EQ(kit::alphaOf(ball.at(0, 0)), 0);
  // The pixel's centre lies about 1.016 radii out, just inside the 1.02 where the generator's edge
  // fade ends, so its alpha is about 2 and not 0.
  EXPECT_LT(kit::alphaOf(ball.at(63, 32)), 8) << "only the rim's antialiasing";
  EXPECT_EQ(kit::alphaOf(ball.at(32, 32)), 255);
  EXPECT_EQ(kit::alphaOf(ball.at(32, 4)), 255);
  // Lit at the picture's bottom left (the top left once drawn a quarter turn clockwise).
  auto light = [&](int x, int y) { return kit::redOf(ball.at(x, y)) + kit::greenOf(ball.at(x, y)); };
  // The two points mirror each other across the diagonal, so they are equally far from the centre
  // and differ by the lighting alone.
  EXPECT_GT(light(20, 44), light(44, 20) + 100);
}

TEST(Sprites, ParticlesAreFourSoftPatternsOnExactBlack) {
  const kit::Image p = kit::loadImage(Data() / "Particles.jpg");
  ASSERT_EQ(p.width, 128);
  ASSERT_EQ(p.height, 32);
  for (int k = 0; k < 4; ++k) {
    int brightest = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // The mask drops the alpha byte, so black compares equal to 0.
        const uint32_t c = p.at(k * 32 + x, y) & 0xFFFFFF;
        const bool ink = x >= 8 && x < 24 && y >= 8 && y < 24;
        if (!ink) {
          ASSERT_EQ(c, 0u) << "pattern " << k << " at " << x << "," << y;
        }
        brightest = std::max(brightest, int(kit::greenOf(c)));
      }
    EXPECT_GT(brightest, 120) << "pattern " << k;
  }
}

// Copies record number index out of the file's bytes. There is no bounds check here, so callers
// assert the file size first.
balls::ParticleRecord Record(const std::string& bytes, int index) {
  std::array<uint8_t, balls::kRecordSize> b{};
  std::copy_n(bytes.begin() + index * balls::kRecordSize, balls::kRecordSize, b.begin());
  return balls::ReadRecord(b);
}

TEST(Effects, FireRisesFromYellowToTransparentRedAndTheHoleImplodes) {
  const std::string fire = Bytes(Data() / "eXpendable.pee"), hole = Bytes(Data() / "Hole.pee");
  ASSERT_EQ(fire.size(), 528u);
  ASSERT_EQ(hole.size(), 528u);
  const balls::ParticleRecord fe = Record(fire, 0), fp = Record(fire, 1);
  EXPECT_EQ(fe.Kind, 1);
  EXPECT_GT(fe.Rate, 0);
  // Screen y grows downwards, so the speed must still be negative after 50 steps of the largest
  // acceleration.
  EXPECT_LT(fp.VelY + fp.AccelYMax * 50, 0) << "rises";
  EXPECT_EQ(fp.ColourEnd >> 24, 0u) << "fades out";
  EXPECT_GT((fp.ColourStart >> 8) & 255, 150u) << "yellow: green high";
  EXPECT_LT((fp.ColourEnd >> 8) & 255, 90u) << "red: green low";
  EXPECT_GT(fp.FadeTime, 0);
  const balls::ParticleRecord he = Record(hole, 0), hp = Record(hole, 1);
  EXPECT_NE(he.Implode, 0);
  EXPECT_LT(he.Life, 1.0) << "a short burst";
  EXPECT_GT(hp.Life, 0);
  EXPECT_GE(fp.Pattern, 0);
  EXPECT_LT(hp.Pattern, 4);
}

TEST(Font, SixteenBySixteenCellsWithRealAlphaAndTheLongestLineFits) {
  const std::string rls = Bytes(Data() / "font/font.rls");
  // Two bytes for the grid, then one width for each of the 256 character codes.
  ASSERT_EQ(rls.size(), 258u);
  EXPECT_EQ(rls[0], 16);
  EXPECT_EQ(rls[1], 16);
  auto width = [&](const std::string& text) {
    int w = 0;
    // Both the code and the width go through unsigned char; where char is signed, values from 128
    // up would otherwise turn negative.
    for (unsigned char c : text) w += static_cast<unsigned char>(rls[2 + c]);
    return w;
  };
  const int longest = width("Use mouse button and arrow keys. Good luck!");
  EXPECT_LE(longest, 680);
  EXPECT_GE(longest, 250) << "big enough to read";
  const kit::Image sheet = kit::loadImage(Data() / "font/font.bmp");
  ASSERT_EQ(sheet.width, 256);
  ASSERT_EQ(sheet.height, 256);
  int partial = 0, opaque = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {  // the cell of 'A' (65: column 1, row 4)
      const int a = kit::alphaOf(sheet.at(16 + x, 64 + y));
      partial += a > 0 && a < 255;
      opaque += a == 255;
    }
  EXPECT_GT(opaque, 5);
  EXPECT_GT(partial, 5) << "antialiased edges";
  EXPECT_EQ(kit::alphaOf(sheet.at(0, 0)), 0) << "code 0 has no glyph";
}

TEST(TitleMusic, LoopsAndPlaysWithoutClipping) {
  const std::string xm = Bytes(BALLS_TITLE_XM);
  ASSERT_GT(xm.size(), 1000u);
  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(ctx, xm.data(), static_cast<long>(xm.size())), 0);
  xmp_module_info info;
  xmp_get_module_info(ctx, &info);
  EXPECT_EQ(info.mod->chn, 8);
  EXPECT_GT(info.mod->len, 4);
  EXPECT_GT(info.mod->rst, 0) << "loops back past the intro";
  ASSERT_EQ(xmp_start_player(ctx, 44100, XMP_FORMAT_MONO), 0);
  double sum = 0;
  long samples = 0;
  int peak = 0, totalMs = 0;
  xmp_frame_info fi;
  // Stops after 40 seconds of mono sound even if the tune has not looped. totalMs is the player's
  // estimate for the whole module, so the cap does not shorten it.
  while (samples < 44100L * 40 && xmp_play_frame(ctx) == 0) {
    xmp_get_frame_info(ctx, &fi);
    totalMs = fi.total_time;
    // Leaves before the repeated frame is added, so the loudness and peak cover one pass at most.
    if (fi.loop_count > 0) break;
    const auto* pcm = static_cast<const int16_t*>(fi.buffer);
    // buffer_size is in bytes and a mono sample takes two.
    for (int i = 0; i < fi.buffer_size / 2; ++i) {
      sum += double(pcm[i]) * pcm[i];
      peak = std::max(peak, std::abs(int(pcm[i])));
    }
    samples += fi.buffer_size / 2;
  }
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  EXPECT_GT(totalMs, 30000) << "long enough not to tire on loop";
  // The root mean square as a share of full scale, which catches a tune that plays but is nearly
  // silent.
  EXPECT_GT(std::sqrt(sum / samples) / 32768, 0.03);
  EXPECT_LT(peak, 32000) << "no clipping";
}

}  // namespace
