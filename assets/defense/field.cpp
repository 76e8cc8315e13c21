// The ground of the alien planet and everything drawn over it that is not a machine: the soil
// tile, the rock plates and their edges, track marks, the light of the radio network,
// explosions, selection and destination markers, the cursor, the radio-tree icons and signal
// bars, and the digits of the counters.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/draw.h"
#include "assets/filter.h"
#include "assets/flames.h"
#include "assets/generator.h"
#include "assets/image_file.h"
#include "assets/noise.h"
#include "assets/random.h"
#include "assets/sheet.h"
#include "assets/texture.h"
#include "svg_parts.h"

using assets::Blend;
using assets::Color;
using assets::Image;
using defense_assets::glowGradient;
using defense_assets::num;
using defense_assets::svgPicture;

namespace {

// The soil: violet dust with rust-coloured crusts, tileable every 96 pixels.
Image soil() {
  constexpr int kSize = 96;
  // Size, noise and step belong together: 96 / 12 = 8, and rockPlate keeps the same relation with
  // 64 / 16 = 4. Change one alone and the edges of the tile may no longer meet.
  const assets::ValueNoise noise(0x5011, 8);
  assets::HeightField field = assets::noiseField(kSize, kSize, noise, 12, 4);
  Image img = assets::colorize(field, {{0.0f, Color::hex(0x2a1f33)},
                                       {0.35f, Color::hex(0x46344f)},
                                       {0.6f, Color::hex(0x5b4457)},
                                       {0.8f, Color::hex(0x7a5546)},
                                       {1.0f, Color::hex(0x94705a)}});
  // Uses the same field as the colours, so light and shade follow the crusts. It runs before the
  // pebbles are drawn, which keeps the relief off them.
  assets::emboss(img, field, 2.5f);
  // A few pebbles, placed so that they wrap with the tile.
  assets::Random rng(96);
  // The generator has a fixed seed, so the pebbles fall in the same places on each run. An extra
  // draw from rng inside the loop would move the ones after it.
  for (int i = 0; i < 14; ++i) {
    const float x = static_cast<float>(rng.uniform(0, kSize)), y = static_cast<float>(rng.uniform(0, kSize));
    const float r = static_cast<float>(rng.uniform(0.8, 2.2));
    // Draws the pebble nine times, shifted by a whole tile each way. One at x = 95 with radius 2
    // spills over the right edge, and its copy at x = -1 paints the missing part on the left.
    for (int dx : {-kSize, 0, kSize})
      for (int dy : {-kSize, 0, kSize}) {
        // The dark, slightly offset circle goes first so that the pebble covers all but a sliver
        // of it, which reads as a shadow to the lower right.
        assets::fillCircle(img, {x + dx + 0.6f, y + dy + 0.8f}, r, Color{20, 12, 24, 120});
        assets::fillCircle(img, {x + dx, y + dy}, r, Color{150, 128, 140, 200});
      }
  }
  return img;
}

// A basalt plate (the cells the level marks as rock and the pads machines stand on).
Image rockPlate(uint64_t seed) {
  constexpr int kSize = 64;
  // The seed feeds both this noise and the random numbers below, so one number fixes the whole
  // plate, and the same seed gives the same plate again.
  const assets::ValueNoise noise(seed, 4);
  assets::HeightField field = assets::noiseField(kSize, kSize, noise, 16, 4);
  Image img = assets::colorize(field, {{0.0f, Color::hex(0x1b1d26)},
                                       {0.5f, Color::hex(0x30333f)},
                                       {0.8f, Color::hex(0x454957)},
                                       {1.0f, Color::hex(0x5a5f6e)}});
  assets::emboss(img, field, 3.0f);
  assets::Random rng(seed);
  // Cracks and a glint of crystal.
  for (int i = 0; i < 3; ++i) {
    // A crack is a chain of four strokes, each starting where the last one ended. A step can be 12
    // pixels either way, so a crack begun at x = 4 may reach -8, and drawLine has to accept points
    // outside the picture.
    assets::Point a{static_cast<float>(rng.uniform(4, 60)), static_cast<float>(rng.uniform(4, 60))};
    for (int s = 0; s < 4; ++s) {
      const assets::Point b{a.x + static_cast<float>(rng.uniform(-12, 12)), a.y + static_cast<float>(rng.uniform(-12, 12))};
      assets::drawLine(img, a, b, 1.1f, Color{10, 10, 16, 200});
      a = b;
    }
  }
  // Kept 12 pixels from the border. The crystal reaches 4 pixels up and down, so it stays whole
  // inside the plate.
  const assets::Point glint{static_cast<float>(rng.uniform(12, 52)), static_cast<float>(rng.uniform(12, 52))};
  assets::fillPolygon(img, {{glint.x, glint.y - 4}, {glint.x + 2.5f, glint.y}, {glint.x, glint.y + 4}, {glint.x - 2.5f, glint.y}},
                      Color{120, 230, 255, 200});
  return img;
}

// Edge frame 1..15: a rim of rock rubble and shadow along each side that touches rock
// (1 above, 2 left, 4 below, 8 right).
Image edgeFrame(int sides) {
  constexpr int kSize = 64;
  Image img(kSize, kSize);
  // The side mask is part of the seed, so the frames do not share one rubble outline. Keep the
  // spaces around the plus: 0xed9e+sides would be read as a single malformed number, because of
  // the e before the sign.
  const assets::ValueNoise noise(0xed9e + sides, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Ends up as the distance to the nearest side whose bit is set. With sides 5, the pixel (10,
      // 60) is 10 from the top and 3 from the bottom, so d is 3. Sides that are not set have no
      // influence.
      float d = 1e9f;
      if (sides & 1) d = std::min(d, static_cast<float>(y));
      if (sides & 2) d = std::min(d, static_cast<float>(x));
      if (sides & 4) d = std::min(d, static_cast<float>(kSize - 1 - y));
      if (sides & 8) d = std::min(d, static_cast<float>(kSize - 1 - x));
      const float n = noise.fractal(x * 0.18f, y * 0.18f, 3);
      // The noise varies the depth of the rim from pixel to pixel, which makes it ragged; a noise
      // value of 0.5 gives 10 pixels.
      const float rubble = 7.0f + 6.0f * n;
      if (d < rubble) {
        const float t = d / rubble;
        // The colour darkens from the edge inwards. The rim is opaque up to t = 0.4 and then thins
        // to an alpha of about 102 at t = 1, close to the 110 at which the shadow takes over, so
        // there is no visible step.
        img.at(x, y) = assets::mix(Color::hex(0x4a4e5c), Color::hex(0x24252f), t).withAlpha(
            static_cast<uint8_t>(255 * std::clamp(1.4f - t, 0.0f, 1.0f)));
      } else if (d < rubble + 10) {
        // The shadow fades from 110 to 0 over the 10 pixels beyond the rubble. Pixels further in
        // stay as the new image left them.
        img.at(x, y) = Color{12, 6, 18, static_cast<uint8_t>(110 * (1 - (d - rubble) / 10))};
      }
    }
  return img;
}

// A frame's place in the list is its number minus one, so the mask of touching sides serves
// directly as the frame number.
std::vector<Image> groundFrames() {
  std::vector<Image> frames;
  for (int f = 1; f <= 15; ++f) frames.push_back(edgeFrame(f));
  // Holds the place of 16, so the four rock plates keep the numbers 17 to 20. Removing it would
  // shift them all down by one.
  frames.push_back(edgeFrame(15));  // 16 is never asked for
  for (int f = 17; f <= 20; ++f) frames.push_back(rockPlate(0x9a + f));
  return frames;
}

// Two tread prints across the 8 x 64 strip, where a robot's tracks touch the ground.
Image track() {
  // The prints cover rows 6 to 17 and 46 to 57, which leaves 6 free rows at both ends. Across the
  // strip the columns repeat in threes: a fainter one, a darker one and a gap.
  Image img(8, 64);
  for (int top : {6, 46})
    for (int y = top; y < top + 12; ++y)
      for (int x = 0; x < 8; ++x)
        img.at(x, y) = (x % 3 == 2) ? Color{0, 0, 0, 0} : Color{20, 12, 26, static_cast<uint8_t>(x % 3 ? 110 : 80)};
  return img;
}

// The light the network casts: white fading to transparent at the rim.
Image light() {
  constexpr int kSize = 128;
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Adding a half measures from pixel centres, so the first and last columns land at -0.992
      // and 0.992 and the disc is symmetrical.
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Full strength out to 0.65 of the radius, then a ramp down to 0 at the rim. The clamp also
      // keeps the corners, where d exceeds 1, at 0.
      const float a = std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f);
      // A smoothstep on the ramp removes the visible ring a straight fade would leave; at d =
      // 0.825, a is 0.5 and alpha about 127. The colour stays white even where the pixel is
      // transparent, so filtering brings in no dark edge.
      img.at(x, y) = Color{255, 255, 255, static_cast<uint8_t>(255 * a * a * (3 - 2 * a))};
    }
  return img;
}

