// The machines and creatures of the field, 64 x 64 each, seen from above and facing left (the
// way they move at angle 0): the robot, the Command Center, the Artificial Intelligence and
// the Qualification Center with their unfolding dishes, the enemy, the algae, the building
// site, the Defender's weapon, the bullet, the robot lamp and the order icons.
#include <cmath>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/image_file.h"
#include "assets/sheet.h"
#include "svg_parts.h"

using assets::Image;
using defense_assets::glowGradient;
using defense_assets::metalGradient;
using defense_assets::num;
using defense_assets::svgPicture;

namespace {

// A relative path with no leading slash, because std::filesystem replaces outDir instead of
// extending it when the right side of "/" is absolute.
const std::string kDir = "Data/Textures/";

// Two tracks along the body, the links drawn as ribs.
std::string treads(double x, double w, double top, double bottom, double h) {
  // Both tracks share x, w and h and differ just in their top edge. The ribs start 3 units in and
  // step by 4, stopping before x + w - 2 so that a rib 1.6 wide still ends on the track. For the
  // robot (x = 9, w = 46) they stand at 12, 16 ... 52, and the last one ends at 53.6, inside the
  // edge at 55.
  std::string s;
  for (double y : {top, bottom}) {
    s += "<rect x='" + num(x) + "' y='" + num(y) + "' width='" + num(w) + "' height='" + num(h) +
         "' rx='3' fill='#23262b' stroke='#0c0d10' stroke-width='1'/>";
    for (double lx = x + 3; lx < x + w - 2; lx += 4)
      s += "<rect x='" + num(lx) + "' y='" + num(y + 1.5) + "' width='1.6' height='" + num(h - 3) + "' fill='#4a4f57'/>";
  }
  return s;
}

// SVG paints elements in the order they are appended, so each part covers the ones before it. The
// tracks come first and the hull then hides their inner edges. The first argument of each gradient
// helper is the id that the url(#...) fills refer to, so the two must be renamed together.
Image robot() {
  const std::string defs = metalGradient("hull", "#c9d2da", "#5d6873") + glowGradient("eye", "#b4fbff", "#19a7c9");
  std::string b = treads(9, 46, 7, 45, 12);
  b += "<path d='M14 19 L48 17 Q54 17 54 23 L54 41 Q54 47 48 47 L14 45 Q10 44 10 40 L10 24 Q10 20 14 19 Z' "
       "fill='url(#hull)' stroke='#2b3138' stroke-width='1.5'/>";
  // Hazard stripes on the back plate.
  b += "<clipPath id='back'><rect x='44' y='20' width='8' height='24'/></clipPath><g clip-path='url(#back)'>";
  // Each stripe is a slanted band 4 high, repeated every 6, which leaves gaps of 2. The loop runs
  // past both ends of the plate so that the slant leaves no empty corner. The clip path cuts away
  // what falls outside y 20..44, and the stripes for i = 0 to 4 remain visible.
  for (int i = -3; i < 8; ++i)
    b += "<path d='M44 " + num(20 + 6 * i) + " l8 -6 v4 l-8 6 z' fill='#f2c230'/>";
  // The group is closed before the outline is drawn, since the clip would otherwise cut off the
  // outer half of its stroke.
  b += "</g><rect x='44' y='20' width='8' height='24' fill='none' stroke='#2b3138'/>";
  // The sensor head at the front and a cooling grille.
  b += "<path d='M8 26 L20 23 L20 41 L8 38 Z' fill='#3b434c' stroke='#1a1e23'/>";
  b += "<ellipse cx='12' cy='32' rx='3.2' ry='5' fill='url(#eye)'/>";
  for (int i = 0; i < 4; ++i) b += "<rect x='" + num(26 + 4 * i) + "' y='25' width='2' height='14' rx='1' fill='#3d464f'/>";
  b += "<circle cx='38' cy='32' r='3' fill='#8b97a3' stroke='#2b3138'/>";
  return svgPicture(64, 64, b, defs);
}

// Built in the same layers as the robot: tracks, hull, the cab over the hull's left end, then the
// round core with its arm. The ids "hull" and "core" also occur in other pictures, which is fine
// because each picture passes its own defs.
Image commandCenter() {
  const std::string defs = metalGradient("hull", "#d7e2d5", "#4f6150") + glowGradient("core", "#d8ffcf", "#21d14a") +
                           metalGradient("cab", "#7e8b93", "#2a3035");
  std::string b = treads(6, 52, 2, 50, 12);
  b += "<path d='M16 10 L46 10 L58 22 L58 42 L46 54 L16 54 L6 42 L6 22 Z' fill='url(#hull)' stroke='#263026' "
       "stroke-width='1.6'/>";
  b += "<path d='M6 24 L16 14 L22 14 L22 50 L16 50 L6 40 Z' fill='url(#cab)' stroke='#1b2124'/>";
  b += "<rect x='8' y='27' width='4' height='10' rx='1' fill='#7ff0ff' opacity='0.9'/>";
  b += "<circle cx='38' cy='32' r='12' fill='#3a463b' stroke='#1c231c' stroke-width='1.4'/>";
  b += "<circle cx='38' cy='32' r='8' fill='url(#core)'/>";
  b += "<path d='M38 32 L52 20' stroke='#c7d0c6' stroke-width='2'/><circle cx='52' cy='20' r='3' fill='#e8eee6' "
       "stroke='#3a463b'/>";
  // The marks start at x = 26, 35 and 44. The last ends at x = 50, just where the hull's sloping
  // lower right edge passes at y = 50, so a wider mark or step would stick out over the edge.
  for (int i = 0; i < 3; ++i) b += "<rect x='" + num(26 + 9 * i) + "' y='48' width='6' height='2' fill='#f2c230'/>";
  return svgPicture(64, 64, b, defs);
}

// The dish of the Artificial Intelligence and the Qualification Center, unfolded by `open` (0..1).
std::string dish(double open, const std::string& colour) {
  // A closed dish adds no markup at all. Any value above zero starts at a visible size: with open
  // = 1/18, r is about 6.9 and the opacity about 0.39. Fully open gives r = 22 and opacity 1.
  // Values above 1 are not clamped.
  if (open <= 0) return {};
  const double r = 6 + 16 * open;
  std::string s = "<g opacity='" + num(0.35 + 0.65 * open) + "'>";
  // The dish is about half as wide as it is tall, so it looks turned to the left. All its parts
  // are multiples of r and grow together. At r = 22 it spans y 10..54, and the feed at the end of
  // its arm sits at x = 12.2.
  s += "<ellipse cx='32' cy='32' rx='" + num(r * 0.55) + "' ry='" + num(r) +
       "' fill='#dfe6ee' fill-opacity='0.85' stroke='#56616c' stroke-width='1.4'/>";
  s += "<ellipse cx='32' cy='32' rx='" + num(r * 0.32) + "' ry='" + num(r * 0.62) +
       "' fill='none' stroke='#8c98a4' stroke-width='1'/>";
  s += "<path d='M32 32 L" + num(32 - r * 0.9) + " 32' stroke='#56616c' stroke-width='1.6'/>";
  s += "<circle cx='" + num(32 - r * 0.9) + "' cy='32' r='2.4' fill='" + colour + "'/>";
  return s + "</g>";
}

// Draws one stage of the unfolding. The pad and its red marks stay fixed, while the core's radius
// grows from 10 to 13 and the dish opens above it. The dish is appended last so that it covers the
// core.
Image aiBase(double open) {
  const std::string defs = metalGradient("pad", "#b7c0cc", "#454d59") + glowGradient("core", "#ffd9d2", "#ff2a1a");
  std::string b = "<path d='M20 3 L44 3 L61 20 L61 44 L44 61 L20 61 L3 44 L3 20 Z' fill='url(#pad)' "
                  "stroke='#20252c' stroke-width='1.6'/>";
  b += "<path d='M23 10 L41 10 L54 23 L54 41 L41 54 L23 54 L10 41 L10 23 Z' fill='#2c323b' stroke='#121519'/>";
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    // The transform applies from right to left: the mark, drawn around the origin, is turned first
    // and then moved to the centre (32, 32). SVG wants degrees, so the angle is converted back
    // from radians, giving steps of 45.
    b += "<rect x='-2' y='-26' width='4' height='7' fill='#e04a3a' transform='translate(32 32) rotate(" +
         num(a * 180 / M_PI) + ")'/>";
  }
  b += "<circle cx='32' cy='32' r='" + num(10 + 3 * open) + "' fill='url(#core)'/>";
  b += "<circle cx='32' cy='32' r='5' fill='#fff4ef'/>";
  b += dish(open, "#ff4a30");
  return svgPicture(64, 64, b, defs);
}

