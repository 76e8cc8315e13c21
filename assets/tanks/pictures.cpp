// The pictures of Ironveld: the ground patches and the wall block the battlefield is painted
// from ("images/bgt1.bmp".."bgt5.bmp", "images/bgx2.bmp"), the sprite images of "data.dxg"
// (tanks, shells, explosion), the pictures of the order buttons and the window icon.
//
// Designed shapes (tanks, shells, buttons) are SVG sources in svg/ with @NAME@ slots for the
// colours and the animation; textures (grass, earth, stone, fire) are drawn here.
// Set TANKS_PICTURE_SHEET=file.png to get all of them on one sheet for a look.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <kit/translation.h>

#include "assets/catalog.h"
#include "assets/draw.h"
#include "assets/filter.h"
#include "assets/generator.h"
#include "assets/image.h"
#include "assets/image_file.h"
#include "assets/noise.h"
#include "assets/random.h"
#include "assets/sheet.h"
#include "assets/svg.h"
#include "dxpack/dxg.h"

namespace {

using assets::Blend;
using assets::Color;
using assets::Image;
using assets::Point;

// Draws the game's pictures and writes them as BMP files under images/ and as one sprite store,
// data.dxg. The generator at the end drives it: ground patches and wall are painted pixel by
// pixel, while tanks, shells and buttons come from SVG text whose slots fill() replaces before
// rendering. Sprite frames pass through toDxg, which joins them into a strip and keeps visible
// pixels off the transparent colour. Random and noise seeds are fixed, so the order of random
// draws is part of each picture. The finished pictures are also collected for an optional contact
// sheet.
const std::filesystem::path kSvgDir = std::filesystem::path(__FILE__).parent_path() / "svg";

// The grass the game floods the field with before it scatters the patches: RGB(96, 184, 32).
constexpr Color kGrass{96, 184, 32, 255};
// The face of the form library's buttons, under the button pictures.
constexpr Color kButtonFace{212, 208, 200, 255};

// ---- SVG sources ----

std::string readSvg(const std::string& name) {
  // The folder comes from __FILE__, so the SVG sources must still lie where this file was
  // compiled.
  std::ifstream in(kSvgDir / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (kSvgDir / name).string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces each @NAME@ with its value. The closing @ is part of the key, so HULL does not match
// inside HULL_DARK. The search resumes behind the inserted value, which keeps a value that
// contains its own key from looping forever. Slots the text does not use are ignored, but a
// leftover @ throws, so neither drawing nor values may hold a literal one.
std::string fill(std::string text, const std::map<std::string, std::string>& slots) {
  for (const auto& [name, value] : slots) {
    const std::string key = "@" + name + "@";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  if (const size_t left = text.find('@'); left != std::string::npos)
    throw std::runtime_error("an SVG slot was left unfilled near: " + text.substr(left, 24));
  return text;
}

// Fixed notation with three decimals, so 2.6 becomes "2.600" and no exponent reaches the SVG.
std::string number(double v) {
  std::ostringstream s;
  s.precision(3);
  s << std::fixed << v;
  return s.str();
}

// Flattens a see-through picture onto a solid colour, for the button BMPs and their contact sheet
// entries.
Image onBackground(const Image& picture, Color background) {
  Image out(picture.width(), picture.height(), background);
  assets::composite(out, picture, 0, 0);
  return out;
}

// ---- The sprite store ----

dx::DxgImage toDxg(const std::string& name, const std::vector<Image>& frames) {
  // As many columns as frames gives a single row, which the pattern size then divides. The size is
  // read from the first frame, so the list must not be empty and the frames must be equally large.
  const Image sheet = assets::makeSheet(frames, static_cast<int>(frames.size()));
  dx::DxgImage image;
  image.name = name;
  image.width = sheet.width();
  image.height = sheet.height();
  image.patternWidth = frames.front().width();
  image.patternHeight = frames.front().height();
  // Black is the list's transparent colour, so the few pure black pixels that are meant to
  // show (shadows) become the nearest colour that is not.
  image.transparent = true;
  image.transparentColor = 0x000000;
  for (const Color& c : sheet.pixels()) {
    Color p = c;
    // Visible black moves to 1, 1, 1, so an opaque black pixel is stored as 0xFF010101. Pixels
    // with alpha 0 keep their colour.
    if (p.a > 0 && p.r == 0 && p.g == 0 && p.b == 0) p.r = p.g = p.b = 1;
    // Packed as alpha, red, green, blue from the top byte down. Alpha is widened to unsigned
    // first, because shifting a large value by 24 would overflow a signed int.
    image.pixels.push_back((static_cast<uint32_t>(p.a) << 24) | (p.r << 16) | (p.g << 8) | p.b);
  }
  return image;
}

// One army's colours, put into the SVG slots as they stand. The constants below fill the fields by
// position, so a reordering here must be repeated there.
struct Side {
  const char* hull;
  const char* hullDark;
  const char* turret;
  const char* trim;
  const char* mark;
};

// The player's battalion is blue steel with white stars, the computer's rust red with black.
constexpr Side kPlayer{"#4a79b0", "#22395a", "#6596cc", "#b9d4f0", "#f4f7fb"};
constexpr Side kComputer{"#a8402c", "#4e180e", "#c75a40", "#f0b090", "#1a1a1a"};

constexpr int kTankFrame = 40;
// Also the divisor of the link step in tankFrames, so more frames make finer steps over the same
// distance.
constexpr int kTrackFrames = 4;

// Colours and renders one tank. tankFrames calls it for each track step, and the window icon uses
// it with no shift at 32 pixels.
Image tankPicture(const std::string& svg, const Side& side, double linkShift, int size) {
  return assets::renderSvg(fill(svg, {{"HULL", side.hull},
                                      {"HULL_DARK", side.hullDark},
                                      {"TURRET", side.turret},
                                      {"TRIM", side.trim},
                                      {"MARK", side.mark},
                                      {"TREAD", number(linkShift)}}),
                           size, size);
}

// Spreads one link pitch over the frames: pitch 4 gives shifts 0, -1, -2, -3 and pitch 5 gives 0,
// -1.25, -2.5, -3.75. The next step would be a whole pitch, which looks like frame 0, so the loop
// closes without a jump as long as linkPitch is the spacing of the links in the drawing.
std::vector<Image> tankFrames(const std::string& svg, const Side& side, int linkPitch) {
  std::vector<Image> frames;
  // The top run of a track moves forward as the tank drives: the links step toward the gun.
  for (int f = 0; f < kTrackFrames; ++f)
    frames.push_back(tankPicture(svg, side, -static_cast<double>(f) * linkPitch / kTrackFrames, kTankFrame));
  return frames;
}

// One frame per flame, each a length and a half width, which makes the exhaust flicker. With
// centre 6 and flameTop 10.5, the flame {10.5, 3.4} gets its tip at 21 and its sides at 2.6 and
// 9.4. The values must stay inside the picture: the light shell's longest flame ends at 23 of 24.
std::vector<Image> shellFrames(const std::string& svg, int width, int height, double centre, double flameTop,
                               const std::vector<std::pair<double, double>>& flames) {
  std::vector<Image> frames;
  for (const auto& [length, halfWidth] : flames)
    frames.push_back(assets::renderSvg(fill(svg, {{"TIP", number(flameTop + length)},
                                                  {"LEFT", number(centre - halfWidth)},
                                                  {"RIGHT", number(centre + halfWidth)}}),
                                       width, height));
  return frames;
}

// A fireball that swells, turns from white heat to red and smoke, and fades.
std::vector<Image> explosionFrames() {
  constexpr int kSize = 64, kFrames = 8;
  const assets::ValueNoise noise(0x1e0e1d);
  const std::vector<assets::GradientStop> hot = {
      {0.0f, {255, 255, 240, 255}}, {0.3f, {255, 236, 120, 255}}, {0.6f, {255, 150, 30, 255}},
      {0.85f, {210, 60, 10, 255}},  {1.0f, {120, 30, 10, 255}}};
  const std::vector<assets::GradientStop> smoke = {
      {0.0f, {255, 170, 60, 255}}, {0.35f, {190, 80, 25, 255}}, {0.7f, {90, 60, 50, 255}}, {1.0f, {50, 45, 42, 255}}};
  std::vector<Image> frames;
  // One generator serves all the frames, so an extra draw in an early frame moves the sparks of
  // the later ones.
  assets::Random sparks(77);
  for (int f = 0; f < kFrames; ++f) {
    // Runs from 0 in the first frame to exactly 1 in the last.
    const float t = static_cast<float>(f) / (kFrames - 1);
    // Grows from 9 to 30 pixels; the square root makes the swelling fast at first and slow at the
    // end.
    const float radius = 9.0f + 21.0f * std::sqrt(t);
    // Full for frames 0 to 3, then falling: frame 4 has about 0.80 and the last about 0.11, so the
    // explosion ends faint but not blank.
    const float opacity = t < 0.45f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.45f) / 0.62f);
    Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
        // The frame number shifts the sampling point, so the billows change from frame to frame
        // instead of only growing.
        const float n = noise.fractal(x * 0.16f + f * 1.7f, y * 0.16f - f * 1.3f, 3);
        // Distance from the centre as a share of the radius, bent by the noise. A noise value of
        // 0.5 leaves it alone; lower values push the rim out, higher ones pull it in.
        const float d = std::sqrt(dx * dx + dy * dy) / radius * (0.82f + 0.36f * n);
        if (d >= 1.0f) continue;
        // Time pushes the lookup toward the cool end: the centre starts at white and is at 0.55,
        // orange, by the last frame.
        const Color heat = assets::sampleGradient(hot, std::min(1.0f, d + 0.55f * t));
        const Color ash = assets::sampleGradient(smoke, std::min(1.0f, d * 0.8f + 0.3f * t));
        // Pure fire in frames 0 and 1, then more and more smoke; the last frame is smoke alone.
        Color c = assets::mix(heat, ash, std::clamp((t - 0.25f) * 1.4f, 0.0f, 1.0f));
        // Solid up to three quarters of the way out, then fading to nothing at the rim.
        const float edge = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
        const float puff = 0.75f + 0.25f * n;
        c.a = static_cast<uint8_t>(std::clamp(255.0f * edge * opacity * puff, 0.0f, 255.0f));
        img.at(x, y) = c;
      }
    // Sparks thrown out in the first frames.
    if (f < 4) {
      // Drawn after the ball so that they lie on top of it. They fly ahead of its rim, at 1.75
      // times the radius in frame 3, while shrinking from 1.3 to 0.7 and fading from alpha 255 to
      // 105.
      for (int s = 0; s < 10; ++s) {
        const double angle = sparks.uniform(0, 6.2832);
        const double reach = radius * (1.0 + 0.25 * f) + sparks.uniform(-3, 3);
        const Point p{static_cast<float>(kSize / 2.0 + std::cos(angle) * reach),
                      static_cast<float>(kSize / 2.0 + std::sin(angle) * reach)};
        assets::fillCircle(img, p, 1.3f - 0.2f * f, Color{255, 230, 140, static_cast<uint8_t>(255 - 50 * f)},
                           Blend::Over);
      }
    }
    frames.push_back(std::move(img));
  }
  return frames;
}

// Named frame lists in the order they go into data.dxg; a vector of pairs keeps that order, which
// a map would not.
struct Sprites {
  std::vector<std::pair<std::string, std::vector<Image>>> images;
};

Sprites makeSprites() {
  // Each drawing is read once and coloured for both sides, so the two armies differ in colour but
  // not in shape.
  const std::string light = readSvg("tank_light.svg"), heavy = readSvg("tank_heavy.svg");
  Sprites s;
  s.images.push_back({"tank1_up", tankFrames(light, kPlayer, 4)});
  // The heavy tank is animated with a pitch of 5 where the light one has 4.
  s.images.push_back({"tank2_up", tankFrames(heavy, kPlayer, 5)});
  s.images.push_back({"tank9_up", tankFrames(light, kComputer, 4)});
  s.images.push_back({"tank10_up", tankFrames(heavy, kComputer, 5)});
  s.images.push_back({"missle1_up", shellFrames(readSvg("shell_light.svg"), 12, 24, 6, 10.5,
                                                {{10.5, 3.4}, {12.5, 4.2}, {9.0, 3.0}, {11.8, 3.8}})});
  s.images.push_back({"missle2_up", shellFrames(readSvg("shell_heavy.svg"), 16, 28, 8, 12.5,
                                                {{12.0, 4.6}, {14.5, 5.6}, {10.5, 4.0}, {13.5, 5.0}})});
  s.images.push_back({"explode", explosionFrames()});
  return s;
}

// ---- Ground and wall ----

// A soft-edged mask: 1 inside a noisy blob of the given radius, 0 beyond, so every patch ends
// in plain grass and no square shows where it was put down.
float blobMask(const assets::ValueNoise& noise, float x, float y, float radius, float roughness) {
  // 16, 16 is the middle of a 32x32 patch, so the mask fits that size only.
  const float dx = x - 16, dy = y - 16;
  const float wobble = 1.0f + roughness * (noise.fractal(x * 0.25f, y * 0.25f, 2) - 0.5f);
  const float d = std::sqrt(dx * dx + dy * dy) / (radius * wobble);
  // Fully solid up to two thirds of the radius, about 4.7 pixels for radius 7 without wobble, then
  // a soft slope to 0.
  return std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
}

// Roots scatter around a point just below the middle, flatter in height than in width, and each
// blade rises 4 to 8 pixels. The draws come from the caller's generator, so a changed count also
// changes what the caller draws afterwards: in patch 4 it would move the flowers.
void grassBlades(Image& img, assets::Random& rnd, int count, float spread) {
  for (int i = 0; i < count; ++i) {
    const float bx = 16 + static_cast<float>(rnd.uniform(-spread, spread));
    const float by = 18 + static_cast<float>(rnd.uniform(-spread * 0.6, spread * 0.6));
    const float lean = static_cast<float>(rnd.uniform(-3, 3));
    const float height = static_cast<float>(rnd.uniform(4, 8));
    const bool light = rnd.chance(0.45);
    const Color c = light ? Color{150, 214, 70, 255} : Color{52, 122, 22, 255};
    assets::drawLine(img, {bx, by}, {bx + lean, by - height}, 1.1f, c);
  }
}

Image groundPatch(int n) {
  Image img(32, 32, kGrass);
  // Seeds depend on the patch number, so each patch has its own pattern and repeats it on every
  // run.
  assets::Random rnd(1000 + n);
  const assets::ValueNoise noise(500 + n);
  auto blob = [&](Color base, float radius, float roughness, float speckle) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Sampled at pixel centres, which keeps the blob symmetric about 16, 16.
        const float m = blobMask(noise, x + 0.5f, y + 0.5f, radius, roughness);
        if (m <= 0) continue;
        const float grain = noise.fractal(x * 0.9f, y * 0.9f, 2) - 0.5f;
        // The grain varies the brightness around the base colour; speckle sets how strongly, and 0
        // would give a flat colour.
        Color c = assets::scaled(base, 1.0f + speckle * grain);
        // The mask becomes the pixel's alpha: 0.5 turns into 127.
        c.a = static_cast<uint8_t>(255 * m);
        img.plot(x, y, c);
      }
  };
  switch (n) {
    case 1:  // a thick tuft of grass
      blob({82, 166, 28, 255}, 7, 0.5f, 0.2f);
      grassBlades(img, rnd, 14, 6);
      break;
    case 2:  // bare earth with a rim of grass
      blob({126, 92, 52, 255}, 7.5f, 0.7f, 0.45f);
      for (int i = 0; i < 4; ++i)
        assets::fillCircle(img, {static_cast<float>(rnd.uniform(12, 20)), static_cast<float>(rnd.uniform(12, 20))},
                           0.9f, {92, 66, 40, 255});
      grassBlades(img, rnd, 6, 9);
      break;
    case 3:  // a spot of sand
      blob({214, 192, 126, 255}, 7.5f, 0.6f, 0.25f);
      // A smaller, darker patch laid over the first, so the spot gets a hollow in its middle.
      blob({196, 172, 108, 255}, 3.5f, 0.9f, 0.3f);
      break;
    case 4:  // wild flowers among the blades
      grassBlades(img, rnd, 10, 8);
      for (int i = 0; i < 5; ++i) {
        const Point p{static_cast<float>(rnd.uniform(9, 23)), static_cast<float>(rnd.uniform(9, 23))};
        const Color petal = rnd.chance(0.5) ? Color{250, 250, 240, 255} : Color{240, 220, 60, 255};
        // Four petals a quarter turn apart, tilted by 0.4 so they do not stand as an upright
        // cross. They reach 2.3 pixels from the centre, which keeps flowers placed from 9 to 23
        // clear of the edge ring.
        for (int k = 0; k < 4; ++k) {
          const float a = k * 1.5708f + 0.4f;
          assets::fillCircle(img, {p.x + std::cos(a) * 1.3f, p.y + std::sin(a) * 1.3f}, 1.0f, petal);
        }
        // The heart goes on after the petals, or they would cover it.
        assets::fillCircle(img, p, 0.8f, {230, 140, 20, 255});
      }
      break;
    default:  // pebbles
      for (int i = 0; i < 4; ++i) {
        const Point p{static_cast<float>(rnd.uniform(10, 22)), static_cast<float>(rnd.uniform(10, 22))};
        const float rx = static_cast<float>(rnd.uniform(1.8, 3.4)), ry = rx * static_cast<float>(rnd.uniform(0.6, 0.9));
        // The range leaves room for the shades below: g - 12 stays at 108 or more and g + 40 at
        // 205 or less, so neither wraps in a byte.
        const uint8_t g = static_cast<uint8_t>(rnd.range(120, 165));
        // Shadow, stone, highlight, in that order, each covering part of the one before. The
        // shadow sits down and to the right, the highlight up and to the left, so the light comes
        // from the top left.
        assets::fillEllipse(img, {p.x + 0.8f, p.y + 0.9f}, rx, ry, {40, 90, 20, 150});
        assets::fillEllipse(img, p, rx, ry, {g, g, static_cast<uint8_t>(g - 12), 255});
        assets::fillEllipse(img, {p.x - rx * 0.3f, p.y - ry * 0.35f}, rx * 0.45f, ry * 0.4f,
                            {static_cast<uint8_t>(g + 40), static_cast<uint8_t>(g + 40), static_cast<uint8_t>(g + 30), 200});
      }
      grassBlades(img, rnd, 5, 8);
      break;
  }
  // The edge ring stays exactly grass.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (x < 2 || y < 2 || x > 29 || y > 29) img.at(x, y) = kGrass;
  return img;
}