std::vector<Image> explosion() {
  // The toolkit's fireball fades to nothing by its last frames; the game's last frames are
  // the thinning smoke, so the sequence is cut before it is gone.
  std::vector<Image> frames =
      assets::explosionFrames({.size = 48, .frames = 22, .turbulence = 0.4f, .sparks = 12, .seed = 0xb00});
  // The 18 frames left fill the sheet's six columns in three full rows. Change this count together
  // with the column number given to makeSheet.
  frames.resize(18);
  return frames;
}

// Builds either marker as SVG text. The colour is pasted into the attributes unescaped, so it must
// be a plain SVG colour such as #6ff3ff.
Image bracketMarker(const std::string& colour, bool target) {
  std::string b;
  if (target) {
    b += "<circle cx='64' cy='64' r='22' fill='none' stroke='" + colour + "' stroke-width='2.5' stroke-dasharray='8 5'/>";
    b += "<circle cx='64' cy='64' r='5' fill='" + colour + "' fill-opacity='0.8'/>";
    // One arrowhead above the ring, pointing inwards, is turned about the centre in quarter turns
    // to give all four.
    for (int i = 0; i < 4; ++i)
      b += "<path d='M64 30 L58 20 L70 20 Z' fill='" + colour + "' transform='rotate(" + std::to_string(90 * i) +
           " 64 64)'/>";
  } else {
    // The top left corner at (28, 28) is turned the same way, so the brackets mark a square from
    // 28 to 100 on both axes.
    for (int i = 0; i < 4; ++i)
      b += "<path d='M28 40 L28 28 L40 28' fill='none' stroke='" + colour +
           "' stroke-width='3' stroke-linecap='round' transform='rotate(" + std::to_string(90 * i) + " 64 64)'/>";
    b += "<circle cx='64' cy='64' r='40' fill='" + colour + "' fill-opacity='0.08' stroke='" + colour +
         "' stroke-opacity='0.5'/>";
  }
  return svgPicture(128, 128, b);
}

