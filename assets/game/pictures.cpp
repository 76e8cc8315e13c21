// The textures of Tarkelm: the panel tile, the counter icons, the map, the deposits and bases,
// the worker and soldier with two walking frames (the computer's base and units in its own
// colours), and the fifteen buttons with their looks.
// Set GAME_PICTURE_SHEET=file.png to see the objects and buttons on one sheet.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <kit/translation.h>

#include "art.h"
#include "assets/catalog.h"
#include "assets/draw.h"
#include "assets/filter.h"
#include "assets/generator.h"
#include "assets/svg.h"
#include "assets/image.h"
#include "assets/image_file.h"
#include "assets/noise.h"
#include "assets/texture.h"

namespace fs = std::filesystem;
using assets::Color;
using assets::Image;

namespace {

// The two sides' colours: the player's tribe in browns and red, the computer's clan in blues,
// so that friend and foe tell apart on the map (the same shapes, the same rules).
struct SideColours {
  // The tunic is the one part both walkers have in a side colour; walker() picks between these
  // two.
  const char* workerTunic;
  const char* soldierTunic;
  // Worn by the worker only. The soldier's helmet is the same grey on both sides, so tunic and
  // shield have to tell soldiers apart.
  const char* hat;
  const char* shield;
  const char* shieldEdge;
  // Flies over the cave in baseSvg(), the only part of the base that differs between the sides.
  const char* banner;
  const char* bannerEdge;
};
// The values are matched to the fields by position alone, and as all of them are strings the
// compiler would not notice two that were swapped.
constexpr SideColours kPlayerSide = {"#a0652c", "#9c2c26", "#7a4a22", "#c99a2e", "#4a3508", "#c8322a", "#4a0f0a"};
constexpr SideColours kComputerSide = {"#3d64c0", "#2a3c9e", "#1f2f6e", "#7f9ad8", "#14224f", "#2f62d0", "#0a1a4a"};

// ---- the map's objects (256 x 256, drawn at 128 x 128) ----

const char* const kShadow = "<ellipse cx='128' cy='206' rx='104' ry='34' fill='#000' fill-opacity='0.28'/>";

// Returns only the elements, without the svg tag; art::render adds the document around them. Later
// elements cover earlier ones, so the order runs from the ground shadow to what stands in front.
std::string baseSvg(const SideColours& side) {
  std::string s = kShadow;
  s += "<defs><radialGradient id='rock' cx='0.4' cy='0.3' r='0.8'><stop offset='0' stop-color='#b4a996'/>"
       "<stop offset='0.6' stop-color='#857a69'/><stop offset='1' stop-color='#4e463c'/></radialGradient></defs>";
  // The hill with the cave; the entrance opens at the bottom, where the workers come out.
  s += "<path d='M20 214 Q24 120 70 80 Q104 46 138 52 Q196 58 224 120 Q244 170 236 214 Z' fill='url(#rock)' "
       "stroke='#2f2a24' stroke-width='4'/>";
  s += "<path d='M60 110 Q80 96 96 104 M150 78 Q170 80 186 98 M190 150 Q206 150 214 170 M44 170 Q56 160 70 166' "
       "stroke='#c9bfae' stroke-width='4' fill='none' stroke-linecap='round'/>";
  // The dark opening comes first and the orange shape after it at a quarter of full opacity, so
  // the two blend into a dim glow inside the cave.
  s += "<path d='M88 214 Q88 150 128 144 Q168 150 168 214 Z' fill='#1a120d' stroke='#2f2a24' stroke-width='4'/>";
  s += "<path d='M100 214 Q102 166 128 160 Q154 166 156 214 Z' fill='#ff9a3c' fill-opacity='0.25'/>";
  // Palisade stakes on both sides of the entrance.
  for (int i = 0; i < 5; ++i) {
    // Stakes are 8 wide at steps of 11, which leaves gaps of 3, and odd ones stand 4 lower: stake
    // 0 has its shoulders at y 196 and its tip at 186, stake 1 at 200 and 190.
    const int x = 30 + i * 11, y = 196 + (i % 2) * 4;
    s += "<path d='M" + std::to_string(x) + " 236 L" + std::to_string(x) + " " + std::to_string(y) + " L" +
         std::to_string(x + 4) + " " + std::to_string(y - 10) + " L" + std::to_string(x + 8) + " " + std::to_string(y) +
         " L" + std::to_string(x + 8) + " 236 Z' fill='#9a6a3a' stroke='#3f2411' stroke-width='2'/>";
    // The right row repeats the left one's heights. The left stakes cover x 30 to 82 and the right
    // ones 172 to 224, so the entrance between 88 and 168 stays open.
    const int rx = 172 + i * 11;
    s += "<path d='M" + std::to_string(rx) + " 236 L" + std::to_string(rx) + " " + std::to_string(y) + " L" +
         std::to_string(rx + 4) + " " + std::to_string(y - 10) + " L" + std::to_string(rx + 8) + " " +
         std::to_string(y) + " L" + std::to_string(rx + 8) + " 236 Z' fill='#9a6a3a' stroke='#3f2411' stroke-width='2'/>";
  }
  // The rail goes on after the stakes so that it lies across them and ties them together.
  s += "<path d='M26 214 L86 214 M170 214 L232 214' stroke='#5e3d1f' stroke-width='5'/>";
  // The banner on the top.
  s += "<path d='M138 54 L138 6' stroke='#3f2411' stroke-width='5'/>"
       "<path d='M140 8 Q160 2 182 12 Q170 20 184 30 Q160 36 140 30 Z' fill='" + std::string(side.banner) +
       "' stroke='" + side.bannerEdge + "' stroke-width='3'/>"
       "<circle cx='160' cy='19' r='6' fill='#f2c230' stroke='#4a3508' stroke-width='2'/>";
  // Torches at the entrance.
  s += "<path d='M82 176 L82 150 M174 176 L174 150' stroke='#3f2411' stroke-width='5'/>"
       "<path d='M82 150 Q74 140 82 128 Q90 140 82 150 Z M174 150 Q166 140 174 128 Q182 140 174 150 Z' fill='#ffb23a'/>";
  return s;
}

// Lays the crops row by row inside an oval field. The plants are placed by arithmetic alone, so
// the picture is the same on each run.
std::string foodSvg() {
  std::string s = kShadow;
  // A tilled field with rows of cabbages and pumpkins, a berry bush at one corner.
  s += "<ellipse cx='128' cy='140' rx='112' ry='86' fill='#6e4a2b' stroke='#3a2414' stroke-width='4'/>";
  for (int row = 0; row < 5; ++row) {
    const int y = 86 + row * 26;
    // Half the row's length, from the equation of the ellipse: the row at y 86 gets 77, the one at
    // 138 gets 99. Using 100 where the field's radius is 112 keeps plants off the rim. A row must
    // stay between y 54 and 226, or the square root gets a negative number.
    const int half = static_cast<int>(100 * std::sqrt(1.0 - std::pow((y - 140) / 86.0, 2)));
    s += "<path d='M" + std::to_string(128 - half + 8) + " " + std::to_string(y + 6) + " L" + std::to_string(128 + half - 8) +
         " " + std::to_string(y + 6) + "' stroke='#4f331c' stroke-width='7' stroke-linecap='round'/>";
    // The furrow is already down, so the plants stand on it. In the first row they go at x 73, 99,
    // 125, 151 and 177.
    for (int x = 128 - half + 22; x < 128 + half - 14; x += 26) {
      // A pumpkin for each third plant, shifted by the row number so that they do not line up in
      // columns. In row 0, x / 26 gives 2, 3, 4, 5 and 6, so the pumpkins are at 99 and 177.
      if ((row + x / 26) % 3 == 0)
        s += "<ellipse cx='" + std::to_string(x) + "' cy='" + std::to_string(y) +
             "' rx='11' ry='9' fill='#f08a24' stroke='#6a3206' stroke-width='2.5'/><path d='M" + std::to_string(x) +
             " " + std::to_string(y - 9) + " l3 -5' stroke='#3f6a1a' stroke-width='3'/>";
      else
        s += "<circle cx='" + std::to_string(x) + "' cy='" + std::to_string(y) +
             "' r='10' fill='#5fae3c' stroke='#24501a' stroke-width='2.5'/><circle cx='" + std::to_string(x - 3) +
             "' cy='" + std::to_string(y - 3) + "' r='4' fill='#9ad36a'/>";
    }
  }
  s += "<circle cx='206' cy='70' r='30' fill='#2f7a2a' stroke='#173d14' stroke-width='4'/>";
  // The remainders keep the berries within x 188 to 225 and y 54 to 87, on the bush drawn just
  // before: berry 1 lands at 225, 77.
  for (int i = 0; i < 9; ++i)
    s += "<circle cx='" + std::to_string(188 + (i * 37) % 38) + "' cy='" + std::to_string(54 + (i * 23) % 34) +
         "' r='5' fill='#d8362b' stroke='#5e0f0a' stroke-width='1.5'/>";
  // A basket of the harvest.
  s += "<path d='M30 150 L70 150 L64 182 L36 182 Z' fill='#c08a4a' stroke='#4a2c12' stroke-width='3'/>"
       "<circle cx='42' cy='146' r='8' fill='#d8362b'/><circle cx='56' cy='144' r='8' fill='#f08a24'/>";
  return s;
}

// Draws each pine as a trunk and three stacked triangles. The list order is the painting order, so
// the two trees standing lowest in the picture come last and overlap the others.
std::string woodSvg() {
  std::string s = kShadow;
  // A copse of pines with felled logs in front.
  const int trees[][3] = {{70, 150, 62}, {186, 140, 66}, {128, 110, 80}, {96, 190, 50}, {170, 196, 46}};
  for (const auto& t : trees) {
    // x is the middle of the trunk, y its upper end, and r the size that trunk and crown are both
    // scaled from.
    const int x = t[0], y = t[1], r = t[2];
    s += "<rect x='" + std::to_string(x - 7) + "' y='" + std::to_string(y) + "' width='14' height='" +
         std::to_string(r / 2) + "' fill='#6b4124' stroke='#2d190b' stroke-width='3'/>";
    // Tiers go from the bottom up, each narrower, higher and lighter, and each covering the tip of
    // the one below. The lowest reaches 6 below y and so hides the top of the trunk.
    for (int tier = 0; tier < 3; ++tier) {
      // Integer arithmetic from left to right, so tier * r is formed before the division. For r 62
      // and y 150 the widths are 62, 47 and 31, the tips at 108, 88 and 67 and the bases at 156,
      // 136 and 115.
      const int w = r - tier * r / 4, top = y - r - tier * r / 3 + r / 3, base = y - tier * r / 3 + 6;
      const char* green = tier == 0 ? "#1f5a2a" : tier == 1 ? "#2a7236" : "#3b8a44";
      s += "<path d='M" + std::to_string(x - w / 2 - 6) + " " + std::to_string(base) + " L" + std::to_string(x) + " " +
           std::to_string(top) + " L" + std::to_string(x + w / 2 + 6) + " " + std::to_string(base) + " Z' fill='" +
           green + "' stroke='#0f2d16' stroke-width='3' stroke-linejoin='round'/>";
    }
  }
  // The logs come last so that they lie in front of the trees.
  s += "<rect x='28' y='206' width='90' height='20' rx='10' fill='#9a6232' stroke='#3f2411' stroke-width='3'/>"
       "<ellipse cx='112' cy='216' rx='9' ry='10' fill='#e7c48b' stroke='#3f2411' stroke-width='3'/>"
       "<rect x='140' y='210' width='80' height='18' rx='9' fill='#b07238' stroke='#3f2411' stroke-width='3'/>"
       "<ellipse cx='214' cy='219' rx='8' ry='9' fill='#e7c48b' stroke='#3f2411' stroke-width='3'/>";
  return s;
}

// ---- the walkers: two frames of 32 x 32 side by side ----

std::string walker(bool soldier, int frame, int x0, const SideColours& side) {
  // The figure is drawn in its own 32 x 32 box and the group moves that box to x0, so both frames
  // share the same coordinates and differ only by the swing.
  const std::string X = std::to_string(x0);
  // Frame 0 spreads the feet to x 10 and 22; any other frame crosses them to 18 and 14. Half of
  // the swing also moves the spear or the pick.
  const int swing = frame == 0 ? 4 : -4;
  std::string s = "<g transform='translate(" + X + " 0)'>";
  s += "<ellipse cx='16' cy='29' rx='9' ry='2.5' fill='#000' fill-opacity='0.35'/>";
  // Legs, swinging the other way in the second frame.
  s += "<path d='M14 21 L" + std::to_string(14 - swing) + " 29 M18 21 L" + std::to_string(18 + swing) +
       " 29' stroke='#3a2414' stroke-width='3.2' stroke-linecap='round'/>";
  const char* body = soldier ? side.soldierTunic : side.workerTunic;
  // The first piece is made a std::string because a literal and a const char* cannot be joined
  // with +.
  s += std::string("<path d='M10 22 L11 13 Q16 10 21 13 L22 22 Z' fill='") + body +
       "' stroke='#2a140a' stroke-width='1.3'/>";
  s += "<circle cx='16' cy='8' r='4.6' fill='#f1c79b' stroke='#5a3a1e' stroke-width='1.1'/>";
  // The side's colours and the gear come in here. The spear's shaft starts at y 6 in the first
  // frame and at 2 in the second, while its lower end stays at 26.
  if (soldier) {
    s += "<path d='M11 7 Q16 0 21 7 Z' fill='#b9c1cc' stroke='#30343a' stroke-width='1'/>";
    s += "<path d='M25 " + std::to_string(4 + swing / 2) + " L25 26' stroke='#6b4a2a' stroke-width='1.8'/>"
         "<path d='M23 " + std::to_string(6 + swing / 2) + " L25 " + std::to_string(1 + swing / 2) + " L27 " +
         std::to_string(6 + swing / 2) + " Z' fill='#e6ebf0' stroke='#30343a' stroke-width='0.7'/>";
    s += std::string("<path d='M5 13 L12 13 L12 19 Q8.5 23 5 19 Z' fill='") + side.shield + "' stroke='" +
         side.shieldEdge + "' stroke-width='1'/>";
  } else {
    s += std::string("<path d='M11 6 Q16 1 21 6 Z' fill='") + side.hat + "'/>";
    // A sack on the back and a pick in the hand.
    s += "<ellipse cx='9' cy='14' rx='4' ry='5' fill='#d9c08a' stroke='#5a4422' stroke-width='1'/>";
    // The swing is subtracted here, the reverse of the spear: the handle runs from y 18 to 8 in
    // the first frame and from 22 to 12 in the second.
    s += "<path d='M22 " + std::to_string(20 - swing / 2) + " L27 " + std::to_string(10 - swing / 2) +
         "' stroke='#6b4a2a' stroke-width='1.8' stroke-linecap='round'/><path d='M23 " +
         std::to_string(9 - swing / 2) + " Q28 7 31 " + std::to_string(12 - swing / 2) +
         "' stroke='#c9ced6' stroke-width='2' fill='none'/>";
  }
  // Closes the group opened at the top; without it the second frame would be nested in the first
  // and the SVG left unbalanced.
  return s + "</g>";
}

// Both frames go into one document, the second moved right by a frame's width, which gives the 64
// x 32 strip.
Image walkers(bool soldier, const SideColours& side) {
  return art::render(64, 32, walker(soldier, 0, 0, side) + walker(soldier, 1, 32, side));
}

// ---- the panel: dark carved planks, tiling from top to bottom ----

Image panelTile() {
  // Four planks of 64 pixels make up the width. The loop sets each pixel of the tile, which is why
  // the gold rule can only be drawn after it.
  const int n = 256;
  assets::ValueNoise grain(71, 8), knots(72, 4);
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int plank = x / 64;
      // Each plank reads the noise 1.7 further on, so the grain breaks off at a gap and does not
      // run on into the next plank.
      const float g = grain.fractal(x / 80.0f + plank * 1.7f, y / 10.0f, 4);
      const float k = knots.fractal(x / 32.0f, y / 32.0f, 2);
      // Only knot noise above 0.7 darkens the wood: with g at 0.5, a k of 0.5 leaves v at 0.725
      // and a k of 0.9 lowers it to 0.525.
      float v = 0.55f + 0.35f * g - 0.25f * std::max(0.0f, k - 0.7f) * 4;
      if (x % 64 < 2 || x % 64 > 61) v *= 0.45f; // the gaps between planks
      // Replaces v and does not multiply it, so it must follow the gaps: the dark gap at x 0 and 1
      // gives way to a ramp from 0.35 to about 0.77 at x 5.
      if (x < 6) v = 0.35f + 0.5f * (x / 6.0f);   // the bevel towards the map
      const Color c = assets::scaled(Color{92, 62, 38, 255}, v);
      img.at(x, y) = c;
    }
  // A gold rule along the edge with the map.
  assets::fillRect(img, 2, 0, 2, n, Color{200, 162, 90, 255});
  return img;
}

