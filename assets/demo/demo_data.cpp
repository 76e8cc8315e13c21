// The demo's sprite sheet (4 x 2 cells of 32 x 32: four player ships, then a gem, a coin, a
// star and a soft shadow) and its click, toggle and join sounds.
#include <assets/draw.h>
#include <assets/generator.h>
#include <assets/image_file.h>
#include <assets/sound.h>
#include <assets/sound_file.h>
#include <assets/synth.h>

#include <algorithm>
#include <cmath>

using namespace assets;

namespace {

// Cell side in pixels. The drawing functions place their shapes with literals made for 32, such as
// the centre at 16, so changing this alone moves the cells without scaling the pictures.
constexpr int kCell = 32;

// A round little ship: a shaded saucer hull, a glass dome and two engine glows.
void drawShip(Image& sheet, int cx, int cy, Color hull) {
  // The hull spans 1.5 to 30.5 across and 10.5 to 27.5 down inside its cell, leaving room above
  // for the dome.
  const float ox = cx + 16.0f, oy = cy + 19.0f, rx = 14.5f, ry = 8.5f;
  for (int y = cy; y < cy + kCell; ++y)
    for (int x = cx; x < cx + kCell; ++x) {
      float dx = (x + 0.5f - ox) / rx, dy = (y + 0.5f - oy) / ry;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1.0f)
        continue;
      // Lit from the top left, darker towards the rim.
      float light = 1.3f - 0.45f * (dx + dy + 1.0f) * 0.5f - 0.35f * d * d;
      // Distance to the rim in pixels, measured along the wide axis and capped at 1, serves as
      // coverage and smooths the outline: at d = 0.98 it is 0.02 * 14.5 = 0.29.
      float edge = std::min(1.0f, (1.0f - d) * rx);
      sheet.plot(x, y, scaled(hull, light), Blend::Over, edge);
    }
  drawLine(sheet, {ox - 12, oy + 1}, {ox + 12, oy + 1}, 1.0f, scaled(hull, 0.45f));
  fillEllipse(sheet, {ox, oy - 7}, 7, 6, Color::hex(0x9FE4FF, 235));
  fillEllipse(sheet, {ox - 2, oy - 9}, 2.5f, 1.8f, Color::hex(0xFFFFFF, 230));
  fillCircle(sheet, {ox - 7, oy + 4}, 1.8f, Color::hex(0xFFE070), Blend::Add);
  fillCircle(sheet, {ox, oy + 5}, 1.8f, Color::hex(0xFFE070), Blend::Add);
  fillCircle(sheet, {ox + 7, oy + 4}, 1.8f, Color::hex(0xFFE070), Blend::Add);
}

void drawGem(Image& sheet, int cx, int cy) {
  std::vector<Point> outline{{cx + 16.0f, cy + 3.0f}, {cx + 28.0f, cy + 13.0f}, {cx + 16.0f, cy + 29.0f}, {cx + 4.0f, cy + 13.0f}};
  fillPolygon(sheet, outline, Color::hex(0x8A2BE2));
  // Two facets over the base colour, light at the upper right and dark at the lower left; the
  // other two quarters keep the base.
  fillPolygon(sheet, {{cx + 16.0f, cy + 3.0f}, {cx + 28.0f, cy + 13.0f}, {cx + 16.0f, cy + 13.0f}}, Color::hex(0xD9A6FF));
  fillPolygon(sheet, {{cx + 4.0f, cy + 13.0f}, {cx + 16.0f, cy + 13.0f}, {cx + 16.0f, cy + 29.0f}}, Color::hex(0x5B1A9E));
  drawLine(sheet, {cx + 9.0f, cy + 10.0f}, {cx + 14.0f, cy + 6.0f}, 1.5f, Color::hex(0xFFFFFF, 200));
}

void drawCoin(Image& sheet, int cx, int cy) {
  fillCircle(sheet, {cx + 16.0f, cy + 16.0f}, 13, Color::hex(0xB8860B));
  fillCircle(sheet, {cx + 16.0f, cy + 16.0f}, 10.5f, Color::hex(0xFFD34D));
  fillCircle(sheet, {cx + 13.0f, cy + 12.0f}, 4, Color::hex(0xFFF4C0, 200));
  strokeCircle(sheet, {cx + 16.0f, cy + 16.0f}, 7, 1.2f, Color::hex(0xC99A1E));
}

void drawStar(Image& sheet, int cx, int cy) {
  std::vector<Point> star;
  for (int i = 0; i < 10; ++i) {
    // Odd points lie on the inner radius, even ones on the outer, 36 degrees apart. Taking off a
    // quarter turn puts the first tip straight up, at y = 17 - 14 = 3.
    float r = i % 2 ? 6.0f : 14.0f, a = float(M_PI) * (i / 5.0f) - float(M_PI) / 2;
    star.push_back({cx + 16 + r * std::cos(a), cy + 17 + r * std::sin(a)});
  }
  fillPolygon(sheet, star, Color::hex(0xFFF27A));
  fillCircle(sheet, {cx + 16.0f, cy + 17.0f}, 4, Color::hex(0xFFFFFF, 180), Blend::Add);
}

void drawShadow(Image& sheet, int cx, int cy) {
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      float dx = (x + 0.5f - 16) / 15, dy = (y + 0.5f - 16) / 8;
      float d = std::sqrt(dx * dx + dy * dy);
      // Written straight into the sheet without blending. Alpha falls from the middle to zero at
      // the rim: d = 0.5 gives 75, and the pixels nearest the centre get 139.
      if (d < 1)
        sheet.at(cx + x, cy + y) = Color{0, 0, 20, uint8_t(150 * (1 - d))};
    }
}

Sound blip(double fromHz, double toHz, double seconds, float gain) {
  Sound s = tone(Waveform::Triangle, Sweep{fromHz, toHz, true}, seconds);
  decay(s, seconds / 3);
  fadeIn(s, 0.002);
  applyGain(s, gain);
  return s;
}

} // namespace

ASSET_GENERATOR(sprites) {
  Image sheet(4 * kCell, 2 * kCell);
  const Color hulls[] = {Color::hex(0x2EC4F0), Color::hex(0xFF8A3D), Color::hex(0x7BE05A), Color::hex(0xF06AB4)};
  for (int i = 0; i < 4; ++i)
    drawShip(sheet, i * kCell, 0, hulls[i]);
  drawGem(sheet, 0, kCell);
  drawCoin(sheet, kCell, kCell);
  drawStar(sheet, 2 * kCell, kCell);
  drawShadow(sheet, 3 * kCell, kCell);
  writePng(outDir / "sprites.png", sheet);
}

ASSET_GENERATOR(sounds) {
  writeWav(outDir / "click.wav", blip(1200, 700, 0.07, 0.5f));
  Sound toggle = blip(660, 660, 0.06, 0.45f);
  // The second tone, half as high again, enters 0.01 s before the first one ends.
  mixInto(toggle, blip(990, 990, 0.08, 0.45f), 0.05);
  writeWav(outDir / "toggle.wav", toggle);
  // Starts empty and relies on mixInto to lengthen it; the third blip begins at 0.16 s and runs to
  // 0.41 s.
  Sound join;
  for (int i = 0; i < 3; ++i)
    mixInto(join, blip(noteFrequency(72 + 4 * i), noteFrequency(72 + 4 * i), 0.25, 0.35f), 0.08 * i);
  fadeOut(join, 0.05);
  writeWav(outDir / "join.wav", join);
}
