// Zorbit's pictures: the sandy sea floor, the coral wall, the arrow, the fish, the food, the
// menu buttons and the cursor sheet. Pictures with transparent parts are 32-bit BMPs with
// alpha, which the engine prefers to the colour key.
#include <assets/catalog.h>
#include <assets/draw.h>
#include <assets/filter.h>
#include <assets/generator.h>
#include <assets/image_file.h>
#include <assets/noise.h>
#include <assets/sheet.h>
#include <assets/svg.h>
#include <assets/texture.h>

#include <cmath>
#include <string>

#include <kit/translation.h>

namespace {

using namespace assets;

void save(const std::filesystem::path& dir, const std::string& name, const Image& image, bool alpha = true) {
  writeBmp(dir / "picture" / name, image, alpha ? BmpBits::Rgba32 : BmpBits::Rgb24);
}

// Sea floor: sand under blue water with soft bands of light, tiling every 100 pixels.
Image ground() {
  ValueNoise sand(11, 8);
  HeightField field = noiseField(100, 100, sand, 12.5f, 4, 0.5f);
  Image img = colorize(field, {{0.0f, Color::hex(0x1F5F8B)}, {0.55f, Color::hex(0x2E86C1)}, {1.0f, Color::hex(0x48A9D8)}});
  emboss(img, field, 0.35f);
  // Caustics: bright where a second, coarser noise crosses its middle value.
  ValueNoise light(29, 2);
  const HeightField caustic = noiseField(100, 100, light, 50, 3, 0.5f);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const float band = 1.0f - std::min(1.0f, std::fabs(caustic.at(x, y) - 0.5f) * 14.0f);
      img.at(x, y) = mix(img.at(x, y), Color::hex(0xBFE9FF), 0.35f * band);
    }
  return img;
}

// Coral rock, a 50 x 50 tile with a rim, on the wall's colour key where it is not rock.
Image wall() {
  ValueNoise noise(23, 2);
  HeightField field = noiseField(50, 50, noise, 25, 4, 0.6f);
  Image img = colorize(field, {{0.0f, Color::hex(0x6E2C00)}, {0.5f, Color::hex(0xBA4A00)}, {1.0f, Color::hex(0xF0B27A)}});
  emboss(img, field, 1.2f);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const int edge = std::min(std::min(x, y), std::min(49 - x, 49 - y));
      if (edge < 2) img.at(x, y) = scaled(img.at(x, y), 0.55f);
      else if (edge < 4) img.at(x, y) = scaled(img.at(x, y), 1.2f);
    }
  return img;
}

const char* kArrowSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50" viewBox="0 0 50 50">
  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#fff59d"/><stop offset="1" stop-color="#f9a825"/></linearGradient></defs>
  <circle cx="25" cy="25" r="23" fill="#000" fill-opacity="0.25"/>
  <path d="M8 19 H27 V9 L44 25 L27 41 V31 H8 Z" fill="url(#g)" stroke="#6d4c00" stroke-width="2.5" stroke-linejoin="round"/>
</svg>)svg";

const char* kFishSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="45" height="45" viewBox="0 0 45 45">
  <defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#ffcc80"/><stop offset="0.55" stop-color="#fb8c00"/><stop offset="1" stop-color="#e65100"/></linearGradient></defs>
  <path d="M3 10 L14 22.5 L3 35 Q6 22.5 3 10 Z" fill="#ef6c00" stroke="#7f3300" stroke-width="1.5"/>
  <ellipse cx="26" cy="22.5" rx="16" ry="11" fill="url(#b)" stroke="#7f3300" stroke-width="1.5"/>
  <path d="M20 12 Q26 5 32 12" fill="#ffa726" stroke="#7f3300" stroke-width="1.2"/>
  <path d="M22 14 Q19 22.5 22 31" fill="none" stroke="#fff3e0" stroke-width="2.5"/>
  <circle cx="35" cy="19" r="3.2" fill="#fff"/><circle cx="36" cy="19" r="1.7" fill="#000"/>
  <path d="M39 26 Q37 27.5 35 26.5" fill="none" stroke="#7f3300" stroke-width="1.2"/>
</svg>)svg";

const char* kFoodSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="37" viewBox="0 0 48 37">
  <defs><radialGradient id="p" cx="0.35" cy="0.35" r="0.7">
    <stop offset="0" stop-color="#f1f8e9"/><stop offset="0.4" stop-color="#9ccc65"/><stop offset="1" stop-color="#33691e"/></radialGradient></defs>
  <circle cx="16" cy="21" r="9" fill="url(#p)"/>
  <circle cx="31" cy="15" r="8" fill="url(#p)"/>
  <circle cx="30" cy="27" r="6" fill="url(#p)"/>
  <circle cx="13" cy="18" r="2" fill="#fff" fill-opacity="0.8"/>