// A block of dressed stone: three courses of bricks with mortar, lit from the top left.
Image wallBlock() {
  // The mortar colour fills the whole block first and stays visible wherever no brick is painted.
  Image img(32, 32, {72, 68, 62, 255});
  assets::Random rnd(4242);
  const assets::ValueNoise noise(99);
  const int courses[4] = {0, 11, 22, 32};
  for (int row = 0; row < 3; ++row) {
    // The margins leave two rows of mortar between courses: the first covers rows 1 to 9, the
    // second 12 to 20. The last ends at 30 and is a row shorter.
    const int top = courses[row] + 1, bottom = courses[row + 1] - 1;
    // The middle course starts half a brick to the left, so its joints do not line up with those
    // above and below.
    const int offset = row % 2 ? -8 : 0;
    for (int left = offset; left < 32; left += 16) {
      // Cuts bricks at the block's sides. In the shifted course the brick at -8 paints columns 0
      // to 6 and the one at 8 paints 9 to 22.
      const int l = std::max(0, left + 1), r = std::min(32, left + 16) - 1;
      // Drawn once per brick, outside the pixel loops, so a whole brick is lighter or darker while
      // the grain varies inside it.
      const int tone = rnd.range(-14, 14);
      for (int y = top; y < bottom; ++y)
        for (int x = l; x < r; ++x) {
          const float grain = noise.fractal(x * 0.6f, y * 0.6f, 3) - 0.5f;
          const int v = 138 + tone + static_cast<int>(grain * 46);
          Color c{static_cast<uint8_t>(std::clamp(v, 0, 255)), static_cast<uint8_t>(std::clamp(v - 4, 0, 255)),
                  static_cast<uint8_t>(std::clamp(v - 12, 0, 255)), 255};
          // A lit top and left edge and a shaded bottom and right edge make the brick stand out.
          // Where the two meet, both factors apply: 1.25 times 0.7 is 0.875.
          if (y == top || x == l) c = assets::scaled(c, 1.25f);
          if (y == bottom - 1 || x == r - 1) c = assets::scaled(c, 0.7f);
          img.at(x, y) = c;
        }
    }
  }
  // A crack or two, and the dark outline that sets the block off the grass.
  assets::drawLine(img, {20, 4}, {23, 8}, 0.8f, {70, 66, 60, 220});
  assets::drawLine(img, {6, 25}, {9, 28}, 0.8f, {70, 66, 60, 220});
  for (int i = 0; i < 32; ++i) {
    // Dark right and bottom, lightened top and left. The order within the loop decides the
    // corners: top right and bottom left turn dark at i = 0 and are half lightened at i = 31,
    // ending at a red of 120.
    img.at(i, 31) = img.at(31, i) = {40, 38, 34, 255};
    img.at(i, 0) = assets::mix(img.at(i, 0), {200, 196, 188, 255}, 0.5f);
    img.at(0, i) = assets::mix(img.at(0, i), {200, 196, 188, 255}, 0.5f);
  }
  return img;
}

