// The menu screens' pictures: the logo, the four views of the planet the menu monitor cycles
// through, and the monitor's static between them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <kit/translation.h>

#include "assets/catalog.h"
#include "assets/draw.h"
#include "assets/generator.h"
#include "assets/image_file.h"
#include "assets/noise.h"
#include "assets/random.h"
#include "assets/sheet.h"
#include "assets/texture.h"
#include "svg_parts.h"

using assets::Color;
using assets::Image;
using defense_assets::num;
using defense_assets::svgPicture;

namespace {

// The markup is built as one string and drawn in order, later shapes over earlier ones. The title
// goes into it unescaped, so it must already be valid SVG text.
Image logo(const std::string& title) {
  const std::string defs =
      "<linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#070b18'/><stop offset='1' "
      "stop-color='#1d1033'/></linearGradient><linearGradient id='ink' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
      "stop-color='#e9fbff'/><stop offset='0.55' stop-color='#6ff3ff'/><stop offset='1' stop-color='#1b7fa8'/>"
      "</linearGradient><radialGradient id='planet' cx='0.35' cy='0.35'><stop offset='0' stop-color='#c58cff'/>"
      "<stop offset='1' stop-color='#3a1468'/></radialGradient>";
  std::string b = "<rect width='512' height='64' fill='url(#sky)'/>";
  // The generator is made afresh with a fixed seed on each call, so the logos of different
  // languages share one star field.
  assets::Random rng(512);
  for (int i = 0; i < 60; ++i)
    b += "<circle cx='" + num(rng.uniform(0, 512)) + "' cy='" + num(rng.uniform(0, 64)) + "' r='" +
         num(rng.uniform(0.3, 1.1)) + "' fill='#ffffff' opacity='" + num(rng.uniform(0.3, 0.9)) + "'/>";
  b += "<circle cx='462' cy='32' r='22' fill='url(#planet)'/><ellipse cx='462' cy='34' rx='36' ry='7' fill='none' "
       "stroke='#e0c8ff' stroke-width='2' opacity='0.7' transform='rotate(-12 462 34)'/>";
  // A black copy shifted by 2, 2 goes down first and shows as a shadow behind the gradient text.
  // Both are centred on x = 236, the middle of the underline from 60 to 412, which ends short of
  // the planet's ring at 462 - 36 = 426.
  b += "<text x='236' y='45' text-anchor='middle' font-family='DejaVu Sans' font-weight='bold' font-size='38' "
       "letter-spacing='6' fill='#000000' opacity='0.6' transform='translate(2 2)'>" + title + "</text>";
  b += "<text x='236' y='45' text-anchor='middle' font-family='DejaVu Sans' font-weight='bold' font-size='38' "
       "letter-spacing='6' fill='url(#ink)' stroke='#0a3346' stroke-width='1'>" + title + "</text>";
  b += "<path d='M60 54 L412 54' stroke='#6ff3ff' stroke-width='1.2' opacity='0.6'/>";
  return svgPicture(512, 64, b, defs);
}

// A view of the planet as the monitor shows it: sky, ringed moon, hills, algae fields, and
// on some views a machine.
Image view(int index) {
  // index must be 0 to 3, as it picks a row of skies.
  constexpr int kSize = 128;
  const Color skies[4][2] = {{Color::hex(0x12061f), Color::hex(0x6a2f5a)},
                             {Color::hex(0x04101e), Color::hex(0x2a5f6a)},
                             {Color::hex(0x150a05), Color::hex(0x7a4020)},
                             {Color::hex(0x060612), Color::hex(0x3a2a6a)}};
  // Painted from back to front: sky, stars, moon, hills, algae, robot. The scan lines come last
  // because they darken every second row of whatever is already there.
  Image img(kSize, kSize);
  assets::linearGradient(img, {0, 0}, {0, 80}, {{0, skies[index][0]}, {1, skies[index][1]}});
  // Stars and algae draw from this one sequence, so changing the number of stars also moves the
  // algae.
  assets::Random rng(40 + index);
  for (int i = 0; i < 40; ++i)
    img.plot(rng.range(0, kSize - 1), rng.range(0, 60), Color{255, 255, 255, static_cast<uint8_t>(rng.range(60, 220))});
  const assets::Point moon{static_cast<float>(25 + 25 * index), static_cast<float>(22 + 6 * (index % 2))};
  assets::fillCircle(img, moon, 11, Color::hex(index % 2 ? 0xd8c0ff : 0xffd0a0));
  // A translucent disc of the upper sky colour, shifted right and up, dims most of the moon and
  // leaves a bright crescent at its lower left.
  assets::fillCircle(img, {moon.x + 4, moon.y - 3}, 10, skies[index][0].withAlpha(150));
  const assets::ValueNoise hills(700 + index);
  for (int layer = 0; layer < 3; ++layer) {
    const Color rock = assets::mix(Color::hex(0x3a2840), Color::hex(0x0d0a12), layer / 2.0f);
    for (int x = 0; x < kSize; ++x) {
      // Base heights are 60, 74 and 88, so each nearer, darker layer covers the foot of the one
      // behind. The layer offsets read other parts of the noise, giving each ridge its own
      // outline.
      const float h = 60 + layer * 14 + 16 * hills.fractal(x * 0.03f + layer * 9.0f, layer * 3.0f, 3);
      for (int y = static_cast<int>(h); y < kSize; ++y) img.at(x, y) = rock;
    }
  }
  // Algae fields glowing in the valley.
  for (int i = 0; i < 30; ++i) {
    const assets::Point p{static_cast<float>(rng.uniform(0, kSize)), static_cast<float>(rng.uniform(100, 126))};
    assets::fillCircle(img, p, static_cast<float>(rng.uniform(1, 3)), Color{90, 255, 150, 200}, assets::Blend::Add);
  }
  // The robot stands away from the moon: x = 84 against 50 in view 1, 36 against 100 in view 3.
  if (index == 1 || index == 3) {
    // A robot on patrol, a silhouette with its lamp.
    const float x = index == 1 ? 84 : 36, y = 104;
    assets::fillRect(img, x - 10, y - 6, 20, 8, Color::hex(0x05060a));
    assets::fillRect(img, x - 12, y + 1, 24, 4, Color::hex(0x101216));
    assets::drawLine(img, {x + 4, y - 6}, {x + 8, y - 18}, 1.2f, Color::hex(0x05060a));
    assets::fillCircle(img, {x + 8, y - 18}, 1.6f, Color{255, 60, 40, 255});
  }
  // Scan lines of the monitor.
  for (int y = 0; y < kSize; y += 2)
    for (int x = 0; x < kSize; ++x) img.at(x, y) = assets::scaled(img.at(x, y), 0.82f);
  return img;
}

std::vector<Image> staticFrames() {
  std::vector<Image> frames;
  for (int f = 0; f < 4; ++f) {
    Image img(128, 128);
    assets::Random rng(900 + f);
    for (int y = 0; y < 128; ++y) {
      // Strips of 8 rows, every fifth one brighter. Frame 0 lights strips 0, 5, 10 and 15, frame 1
      // lights 4, 9 and 14, so the bands climb one strip per frame.
      const float band = (y / 8 + f) % 5 == 0 ? 1.25f : 1.0f;
      for (int x = 0; x < 128; ++x) {
        // In a bright band 235 * 1.25 gives 293, which would wrap to a dark 37 in a byte without
        // the clamp.
        const int v = std::clamp(static_cast<int>(rng.range(20, 235) * band), 0, 255);
        img.at(x, y) = Color{static_cast<uint8_t>(v * 0.9), static_cast<uint8_t>(v), static_cast<uint8_t>(v), 255};
      }
    }
    frames.push_back(std::move(img));
  }
  return frames;
}

}  // namespace

ASSET_GENERATOR(menus) {
  const auto dir = outDir / "Data/Textures";
  // Written before any catalog is bound here, so this loop's translations cannot reach the
  // untagged logo.
  assets::writeJpeg(dir / "Logo.jpg", logo(_("ОБОРОНА")), 94);
  // The logo in the catalogs' languages ("Logo.en.jpg"), for the program to take.
  for (const std::string language : {"en"}) {
    // Must come before the _() call below, which looks the title up at that moment.
    assets::bindCatalog(outDir, "vessik-defense", language);
    assets::writeJpeg(dir / ("Logo." + language + ".jpg"), logo(_("ОБОРОНА")), 94);
    kit::stopTranslation();
  }
  assets::writeJpeg(dir / "MainMenuBG.jpg", assets::makeSheet({view(0), view(1), view(2), view(3)}, 2), 94);
  assets::writeJpeg(dir / "Noise.jpg", assets::makeSheet(staticFrames(), 2), 90);
}