// Frames: 1 pointer, 2 build, 3 switch on, 4 retrain; the hot spot is the centre.
std::vector<Image> cursorFrames() {
  // The arrow's tip is at (32, 32), the middle of the 64 x 64 picture, so it points exactly at the
  // hot spot.
  const std::string pointer = "<path d='M32 32 L32 52 L37 47 L41 56 L45 54 L41 45 L48 45 Z' fill='#e8f6ff' "
                              "stroke='#0b1a26' stroke-width='1.6' stroke-linejoin='round'/>";
  const std::string ring = "<circle cx='32' cy='32' r='9' fill='none' stroke='#0b1a26' stroke-width='4'/>";
  // The dark ring is 4 wide and the coloured one on top is 2, which leaves a dark line of 1 on
  // both sides so the cursor shows on light and dark ground. The symbol comes last and lies over
  // both rings.
  auto badge = [&](const std::string& colour, const std::string& symbol) {
    return "<circle cx='32' cy='32' r='9' fill='none' stroke='#0b1a26' stroke-width='4'/><circle cx='32' cy='32' "
           "r='9' fill='none' stroke='" +
           colour + "' stroke-width='2'/>" + symbol;
  };
  std::vector<Image> frames;
  frames.push_back(svgPicture(64, 64, pointer));
  frames.push_back(svgPicture(
      64, 64,
      badge("#f2c230", "<rect x='28' y='28' width='8' height='8' fill='#f2c230' stroke='#0b1a26'/><path d='M20 20 "
                       "L26 26 M44 20 L38 26 M20 44 L26 38 M44 44 L38 38' stroke='#f2c230' stroke-width='2.2'/>")));
  frames.push_back(svgPicture(
      64, 64,
      badge("#39ff6a", "<path d='M34 21 L26 33 L32 33 L29 43 L38 30 L32 30 Z' fill='#39ff6a' stroke='#0b1a26' "
                       "stroke-width='1'/>")));
  frames.push_back(svgPicture(
      64, 64,
      badge("#7fb8ff", "<path d='M25 32 A7 7 0 0 1 39 30 M39 32 A7 7 0 0 1 25 34' fill='none' stroke='#7fb8ff' "
                       "stroke-width='2.4'/><path d='M39 25 L40 31 L34 30 Z M25 39 L24 33 L30 34 Z' fill='#7fb8ff'/>")));
  (void)ring;
  return frames;
}