Image qualificationBase(double open) {
  const std::string defs = metalGradient("pad", "#cfc4e4", "#4b3f66") + glowGradient("core", "#f0e0ff", "#9a4dff");
  std::string b = "<rect x='4' y='4' width='56' height='56' rx='6' fill='url(#pad)' stroke='#221a33' stroke-width='1.6'/>";
  b += "<rect x='11' y='11' width='42' height='42' rx='4' fill='#2b2340' stroke='#140f20'/>";
  for (int i = 0; i < 4; ++i)
    b += "<path d='M28 5 L36 5 L34 11 L30 11 Z' fill='#f2c230' transform='rotate(" + std::to_string(90 * i) +
         " 32 32)'/>";
  b += "<circle cx='32' cy='32' r='" + num(9 + 3 * open) + "' fill='url(#core)'/>";
  b += "<path d='M26 36 L32 24 L38 36 Z' fill='none' stroke='#f6efff' stroke-width='2'/>";
  // The dish opens to 0.8 at most, giving r = 18.8, which is smaller than the one on aiBase. The
  // 0.8 and the colour are repeated in the switchingFrames call for QPlatform.tga and must stay
  // equal to these.
  b += dish(open * 0.8, "#b77bff");
  return svgPicture(64, 64, b, defs);
}