// ---- Buttons and icon ----

struct ButtonPicture {
  // Name without its ending; the generator adds ".bmp".
  std::string file;
  // Kept as rendered; the button face is put behind it only on writing.
  Image picture;
};

std::vector<ButtonPicture> buttonPictures() {
  const std::string arrow = readSvg("button_arrow.svg"), turn = readSvg("button_turn.svg");
  std::vector<ButtonPicture> out;
  // One drawing serves the four directions, turned clockwise in degrees from the upward arrow.
  const std::pair<const char*, int> arrows[] = {{"btn_up", 0}, {"btn_right", 90}, {"btn_down", 180}, {"btn_left", 270}};
  for (const auto& [name, angle] : arrows)
    out.push_back({name, assets::renderSvg(fill(arrow, {{"ANGLE", std::to_string(angle)}}), 40, 40)});
  out.push_back({"btn_center", assets::renderSvg(readSvg("button_center.svg"), 40, 40)});
  out.push_back({"btn_sides", assets::renderSvg(readSvg("button_sides.svg"), 40, 40)});
  out.push_back({"btn_turnr", assets::renderSvg(fill(turn, {{"MIRROR", "translate(0 0)"}}), 40, 40)});
  // Flips the right turn: x becomes 40 - x, so 10 lands on 30. The 40 must match the drawing's
  // width, or the mirrored arrow slides out of view.
  out.push_back({"btn_turnl", assets::renderSvg(fill(turn, {{"MIRROR", "translate(40 0) scale(-1 1)"}}), 40, 40)});
  out.push_back({"btn_fire", assets::renderSvg(readSvg("button_fire.svg"), 92, 40)});
  out.push_back({"btn_start", assets::renderSvg(readSvg("button_start.svg"), 104, 40)});
  return out;
}