// Radio-tree icons by class: AI, Command Center, robot, Qualification Center, site, alga, enemy.
std::vector<Image> radioIcons() {
  // The position in this array is the icon's class, so a new shape belongs at the end, and the
  // column count of 7 given to makeSheet must then follow.
  const char* shapes[] = {
      "<path d='M5 1 L11 1 L15 5 L15 11 L11 15 L5 15 L1 11 L1 5 Z' fill='#8a2a22'/><circle cx='8' cy='8' r='3.5' "
      "fill='#ff6a50'/>",
      "<path d='M4 2 L12 2 L15 6 L15 10 L12 14 L4 14 L1 10 L1 6 Z' fill='#3c6b3f'/><circle cx='9' cy='8' r='3' "
      "fill='#7dff8a'/>",
      "<rect x='2' y='3' width='12' height='10' rx='2' fill='#5d6873'/><rect x='2' y='2' width='12' height='3' "
      "fill='#23262b'/><rect x='2' y='11' width='12' height='3' fill='#23262b'/><circle cx='4' cy='8' r='1.6' "
      "fill='#7fe8ff'/>",
      "<rect x='2' y='2' width='12' height='12' rx='2' fill='#5a437f'/><path d='M5 11 L8 5 L11 11 Z' fill='none' "
      "stroke='#f0e0ff' stroke-width='1.4'/>",
      "<rect x='2' y='2' width='12' height='12' fill='none' stroke='#f2c230' stroke-width='1.5' "
      "stroke-dasharray='3 2'/><path d='M4 12 L12 4' stroke='#a8b3bd' stroke-width='1.5'/>",
      "<circle cx='8' cy='9' r='6' fill='#1e6f73'/><path d='M8 9 L4 3 M8 9 L12 3 M8 9 L14 8' stroke='#8dffb0' "
      "stroke-width='1.3'/>",
      "<ellipse cx='9' cy='8' rx='6' ry='4.5' fill='#b2447a'/><circle cx='3.5' cy='8' r='2.5' fill='#7a1d4f'/>"};
  std::vector<Image> frames;
  for (const char* s : shapes) frames.push_back(svgPicture(16, 16, s));
  return frames;
}

// The frames start at level 1; there is no picture for a level of zero.
std::vector<Image> signalBars() {
  std::vector<Image> frames;
  for (int level = 1; level <= 4; ++level) {
    std::string b;
    for (int i = 0; i < 4; ++i) {
      // The bars are 3, 6, 9 and 12 high. Taking the height from 15 for the top edge stands them
      // all on the same line.
      const int h = 3 + 3 * i;
      // The lit bars share one colour, set by the level: red for 1, amber for 2, green for 3 and
      // 4. At level 2 the first two bars are amber and the other two grey.
      const char* colour = i < level ? (level == 1 ? "#ff5a3a" : level == 2 ? "#ffc23a" : "#5aff7a") : "#3a4048";
      b += "<rect x='" + std::to_string(1 + 4 * i) + "' y='" + std::to_string(15 - h) + "' width='3' height='" +
           std::to_string(h) + "' fill='" + colour + "' stroke='#0b0f14' stroke-width='0.6'/>";
    }
    frames.push_back(svgPicture(16, 16, b));
  }
  return frames;
}