// No defs are passed because the dish uses plain colours and no gradient.
Image dishOnly(double scale, const std::string& colour) { return svgPicture(64, 64, dish(scale, colour)); }

// Frames 1..n-1 unfold the dish, frame n is the dish alone (drawn turning over frame 1).
std::vector<Image> switchingFrames(int switching, Image (*base)(double), const std::string& colour, double dishScale) {
  // Returns switching + 1 pictures. The colour and dishScale must match what base itself passes to
  // dish(), so that the lone dish looks the same as the one in the last unfolding frame.
  std::vector<Image> frames;
  // The cast keeps the division out of integers, where every step but the last would give 0. With
  // 19 steps, f = 0, 9 and 18 give 0, 0.5 and 1. The divisor is switching - 1, so at least two
  // steps are needed.
  for (int f = 0; f < switching; ++f) frames.push_back(base(static_cast<double>(f) / (switching - 1)));
  // Frame 1 is shown under the turning dish: the base closed.
  frames.push_back(dishOnly(dishScale, colour));
  return frames;
}

Image enemy() {
  const std::string defs = metalGradient("shell", "#d15a8c", "#3d0b2c") + glowGradient("spot", "#fff38a", "#ff7b00");
  std::string b;
  // Six legs, bent back, and two mandibles at the front (left).
  for (int side : {-1, 1})
    for (int i = 0; i < 3; ++i) {
      // The side mirrors each leg about the line y = 32, and the knee and foot lie further right,
      // towards the tail. For side = -1 and i = 1 the leg runs from (33, 24) over (38, 12) to (44,
      // 7). The body is drawn afterwards, over the legs.
      const double x = 24 + 9 * i, y = 32 + side * 8;
      b += "<path d='M" + num(x) + " " + num(y) + " L" + num(x + 5) + " " + num(32 + side * 20) + " L" + num(x + 11) +
           " " + num(32 + side * 25) + "' fill='none' stroke='#2a0820' stroke-width='3' stroke-linecap='round'/>";
    }
  b += "<path d='M12 27 Q4 24 3 30 M12 37 Q4 40 3 34' stroke='#2a0820' stroke-width='2.6' fill='none' "
       "stroke-linecap='round'/>";
  b += "<ellipse cx='38' cy='32' rx='17' ry='12' fill='url(#shell)' stroke='#1e0516' stroke-width='1.5'/>";
  b += "<path d='M24 32 L54 32' stroke='#1e0516' stroke-width='1.2'/>";
  b += "<ellipse cx='17' cy='32' rx='8' ry='7' fill='#7a1d4f' stroke='#1e0516' stroke-width='1.4'/>";
  b += "<circle cx='13' cy='29' r='2' fill='#ffec5c'/><circle cx='13' cy='35' r='2' fill='#ffec5c'/>";
  for (auto [x, y] : std::vector<std::pair<int, int>>{{34, 26}, {44, 27}, {34, 38}, {44, 37}})
    b += "<circle cx='" + std::to_string(x) + "' cy='" + std::to_string(y) + "' r='2.6' fill='url(#spot)'/>";
  return svgPicture(64, 64, b, defs);
}