</svg>)svg";

std::string buttonSvg(const std::string& label, const std::string& top, const std::string& bottom) {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="192" height="48" viewBox="0 0 192 48">
  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color=")svg" + top + R"svg("/><stop offset="1" stop-color=")svg" + bottom + R"svg("/></linearGradient></defs>
  <rect x="2" y="2" width="188" height="44" rx="22" fill="url(#g)" stroke="#0d3c61" stroke-width="3"/>
  <rect x="12" y="6" width="168" height="14" rx="7" fill="#fff" fill-opacity="0.3"/>
  <circle cx="26" cy="24" r="5" fill="#fff" fill-opacity="0.7"/><circle cx="166" cy="24" r="5" fill="#fff" fill-opacity="0.7"/>
  <text x="96" y="33" font-family="DejaVu Sans" font-weight="bold" font-size="24" text-anchor="middle"
        fill="#fff" stroke="#0d3c61" stroke-width="1">)svg" + label + R"svg(</text>
</svg>)svg";
}

// A pointer: an arrow head with a pulsing glow (menu) or a bubble ring (play).
Image cursorFrame(int frame) {
  Image img(15, 16);
  if (frame >= 1 && frame <= 14) {
    const float pulse = 0.5f + 0.5f * std::sin(frame * 2 * 3.14159f / 14);
    fillPolygon(img, {{0, 0}, {0, 14}, {4, 10.5f}, {7, 15.5f}, {9.5f, 14.5f}, {6.5f, 9.5f}, {11.5f, 9.5f}},
                Color::hex(0x0D3C61));
    fillPolygon(img, {{1.5f, 2.5f}, {1.5f, 11}, {4.3f, 8.6f}, {7.5f, 13.5f}, {8, 13}, {5, 8.2f}, {8.5f, 8.2f}},
                mix(Color::hex(0x4FC3F7), Color::hex(0xFFFFFF), pulse));
  } else {
    // Play: a white pointer (its tip is the point, as the menu's) with a bubble that swells.
    const float phase = static_cast<float>(frame % 15) / 15.0f;
    fillPolygon(img, {{0, 0}, {0, 11}, {3, 8.5f}, {5.5f, 12.5f}, {7.5f, 11.5f}, {5, 7.5f}, {9, 7.5f}},
                Color::hex(0x0D3C61));
    fillPolygon(img, {{1.3f, 2.3f}, {1.3f, 8.6f}, {3.4f, 6.8f}, {6, 10.8f}, {6.4f, 10.4f}, {4, 6.4f}, {6.6f, 6.4f}},
                Color::hex(0xFFFFFF));
    const float r = 1.6f + 1.1f * std::sin(phase * 2 * 3.14159f);
    strokeCircle(img, {11.5f, 12}, r + 0.6f, 1.0f, Color::hex(0xE1F5FE, 230));
  }
  return img;
}

} // namespace

ASSET_GENERATOR(pictures) {
  save(outDir, "bgr.bmp", ground(), false);
  // The wall keeps no transparent part: 24 bits, the key colour unused.
  save(outDir, "bgr2.bmp", wall(), false);
  save(outDir, "vector.bmp", renderSvg(kArrowSvg, 50, 50));
  save(outDir, "sprite.bmp", renderSvg(kFishSvg, 45, 45));
  save(outDir, "points.bmp", renderSvg(kFoodSvg, 48, 37));
  save(outDir, "button1.bmp", renderSvg(buttonSvg(_("Играть"), "#4fc3f7", "#0277bd"), 192, 48));
  save(outDir, "button2.bmp", renderSvg(buttonSvg(_("Выход"), "#ef9a9a", "#c62828"), 192, 48));
  // The same in the catalogs' languages ("button1.en.bmp"), for the program to take.
  for (const std::string language : {"en"}) {
    assets::bindCatalog(outDir, "vessik-arcade", language);
    save(outDir, "button1." + language + ".bmp", renderSvg(buttonSvg(_("Играть"), "#4fc3f7", "#0277bd"), 192, 48));
    save(outDir, "button2." + language + ".bmp", renderSvg(buttonSvg(_("Выход"), "#ef9a9a", "#c62828"), 192, 48));
    kit::stopTranslation();
  }
  // Frames 1..14 for the menu, 40..54 for play, 10 to a row.
  std::vector<Image> frames;
  for (int f = 1; f <= 60; ++f) frames.push_back(cursorFrame(f));
  save(outDir, "cursor.bmp", makeSheet(frames, 10));
}