// The tank is laid at 0, 0 without scaling, so it has to be rendered at the icon's own 32 pixels.
Image windowIcon(const Image& tank) {
  Image icon(32, 32);
  assets::radialGradient(icon, {12, 10}, 30, {{0.0f, {92, 150, 60, 255}}, {1.0f, {26, 48, 20, 255}}});
  assets::composite(icon, tank, 0, 0);
  return icon;
}

// ---- A sheet of everything, for looking at ----

void writeContactSheet(const std::filesystem::path& file, const std::vector<std::pair<std::string, Image>>& pictures) {
  constexpr int kCell = 300, kColumns = 4;
  // Rounds up so that a last, partly filled row gets its space; 24 pictures need 6 rows.
  const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
  Image sheet(kColumns * (kCell + 8) + 8, rows * (kCell + 8) + 8, {60, 60, 64, 255});
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Image& p = pictures[i].second;
    // Enlarges at most four times and never beyond the cell: a 32-pixel patch is shown at 128,
    // while a 104-pixel button is held to about 2.88 times. The max with 1 avoids dividing by
    // zero.
    const float scale = std::min({4.0f, static_cast<float>(kCell) / std::max(1, p.width()),
                                  static_cast<float>(kCell) / std::max(1, p.height())});
    const Image big = assets::resize(p, std::max(1, static_cast<int>(p.width() * scale)),
                                     std::max(1, static_cast<int>(p.height() * scale)));
    const int x = 8 + static_cast<int>(i % kColumns) * (kCell + 8), y = 8 + static_cast<int>(i / kColumns) * (kCell + 8);
    // Cells are grass green, so see-through sprites are judged against the colour they meet in
    // play.
    Image cell(kCell, kCell, kGrass);
    assets::composite(cell, big, (kCell - big.width()) / 2, (kCell - big.height()) / 2);
    assets::composite(sheet, cell, x, y);
  }
  assets::writePng(file, sheet);
}

}  // namespace