// The algae grow in shallow pools: three looks of glowing fronds.
Image alga(int look) {
  // The look indexes this array without a check, so it must be 0, 1 or 2. It also sets the number
  // of fronds (7, 9 or 11), turns the whole plant by 0.7 radians per step and shifts the lengths.
  const char* tips[3] = {"#5cff7a", "#d6ff4a", "#4ad8ff"};
  const std::string defs = glowGradient("pool", "#1e6f73", "#0b2e35") + glowGradient("tip", "#eaffc2", tips[look]);
  std::string b = "<ellipse cx='32' cy='34' rx='27' ry='24' fill='url(#pool)'/>";
  const int fronds = 7 + 2 * look;
  for (int i = 0; i < fronds; ++i) {
    const double a = (i * 2 * M_PI / fronds) + look * 0.7;
    // The fractional part lies in 0..1, so lengths run from 14 to just under 21. Steps of 0.618
    // make consecutive fronds differ by about 2.7 or 4.3, which looks irregular without a random
    // generator. For look 0 and i = 2, 1.236 becomes 0.236 and the length is about 15.7.
    const double len = 14 + 7 * std::fmod(i * 0.618 + look * 0.3, 1.0);
    const double ex = 32 + std::cos(a) * len, ey = 33 + std::sin(a) * len;
    // The control point sits at 60% of the length and half a radian ahead, which bends all the
    // fronds the same way round.
    const double cx = 32 + std::cos(a + 0.5) * len * 0.6, cy = 33 + std::sin(a + 0.5) * len * 0.6;
    b += "<path d='M32 33 Q" + num(cx) + " " + num(cy) + " " + num(ex) + " " + num(ey) +
         "' stroke='#2bbf63' stroke-width='3.2' fill='none' stroke-linecap='round'/>";
    // The same curve again, thinner and lighter, as a highlight along the frond. Both paths need
    // identical points.
    b += "<path d='M32 33 Q" + num(cx) + " " + num(cy) + " " + num(ex) + " " + num(ey) +
         "' stroke='#8dffb0' stroke-width='1' fill='none' stroke-linecap='round'/>";
    b += "<circle cx='" + num(ex) + "' cy='" + num(ey) + "' r='3' fill='url(#tip)'/>";
  }
  b += "<circle cx='32' cy='33' r='5' fill='#155c3a' stroke='#7dffab' stroke-width='1'/>";
  return svgPicture(64, 64, b, defs);
}

Image buildingSite() {
  std::string b = "<rect x='6' y='6' width='52' height='52' fill='#3a3327' fill-opacity='0.7' stroke='#f2c230' "
                  "stroke-width='2' stroke-dasharray='6 4'/>";
  // One corner bracket is drawn at the top left and turned about the centre by 0, 90, 180 and 270
  // degrees to reach the other corners.
  for (int i = 0; i < 4; ++i)
    b += "<path d='M6 6 h12 v4 h-8 v8 h-4 z' fill='#f2c230' transform='rotate(" + std::to_string(90 * i) + " 32 32)'/>";
  b += "<path d='M16 48 L16 18 L48 18 M16 18 L30 32 L16 46 M30 32 L48 18' stroke='#a8b3bd' stroke-width='2.4' "
       "fill='none'/>";
  b += "<rect x='36' y='36' width='14' height='12' fill='#5d6873' stroke='#262b30'/>";
  b += "<path d='M48 18 L48 30' stroke='#a8b3bd' stroke-width='1.2'/><rect x='45' y='30' width='6' height='4' "
       "fill='#f2c230'/>";
  return svgPicture(64, 64, b);
}

// The Defender's turret: a barrel pointing left that charges up (frames 1..3).
std::vector<Image> weaponFrames() {
  std::vector<Image> frames;
  // These pictures are 32 x 32, with the turret's hub at the centre (16, 16). The charge grows
  // through radii 2.5, 4.3 and 6.1, staying inside the hub's radius of 8, and the last frame also
  // lights the muzzle.
  for (int f = 0; f < 3; ++f) {
    const std::string defs = glowGradient("charge", "#e6fbff", "#22b8ff");
    std::string b = "<rect x='2' y='13' width='15' height='6' rx='2' fill='#6b7682' stroke='#1d2227'/>";
    b += "<rect x='1' y='14.5' width='4' height='3' fill='#2a3037'/>";
    b += "<circle cx='16' cy='16' r='8' fill='#8c98a4' stroke='#1d2227' stroke-width='1.3'/>";
    b += "<circle cx='16' cy='16' r='" + num(2.5 + 1.8 * f) + "' fill='url(#charge)'/>";
    if (f == 2) b += "<circle cx='3' cy='16' r='3.2' fill='url(#charge)'/>";
    frames.push_back(svgPicture(32, 32, b, defs));
  }
  return frames;
}

