// The four drawing effects against their formulas, and the texture pixel formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "powerd3d/effects.h"
#include "powerd3d/pixel_format.h"

namespace pd3d {
namespace {

// Masking after the shift drops the higher channels, so shift 24 yields alpha as 0..255 without
// sign trouble.
int Ch(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// The formulas in plain arithmetic, channel by channel (shift 16 red, 8 green, 0 blue).
int Expected(int effect, uint32_t screen, uint32_t source, uint32_t colour, int shift) {
  // Colours stay on the 0..255 scale while alphas and tint become 0..1 factors. The screen's own
  // alpha never enters the result.
  const double s = Ch(source, shift), d = Ch(screen, shift), sa = Ch(source, 24) / 255.0;
  const double tint = Ch(colour, shift) / 255.0, ca = Ch(colour, 24) / 255.0;
  switch (effect) {
    case fxNone: return static_cast<int>(s);
    case fxBlend: return static_cast<int>(std::lround(s * sa + d * (1 - sa)));
    case fxBlendColor: {
      // Both alphas multiply into one coverage. Source 255, tint 1, colour alpha 0x80 and screen
      // 0x20 give 255 * 0.502 + 32 * 0.498, rounded to 144.
      const double a = sa * ca;
      return static_cast<int>(std::lround(s * tint * a + d * (1 - a)));
    }
    default:
      // No term is negative, so only the upper bound needs a clamp.
      return std::min(255, static_cast<int>(std::lround(d + s * tint * sa * ca)));
  }
}

TEST(Effects, EachEffectFollowsItsFormula) {
  const uint32_t screens[] = {0xFF000000, 0xFF204060, 0xFFFFFFFF, 0xFF80FF10};
  const uint32_t sources[] = {0xFFFFFFFF, 0x80FF8000, 0x00FFFFFF, 0xC0123456, 0xFF000000};
  const uint32_t colours[] = {0xFFFFFFFF, 0x80FFFFFF, 0xFFFF0000, 0x40808080, 0x00FFFFFF};
  for (int effect : {fxNone, fxBlend, fxBlendColor, fxAdd})
    for (uint32_t screen : screens)
      for (uint32_t source : sources)
        for (uint32_t colour : colours) {
          // The sweep compares colour channels only, within 1 so that integer rounding in
          // BlendPixel may differ from lround; result alpha goes unchecked here.
          const uint32_t got = BlendPixel(screen, source, colour, effect);
          for (int shift : {16, 8, 0})
            EXPECT_NEAR(Ch(got, shift), Expected(effect, screen, source, colour, shift), 1)
                << "effect " << effect << std::hex << " screen " << screen << " source " << source << " colour "
                << colour << " shift " << std::dec << shift;
        }
}

// Whole pixels are compared exactly, so these cases also pin the alpha byte and allow no rounding
// drift.
TEST(Effects, AddingBlackOrTransparentChangesNothingAndAddingClampsAtWhite) {
  EXPECT_EQ(BlendPixel(0xFF336699, 0xFF000000, 0xFFFFFFFF, fxAdd), 0xFF336699u);
  EXPECT_EQ(BlendPixel(0xFF336699, 0x00FFFFFF, 0xFFFFFFFF, fxAdd), 0xFF336699u);
  EXPECT_EQ(BlendPixel(0xFF336699, 0xFFFFFFFF, 0x00FFFFFF, fxAdd), 0xFF336699u);
  EXPECT_EQ(BlendPixel(0xFFF0F0F0, 0xFFFFFFFF, 0xFFFFFFFF, fxAdd), 0xFFFFFFFFu);
  EXPECT_EQ(BlendPixel(0xFF336699, 0x00FFFFFF, 0xFFFFFFFF, fxBlend), 0xFF336699u);
  // fxNone copies the source word entire, its 0x12 alpha included, rather than blending by it.
  EXPECT_EQ(BlendPixel(0xFF336699, 0x12ABCDEF, 0xFFFFFFFF, fxNone), 0x12ABCDEFu);
}

TEST(PixelFormats, ConvertAsTheDeviceKeepsThem) {
  EXPECT_EQ(ToFormat(0x12345678, pfA8R8G8B8), 0x12345678u);
  // The unused top byte reads back as opaque, whatever alpha went in.
  EXPECT_EQ(ToFormat(0x12345678, pfX8R8G8B8), 0xFF345678u);
  EXPECT_EQ(ToFormat(0x00000000, pfR5G6B5), 0xFF000000u) << "black stays exactly black";
  EXPECT_EQ(ToFormat(0x80FFFFFF, pfR5G6B5), 0xFFFFFFFFu) << "white stays white, alpha goes";
  // 5 bits of red, 6 of green, 5 of blue, widened by repeating the top bits.
  EXPECT_EQ(ToFormat(0xFF0F0F0F, pfR5G6B5), 0xFF080C08u);
  // 0x84 is 132: five bits keep 16, widened to 128 + 4 = 0x84; six bits keep 33, widened to 132 +
  // 2 = 0x86.
  EXPECT_EQ(ToFormat(0xFF848484, pfR5G6B5), 0xFF848684u);
}

}  // namespace
}  // namespace pd3d