// ---- the counter icons (opaque, on the panel's colour) ----

Image counterIcon(const std::string& name, int size) {
  // The icon's 32 units shrink to about 26 and start at 3, so it stays inside the border.
  const std::string body = "<rect width='32' height='32' rx='5' fill='#3b2615' stroke='#c8a25a' stroke-width='1.5'/>"
                           "<g transform='translate(3 3) scale(0.82)'>" + art::icon(name) + "</g>";
  // Rendered straight at the final size and not scaled down from a larger picture, as the same
  // drawing serves for 64 and for 16 pixels.
  Image icon = assets::renderSvg(art::svg(32, 32, body), size, size);
  // The same colour as the rectangle's fill, #3b2615. It fills the corners that the rounding
  // leaves transparent, so the result is opaque.
  Image out(size, size, Color{59, 38, 21, 255});
  assets::composite(out, icon, 0, 0);
  return out;
}

// ---- the map: a meadow with clearings at the bases, fields near the food, forest floor near
// the wood, and tracks between them ----

struct Spot {
  // The centre and the distance at which the spot's effect has faded to nothing.
  float x, y, r;
};
// In map pixels (the picture is a third of the map's size).
constexpr Spot kBases[] = {{100, 100, 110}, {668, 668, 110}};
// The third field lies at 384, 384, where most of the tracks meet.
constexpr Spot kFields[] = {{450, 250, 120}, {400, 600, 120}, {384, 384, 110}};
constexpr Spot kForests[] = {{150, 350, 130}, {650, 350, 130}, {100, 600, 130}};