Image bullet() {
  // The gradient runs from left to right because y1 and y2 default to 0. White at the head fades
  // to full transparency at the tail, matching a bullet that flies left.
  const std::string defs = "<linearGradient id='trail' x1='0' x2='1'><stop offset='0' stop-color='#ffffff'/>"
                           "<stop offset='0.3' stop-color='#7fe8ff'/><stop offset='1' stop-color='#0090ff' "
                           "stop-opacity='0'/></linearGradient>" +
                           glowGradient("halo", "#bff4ff", "#1aa0ff");
  std::string b = "<ellipse cx='14' cy='16' rx='12' ry='6' fill='url(#halo)' opacity='0.6'/>";
  b += "<path d='M6 16 Q8 13 12 14 L28 15.3 L28 16.7 L12 18 Q8 19 6 16 Z' fill='url(#trail)'/>";
  b += "<circle cx='8' cy='16' r='2.2' fill='#ffffff'/>";
  return svgPicture(32, 32, b, defs);
}

std::vector<Image> lampFrames() {
  std::vector<Image> frames;
  // The order of the colours is the order of the frames: red first, then green.
  for (const char* colour : {"#ff3b2f", "#39ff6a"}) {
    const std::string defs = glowGradient("lamp", "#ffffff", colour);
    frames.push_back(svgPicture(7, 7, "<circle cx='3.5' cy='3.5' r='3.4' fill='" + std::string(colour) +
                                          "' opacity='0.6'/><circle cx='3.5' cy='3.5' r='2.2' fill='url(#lamp)'/>",
                                defs));
  }
  return frames;
}

// The order icons: 1 the Qualification Center to build, 2 the Defender qualification.
std::vector<Image> orderIcons() {
  const std::string frame = "<rect x='2' y='2' width='60' height='60' rx='6' fill='#17202b' stroke='#6f8fa8' "
                            "stroke-width='2'/>";
  Image centre = qualificationBase(0.6);
  Image icon1 = svgPicture(64, 64, frame);
  Image scaledCentre(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Shrinks the picture to 48 x 48 about its centre by looking up a source pixel for each
      // target pixel. The multiplication must come before the division, since 64 / 48 is 1 in
      // integers. x = 8 reads column 0 and x = 55 reads column 62, while x = 7 and x = 56 fall
      // outside and are skipped, leaving a margin for the frame.
      const int sx = 32 + (x - 32) * 64 / 48, sy = 32 + (y - 32) * 64 / 48;
      if (sx >= 0 && sy >= 0 && sx < 64 && sy < 64) scaledCentre.at(x, y) = centre.at(sx, sy);
    }
  assets::composite(icon1, scaledCentre, 0, 0);
  const std::string shield =
      frame + "<path d='M32 10 L50 17 L48 36 Q44 50 32 56 Q20 50 16 36 L14 17 Z' fill='#2d6fb5' stroke='#bfe3ff' "
              "stroke-width='2'/><path d='M18 33 L40 33' stroke='#e6fbff' stroke-width='4' stroke-linecap='round'/>"
              "<circle cx='42' cy='33' r='6' fill='#8c98a4' stroke='#1d2227'/><circle cx='42' cy='33' r='3' "
              "fill='#7fe8ff'/>";
  return {icon1, svgPicture(64, 64, shield)};
}

void writeSheet(const std::filesystem::path& file, const std::vector<Image>& frames, int columns) {
  assets::writeTga(file, assets::makeSheet(frames, columns));
}

}  // namespace

ASSET_GENERATOR(machines) {
  const auto dir = outDir / kDir;
  assets::writeTga(dir / "Platform.tga", robot());
  assets::writeTga(dir / "CCPlatform.tga", commandCenter());
  // 19 unfolding steps plus the lone dish make 20 pictures, or four full rows of 5. The next sheet
  // has 15 + 1 = 16, or four rows of 4. A changed step count needs a matching column count to keep
  // the rows full.
  writeSheet(dir / "MainPlatform.tga", switchingFrames(19, aiBase, "#ff4a30", 1.0), 5);
  writeSheet(dir / "QPlatform.tga", switchingFrames(15, qualificationBase, "#b77bff", 0.8), 4);
  assets::writeTga(dir / "Enemy.tga", enemy());
  writeSheet(dir / "Grass.tga", {alga(0), alga(1), alga(2)}, 3);
  assets::writeTga(dir / "Build.tga", buildingSite());
  writeSheet(dir / "Weapons.tga", weaponFrames(), 3);
  assets::writeTga(dir / "Bullet.tga", bullet());
  writeSheet(dir / "Signals.tga", lampFrames(), 2);
  writeSheet(dir / "BildImages.tga", orderIcons(), 2);
}