// Seven-segment digits 0..9 in cyan light on a dark glass, 16 x 26.
std::vector<Image> digits() {
  // Segments a b c d e f g as on a calculator.
  const int masks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // Bit s of a digit's mask lights segs[s], so these paths cannot be reordered without changing
  // the masks too.
  const char* segs[7] = {"M4 2 L12 2 L11 4 L5 4 Z",   "M12.5 3 L14 4.5 L13.4 12 L11.5 11 L12 5 Z",
                         "M13.4 14 L13 21.5 L11.5 23 L11 15 Z", "M4 24 L12 24 L11 22 L5 22 Z",
                         "M2.6 14 L4.5 15 L4 22 L2.4 21.5 Z", "M3.4 4.5 L5 3 L4.6 11 L2.8 12 Z",
                         "M4 12 L12 12 L11 14 L5 14 Z"};
  std::vector<Image> frames;
  for (int d = 0; d < 10; ++d) {
    // Fills the whole cell, because the digits are saved as a JPEG, which has no transparency.
    std::string b = "<rect width='16' height='26' fill='#061218'/>";
    for (int s = 0; s < 7; ++s) {
      const bool on = masks[d] & (1 << s);
      // Unlit segments are drawn as well, in a dim tint, so the glass shows the full figure eight
      // behind the digit.
      b += "<path d='" + std::string(segs[s]) + "' fill='" + (on ? "#6ff3ff" : "#0f2a33") + "'/>";
    }
    frames.push_back(svgPicture(16, 26, b));
  }
  return frames;
}

// The bezel behind the digits: 1 left end, 2 behind a digit, 3 right end; 16 x 46 each.
std::vector<Image> digitFrame() {
  // Each piece is an SVG picture of its own, so the gradient has to be handed to all three for
  // their url(#m) to find it.
  const std::string defs = "<linearGradient id='m' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
                           "stop-color='#7c8a99'/><stop offset='0.5' stop-color='#3b4550'/><stop offset='1' "
                           "stop-color='#222a32'/></linearGradient>";
  const std::string left = "<path d='M6 4 L16 4 L16 42 L6 42 Q2 42 2 38 L2 8 Q2 4 6 4 Z' fill='url(#m)' "
                           "stroke='#0b1015'/><circle cx='8' cy='23' r='2' fill='#1a2027'/>";
  // Spans the same height as the two ends, from 4 to 42, and the full width, so the pieces join
  // without a step. The window is 28 high, two more than a digit, and has the digit's own
  // background colour, so the digit's border does not show.
  const std::string middle = "<rect x='0' y='4' width='16' height='38' fill='url(#m)'/><path d='M0 4.5 H16 M0 41.5 "
                             "H16' stroke='#0b1015'/><rect x='0' y='9' width='16' height='28' fill='#061218'/>";
  const std::string right = "<path d='M0 4 L10 4 Q14 4 14 8 L14 38 Q14 42 10 42 L0 42 Z' fill='url(#m)' "
                            "stroke='#0b1015'/><circle cx='8' cy='23' r='2' fill='#1a2027'/>";
  return {svgPicture(16, 46, left, defs), svgPicture(16, 46, middle, defs), svgPicture(16, 46, right, defs)};
}

}  // namespace

// Draws the pictures and writes them under Data/Textures. Soil and digits are opaque and go out as
// JPEG; the others need their alpha and are written as TGA.
ASSET_GENERATOR(field) {
  const auto dir = outDir / "Data/Textures";
  assets::writeJpeg(dir / "BG.jpg", soil(), 94);
  // The second argument to makeSheet is the number of columns, here and below. Whatever reads a
  // sheet has to assume the same grid, so the counts are part of the format.
  assets::writeTga(dir / "Ground.tga", assets::makeSheet(groundFrames(), 4));
  assets::writeTga(dir / "Track.tga", track());
  assets::writeTga(dir / "Shadow.tga", light());
  assets::writeTga(dir / "Explosion.tga", assets::makeSheet(explosion(), 6));
  assets::writeTga(dir / "SelectedTile.tga", bracketMarker("#6ff3ff", false));
  assets::writeTga(dir / "GoTile.tga", bracketMarker("#5aff7a", true));
  assets::writeTga(dir / "Cursor.tga", assets::makeSheet(cursorFrames(), 4));
  assets::writeTga(dir / "RadioTree.tga", assets::makeSheet(radioIcons(), 7));
  assets::writeTga(dir / "Signal.tga", assets::makeSheet(signalBars(), 4));
  Image numbers = assets::makeSheet(digits(), 10);
  assets::writeJpeg(dir / "Numbers.jpg", numbers, 95);
  assets::writeTga(dir / "NumbersTable.tga", assets::makeSheet(digitFrame(), 3));
}
