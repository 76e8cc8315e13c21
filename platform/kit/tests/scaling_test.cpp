// Where the picture stands in windows of every shape, and which game pixel a window position
// shows.

#include <kit/scaling.h>

#include <gtest/gtest.h>

namespace {

struct Fit {
  int outW, outH;
  kit::PictureRect expected;
};

TEST(FitPicture, KeepsTheAspectWholeMultiplesWhenTheyFitSmoothOtherwise) {
  const Fit cases[] = {
      {682, 512, {0, 0, 682, 512, true}},         // its own size
      {1364, 1024, {0, 0, 1364, 1024, true}},     // exactly twice
      {1920, 1080, {278, 28, 1364, 1024, true}},  // twice, bars all round
      {800, 600, {59, 44, 682, 512, true}},       // once, bars all round
      {2000, 512, {659, 0, 682, 512, true}},      // wide: bars left and right
      {500, 400, {0, 12, 500, 375, false}},       // smaller: smooth, bars top and bottom
      {341, 1000, {0, 372, 341, 256, false}},     // narrow: bars above and below
  };
  for (const Fit& c : cases) {
    kit::PictureRect r = kit::fitPicture(682, 512, c.outW, c.outH);
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
    EXPECT_EQ(r.wholeMultiple, c.expected.wholeMultiple);
  }
  EXPECT_EQ(kit::fitPicture(682, 512, 0, 100).width, 0);
  EXPECT_EQ(kit::fitPicture(0, 512, 100, 100).width, 0);
}

TEST(ToLogical, CentreReachesTheCentreAndBarsReachNothing) {
  struct Case {
    int outW, outH, x, y;
    int lx, ly;
    bool inside;
  };
  const Case cases[] = {
      {682, 512, 341, 256, 341, 256, true},
      {1364, 1024, 682, 512, 341, 256, true},
      {1920, 1080, 960, 540, 341, 256, true},
      {1920, 1080, 278, 28, 0, 0, true},          // the picture's first pixel
      {1920, 1080, 278 + 1363, 28 + 1023, 681, 511, true},
      {1920, 1080, 277, 540, 0, 256, false},      // just left of it: the bar
      {1920, 1080, 278 + 1364, 540, 681, 256, false},
      {1920, 1080, 960, 10, 341, 0, false},
      {500, 400, 250, 200, 341, 257, true},  // smooth: a window row covers 1.4 game rows
      {500, 400, 250, 5, 341, 0, false},
  };
  for (const Case& c : cases) {
    kit::PictureRect rect = kit::fitPicture(682, 512, c.outW, c.outH);
    kit::LogicalPoint p = kit::toLogical(rect, 682, 512, c.x, c.y);
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH) + " at " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    EXPECT_EQ(p.inside, c.inside);
    EXPECT_EQ(p.x, c.lx);
    EXPECT_EQ(p.y, c.ly);
  }
}

TEST(ToLogical, EveryWindowPixelOfAWholeMultipleMapsBackToItsGamePixel) {
  kit::PictureRect rect = kit::fitPicture(40, 30, 130, 100); // three times, bars of 5
  ASSERT_EQ(rect.width, 120);
  for (int lx = 0; lx < 40; ++lx)
    for (int k = 0; k < 3; ++k) {
      kit::LogicalPoint p = kit::toLogical(rect, 40, 30, rect.x + 3 * lx + k, rect.y + 3 * 7 + k);
      ASSERT_TRUE(p.inside);
      ASSERT_EQ(p.x, lx);
      ASSERT_EQ(p.y, 7);
    }
}

} // namespace