ASSET_GENERATOR(tank_pictures) {
  const std::filesystem::path images = outDir / "images";
  // Made before the first writeBmp, since the pictures go into this folder.
  std::filesystem::create_directories(images);
  std::vector<std::pair<std::string, Image>> all;

  for (int n = 1; n <= 5; ++n) {
    const Image patch = groundPatch(n);
    assets::writeBmp(images / ("bgt" + std::to_string(n) + ".bmp"), patch);
    all.push_back({"bgt" + std::to_string(n), patch});
  }
  const Image wall = wallBlock();
  assets::writeBmp(images / "bgx2.bmp", wall);
  all.push_back({"bgx2", wall});

  const Sprites sprites = makeSprites();
  std::vector<dx::DxgImage> store;
  for (const auto& [name, frames] : sprites.images) {
    store.push_back(toDxg(name, frames));
    // The contact sheet gets its own strip from the raw frames, so black there is still pure
    // black, unlike in the store.
    all.push_back({name, assets::makeSheet(frames, static_cast<int>(frames.size()))});
  }
  dx::writeDxgFile(outDir / "data.dxg", store);

  for (const ButtonPicture& b : buttonPictures()) {
    assets::writeBmp(images / (b.file + ".bmp"), onBackground(b.picture, kButtonFace));
    all.push_back({b.file, onBackground(b.picture, kButtonFace)});
  }
  // The start button in the catalogs' languages ("btn_start.ru.bmp"), which the program takes;
  // FIRE! keeps its word, which the briefing names.
  for (const std::string language : {"ru"}) {
    // The catalog must be bound before _() is called below, as that lookup decides the word drawn
    // on the button.
    assets::bindCatalog(outDir, "vessik-tanks", language);
    std::string svg = readSvg("button_start.svg");
    // The angle brackets limit the match to a whole text element, so the word inside an attribute
    // or a longer phrase is left alone.
    const std::string word = ">START<", translated = ">" + std::string(_("START")) + "<";
    for (size_t at = svg.find(word); at != std::string::npos; at = svg.find(word, at + translated.size()))
      svg.replace(at, word.size(), translated);
    // The language goes into the file name, so this stands beside the plain btn_start.bmp and does
    // not replace it.
    assets::writeBmp(images / ("btn_start." + language + ".bmp"),
                     onBackground(assets::renderSvg(svg, 104, 40), kButtonFace));
    // Ends the binding inside the loop, so one language does not carry over to the next or to the
    // rest of the run.
    kit::stopTranslation();
  }
  // Size 32 to match windowIcon, with the tracks at rest.
  const Image icon = windowIcon(tankPicture(readSvg("tank_light.svg"), kPlayer, 0, 32));
  assets::writeBmp(images / "icon.bmp", icon);
  all.push_back({"icon", icon});

  // An unset or empty variable means no sheet; a relative name is taken from the working folder,
  // not from outDir.
  if (const char* sheet = std::getenv("TANKS_PICTURE_SHEET"); sheet && *sheet) writeContactSheet(sheet, all);
}