// 1 at the centre, sinking evenly to 0 at the radius and staying 0 beyond: 55 pixels from a base
// with radius 110 it is 0.5.
float falloff(float x, float y, const Spot& s) {
  const float d = std::hypot(x - s.x, y - s.y) / s.r;
  return std::clamp(1.0f - d, 0.0f, 1.0f);
}

// Projects the point onto the line and clamps t, so past an end the distance is taken to that end:
// for the segment from 0, 0 to 10, 0 the point 13, 4 gives t 1 and distance 5. The two ends must
// differ, or the division is by zero.
float distanceToSegment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

Image mapBackground() {
  const int n = 256;
  // The spots and tracks are given on a 768 grid while the picture has 256 pixels, so one pixel
  // covers 3 units. Changing n changes only the sharpness of the ground, not where things lie.
  const float scale = 768.0f / n;
  assets::ValueNoise meadow(11), detail(12), wobble(13);
  Image img(n, n);
  // Each entry is one straight stretch as start x, y and end x, y. They share end points, so the
  // stretches join into a network.
  const float track[][4] = {{100, 162, 384, 384}, {384, 384, 668, 610}, {384, 384, 450, 250}, {384, 384, 400, 600},
                            {100, 162, 150, 350}, {668, 610, 650, 350}, {150, 350, 100, 600}, {100, 162, 450, 250}};
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) {
      // The half takes the middle of the pixel: pixel 0 stands for 1.5 and pixel 255 for 766.5.
      const float x = (px + 0.5f) * scale, y = (py + 0.5f) * scale;
      const float m = meadow.fractal(x / 160.0f, y / 160.0f, 4);
      const float d = detail.fractal(x / 18.0f, y / 18.0f, 2);
      Color c = assets::mix(Color{74, 128, 46, 255}, Color{118, 160, 62, 255}, m);
      c = assets::scaled(c, 0.88f + 0.24f * d);
      // The strongest spot of each kind counts. Adding them up would make a seam of extra colour
      // where two spots overlap.
      float forest = 0, field = 0, clearing = 0;
      for (const Spot& s : kForests) forest = std::max(forest, falloff(x, y, s));
      for (const Spot& s : kFields) field = std::max(field, falloff(x, y, s));
      for (const Spot& s : kBases) clearing = std::max(clearing, falloff(x, y, s));
      // The factor makes the inside solid: from a falloff of 0.625 on, the forest floor fully
      // hides the meadow. Fields stop at 0.8, so some of the green still shows through. Being
      // mixed in later, a field wins over a forest where they meet.
      if (forest > 0) c = assets::mix(c, assets::scaled(Color{40, 84, 36, 255}, 0.8f + 0.4f * d), std::min(1.0f, forest * 1.6f));
      if (field > 0) c = assets::mix(c, assets::scaled(Color{176, 168, 84, 255}, 0.85f + 0.3f * d), std::min(0.8f, field * 1.4f));
      // Starts far beyond any real distance so that the first stretch replaces it.
      float road = 1e9f;
      for (const auto& t : track) road = std::min(road, distanceToSegment(x, y, t[0], t[1], t[2], t[3]));
      // Bends the edge of the track: noise of 0.5 leaves the distance alone, 0.9 adds 5.6 and so
      // narrows the track there.
      road += (wobble.at(x / 40.0f, y / 40.0f) - 0.5f) * 14;
      // Full strength up to 8 from the middle line, half at 11, nothing from 14 on. In the heart
      // of a forest half of that remains.
      const float onRoad = std::clamp((14 - road) / 6.0f, 0.0f, 1.0f) * (1 - forest * 0.5f);
      const Color dirt = assets::scaled(Color{146, 112, 72, 255}, 0.85f + 0.3f * d);
      // Tracks and clearings share one dirt colour, and the stronger of the two decides, so a
      // track runs into a base without a visible edge.
      c = assets::mix(c, dirt, std::max(onRoad * 0.85f, std::min(1.0f, clearing * 1.8f)));
      img.at(px, py) = c;
    }
  // Tufts of grass and small stones, for a little texture up close.
  assets::ValueNoise scatter(14);
  // The positions come from noise with a fixed seed, so they repeat on each run. They are in the
  // picture's own pixels, not on the 768 grid. Each fifth mark is a stone, 84 of the 420.
  for (int i = 0; i < 420; ++i) {
    const float x = scatter.at(i * 1.37f, 3.1f) * n, y = scatter.at(7.7f, i * 1.91f) * n;
    const bool stone = i % 5 == 0;
    if (stone) assets::fillCircle(img, {x, y}, 0.9f, Color{150, 146, 136, 200});
    else assets::drawLine(img, {x, y}, {x + 0.6f, y - 1.6f}, 0.7f, Color{40, 80, 28, 160});
  }
  return img;
}

// ---- the buttons ----

struct SmallButton {
  // The name within Textures/Gui, written with its capitals as they stand, since some file systems
  // tell Back from back.
  const char* file;
  const char* icon;
  // Three icons serve two buttons each, and this flag is the only difference between their
  // pictures.
  bool recall;
};
const SmallButton kSmall[] = {
    {"bt_wrk.bmp", "worker", false},      {"bt_eq.bmp", "equal", false},
    {"bt_fd_more.bmp", "morefood", false}, {"bt_wd_more.bmp", "morewood", false},
    {"bt_sld.bmp", "soldier", false},      {"bt_sld_atw.bmp", "atw", false},
    {"bt_sld_ats.bmp", "ats", false},      {"bt_sld_atb.bmp", "atb", false},
    {"bt_sld_atw_back.bmp", "atw", true},  {"bt_sld_ats_Back.bmp", "ats", true},
    {"bt_sld_atb_Back.bmp", "atb", true},
};
// A button with a word on it, and therefore the kind that is drawn again for each language.
struct WideButton {
  const char* file;
  const char* icon;
  const char* label;
};
// N_ only marks the labels for the catalogs and leaves them as written. The table is filled once,
// before a catalog is bound, so the lookup waits until the button is drawn.
const WideButton kWide[] = {
    {"btn_kaz.tga", "barracks", N_("Казарма")},
    {"btn_hole.tga", "burrow", N_("Нора")},
    {"btn_tmp.tga", "temple", N_("Храм")},
    {"btn_frg.tga", "forge", N_("Кузница")},
};

// The BMP buttons have no alpha: their corners take the panel's colour.
Image onPanel(const Image& button) {
  Image out(button.width(), button.height(), Color{59, 38, 21, 255});
  assets::composite(out, button, 0, 0);
  return out;
}

}  // namespace

ASSET_GENERATOR(pictures) {
  const fs::path tex = outDir / "Data" / "Textures";
  // Makes the folders with their parents before anything is written; folders that are already
  // there do no harm.
  for (const char* dir : {"Gui", "map", "obj", "pop", "Logo"}) fs::create_directories(tex / dir);
  assets::writeJpeg(tex / "Gui" / "panel.jpg", panelTile(), 92);
  assets::writeBmp(tex / "Gui" / "IC_FOOD.BMP", counterIcon("food", 64));
  assets::writeBmp(tex / "Gui" / "IC_WOOD.BMP", counterIcon("wood", 64));
  assets::writeBmp(tex / "Gui" / "IC_Pop.BMP", counterIcon("people", 16));
  assets::writeBmp(tex / "Gui" / "IC_wrk.BMP", counterIcon("pick", 16));
  assets::writeBmp(tex / "Gui" / "IC_sld.BMP", counterIcon("sword", 16));
  assets::writeJpeg(tex / "map" / "back1.jpg", mapBackground(), 94);
  // These pictures are kept in variables because the sheet at the end shows them again.
  const Image base = art::render(256, 256, baseSvg(kPlayerSide));
  const Image food = art::render(256, 256, foodSvg());
  const Image wood = art::render(256, 256, woodSvg());
  assets::writeTga(tex / "obj" / "BASE.tga", base);
  assets::writeTga(tex / "obj" / "BASE_ai.tga", art::render(256, 256, baseSvg(kComputerSide)));
  assets::writeTga(tex / "obj" / "food.tga", food);
  assets::writeTga(tex / "obj" / "wood.tga", wood);
  const Image worker = walkers(false, kPlayerSide), soldier = walkers(true, kPlayerSide);
  assets::writeTga(tex / "pop" / "wrk.tga", worker);
  assets::writeTga(tex / "pop" / "sld.tga", soldier);
  assets::writeTga(tex / "pop" / "wrk_ai.tga", walkers(false, kComputerSide));
  assets::writeTga(tex / "pop" / "sld_ai.tga", walkers(true, kComputerSide));

  // Put together in passing on each run, but saved only when the environment variable is set.
  Image sheet(1024, 512, Color{40, 40, 40, 255});
  for (const SmallButton& b : kSmall) {
    Image looks[4];
    // Each look is laid on the panel's colour before stacking, since the BMP cannot keep the
    // transparent corners. The looks go from 0 to 3 and end up in that order from top to bottom, a
    // strip of 50 x 200.
    for (int look = 0; look < 4; ++look) looks[look] = onPanel(art::smallButton(b.icon, look, b.recall));
    assets::writeBmp(tex / "Gui" / b.file, art::stackLooks(looks));
  }
  int x = 0;
  for (const WideButton& b : kWide) {
    Image looks[4];
    // The label goes in without a lookup, so these files carry the words as written. They keep
    // their alpha, as TGA can hold it.
    for (int look = 0; look < 4; ++look) looks[look] = art::wideButton(b.icon, b.label, look);
    const Image stacked = art::stackLooks(looks);
    assets::writeTga(tex / "Gui" / b.file, stacked);
    assets::composite(sheet, stacked, 520 + x, 0);
    x += 134;
  }
  // The same buttons in the catalogs' languages ("btn_kaz.en.tga"), which the program takes.
  for (const std::string language : {"en"}) {
    // Must precede the _() in the loop below. The small buttons carry no words and are left out
    // here.
    assets::bindCatalog(outDir, "vessik-game", language);
    for (const WideButton& b : kWide) {
      Image looks[4];
      for (int look = 0; look < 4; ++look) looks[look] = art::wideButton(b.icon, _(b.label), look);
      const fs::path file = b.file;
      // The extension brings its own dot, so only the one before the language is added.
      assets::writeTga(tex / "Gui" / (file.stem().string() + "." + language + file.extension().string()),
                       art::stackLooks(looks));
    }
    // Without this the language would still be bound for whatever is drawn after these buttons.
    kit::stopTranslation();
  }
  if (const char* sheetFile = std::getenv("GAME_PICTURE_SHEET")) {
    assets::composite(sheet, base, 0, 0);
    assets::composite(sheet, food, 256, 0);
    assets::composite(sheet, wood, 0, 256);
    // The walkers are shown at twice their size so that both frames can be judged by eye.
    assets::composite(sheet, assets::resize(worker, 128, 64), 256, 256);
    assets::composite(sheet, assets::resize(soldier, 128, 64), 256, 330);
    assets::composite(sheet, assets::resize(walkers(false, kComputerSide), 128, 64), 384, 256);
    assets::composite(sheet, assets::resize(walkers(true, kComputerSide), 128, 64), 384, 330);
    // The looks were local to the writing loop above, so they are drawn again. Eight strips go in
    // a row, 54 apart: button 3 starts at x 682.
    for (size_t i = 0; i < std::size(kSmall); ++i) {
      Image looks[4];
      for (int look = 0; look < 4; ++look) looks[look] = onPanel(art::smallButton(kSmall[i].icon, look, kSmall[i].recall));
      assets::composite(sheet, art::stackLooks(looks), 520 + static_cast<int>(i % 8) * 54, 180 + static_cast<int>(i / 8) * 204 );
    }
    assets::writePng(sheetFile, sheet);
  }
}
