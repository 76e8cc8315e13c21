/*
 * Builds button pictures as SVG text and has them rendered to pixels. A button starts with the
 * background for one of four looks, adds an icon and perhaps a label, and is then wrapped in a
 * document and rendered. Icons are fragments drawn in a box of about 32 by 32 units, and some are
 * templates whose capital words are replaced by other icons. The look number indexes one shared
 * table and also steers highlights, grey filter and text colour, so these places must agree. The
 * four looks of a button can finally be stacked into one tall picture.
 */
#include "art.h"

#include <map>
#include <stdexcept>

#include "assets/svg.h"

namespace art {

// The viewBox equals the pixel size, so one unit in body is one pixel. The body goes in unchanged
// and has to be well-formed SVG.
std::string svg(int width, int height, std::string_view body) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h + "' viewBox='0 0 " + w + " " + h +
         "'>" + std::string(body) + "</svg>";
}

assets::Image render(int width, int height, std::string_view body) {
  return assets::renderSvg(svg(width, height, body), width, height);
}

// Looks the name up, then fills the template words in a copy, since the table must keep them for
// the next call. An unknown name throws std::invalid_argument. The result has no svg element of
// its own, so a caller can put it inside a group that moves, scales or greys it.
std::string icon(std::string_view name) {
  // Built once, on the first call. Capital words such as FOOD or UP are template marks, so
  // ordinary icon markup must not contain them; the single capital letters of path commands do no
  // harm.
  static const std::map<std::string_view, std::string> icons = {
      {"worker",
       "<circle cx='13' cy='8' r='5' fill='#f1c79b' stroke='#5a3a1e' stroke-width='1.2'/>"
       "<path d='M8 6 Q13 0 18 6 Z' fill='#8a5a2b'/>"
       "<path d='M7 28 L8 16 Q13 13 18 16 L19 28 Z' fill='#a0652c' stroke='#4a2c12' stroke-width='1.2'/>"
       "<path d='M20 4 L29 13' stroke='#6b4a2a' stroke-width='2.4' stroke-linecap='round'/>"
       "<path d='M24 3 Q30 5 31 11 L27 8 Q25 5 21 5 Z' fill='#c9ced6' stroke='#3b3f46' stroke-width='1'/>"},
      {"soldier",
       "<path d='M7 9 Q13 1 19 9 L19 11 L7 11 Z' fill='#b9c1cc' stroke='#30343a' stroke-width='1.2'/>"
       "<circle cx='13' cy='12' r='4' fill='#f1c79b' stroke='#5a3a1e' stroke-width='1'/>"
       "<path d='M6 29 L7 17 Q13 14 19 17 L20 29 Z' fill='#8e2a25' stroke='#3a0f0c' stroke-width='1.2'/>"
       "<path d='M25 2 L25 27' stroke='#6b4a2a' stroke-width='2'/><path d='M22 6 L25 0 L28 6 Z' fill='#dfe4ea' stroke='#3b3f46' stroke-width='0.8'/>"
       "<path d='M2 17 L10 17 L10 24 Q6 29 2 24 Z' fill='#c99a2e' stroke='#4a3508' stroke-width='1.2'/>"},
      {"food",
       "<path d='M16 9 Q9 4 5 10 Q1 18 7 25 Q12 30 16 27 Q20 30 25 25 Q31 18 27 10 Q23 4 16 9 Z' fill='#d8362b' stroke='#5e0f0a' stroke-width='1.4'/>"
       "<path d='M11 11 Q8 14 9 18' stroke='#ff9c8a' stroke-width='2' fill='none' stroke-linecap='round'/>"
       "<path d='M16 9 Q16 5 18 2' stroke='#5a3a1e' stroke-width='1.8' fill='none'/>"
       "<path d='M18 5 Q24 1 27 5 Q22 8 18 5 Z' fill='#4caf3a' stroke='#1f5a16' stroke-width='1'/>"},
      {"wood",
       "<rect x='3' y='16' width='24' height='9' rx='4' fill='#9a6232' stroke='#3f2411' stroke-width='1.3'/>"
       "<rect x='6' y='7' width='24' height='9' rx='4' fill='#b07238' stroke='#3f2411' stroke-width='1.3'/>"
       "<ellipse cx='26' cy='11.5' rx='3.6' ry='4.3' fill='#e7c48b' stroke='#3f2411' stroke-width='1.1'/>"
       "<ellipse cx='26' cy='11.5' rx='1.5' ry='2' fill='none' stroke='#a9793f' stroke-width='0.8'/>"
       "<ellipse cx='23' cy='20.5' rx='3.6' ry='4.3' fill='#e7c48b' stroke='#3f2411' stroke-width='1.1'/>"
       "<ellipse cx='23' cy='20.5' rx='1.5' ry='2' fill='none' stroke='#a9793f' stroke-width='0.8'/>"},
      {"people",
       "<circle cx='10' cy='9' r='4.5' fill='#f1c79b' stroke='#5a3a1e' stroke-width='1.2'/>"
       "<circle cx='22' cy='9' r='4.5' fill='#e9b887' stroke='#5a3a1e' stroke-width='1.2'/>"
       "<path d='M3 28 Q4 15 10 15 Q16 15 17 28 Z' fill='#4f7fb8' stroke='#1d3550' stroke-width='1.2'/>"
       "<path d='M15 28 Q16 15 22 15 Q28 15 29 28 Z' fill='#6b9a45' stroke='#29411a' stroke-width='1.2'/>"},
      {"pick",
       "<path d='M8 28 L22 8' stroke='#6b4a2a' stroke-width='3.5' stroke-linecap='round'/>"
       "<path d='M10 6 Q20 1 30 10 Q21 6 14 10 Z' fill='#c9ced6' stroke='#3b3f46' stroke-width='1.2'/>"},
      {"sword",
       "<path d='M24 3 L28 4 L27 8 L12 23 L9 20 Z' fill='#dfe4ea' stroke='#3b3f46' stroke-width='1.2'/>"
       "<path d='M6 17 L15 26' stroke='#c99a2e' stroke-width='3' stroke-linecap='round'/>"
       "<path d='M10 22 L4 28' stroke='#6b4a2a' stroke-width='3.4' stroke-linecap='round'/>"},
      {"swords",
       "<path d='M24 3 L28 4 L27 8 L12 23 L9 20 Z' fill='#dfe4ea' stroke='#3b3f46' stroke-width='1.1'/>"
       "<path d='M8 3 L4 4 L5 8 L20 23 L23 20 Z' fill='#dfe4ea' stroke='#3b3f46' stroke-width='1.1'/>"
       "<path d='M6 17 L15 26 M26 17 L17 26' stroke='#c99a2e' stroke-width='2.6' stroke-linecap='round'/>"
       "<path d='M10 22 L4 28 M22 22 L28 28' stroke='#6b4a2a' stroke-width='3' stroke-linecap='round'/>"},
      {"cave",
       "<path d='M1 29 Q4 8 16 5 Q28 8 31 29 Z' fill='#8b8176' stroke='#3a332c' stroke-width='1.3'/>"
       "<path d='M9 29 Q9 17 16 16 Q23 17 23 29 Z' fill='#1c1410'/>"
       "<path d='M6 14 Q10 10 13 12 M20 10 Q24 11 26 15' stroke='#b3a899' stroke-width='1.3' fill='none'/>"},
      {"barracks",
       "<path d='M2 16 L16 6 L30 16 Z' fill='#8e2a25' stroke='#3a0f0c' stroke-width='1.2'/>"
       "<rect x='5' y='16' width='22' height='13' fill='#a0744a' stroke='#3f2411' stroke-width='1.2'/>"
       "<rect x='13' y='20' width='6' height='9' fill='#2a1a0e'/>"
       "<path d='M16 6 L16 0' stroke='#3f2411' stroke-width='1.3'/><path d='M16 0 L23 2 L16 4 Z' fill='#f2c230'/>"},
      {"burrow",
       "<path d='M0 29 Q3 13 16 12 Q29 13 32 29 Z' fill='#6f8f3a' stroke='#2f3f16' stroke-width='1.2'/>"
       "<circle cx='16' cy='24' r='6.5' fill='#6b4124' stroke='#2d190b' stroke-width='1.2'/>"
       "<circle cx='16' cy='24' r='4' fill='#1c1410'/><circle cx='19' cy='24.5' r='0.9' fill='#f2c230'/>"
       "<path d='M6 16 L7 12 M26 16 L25 11 M20 13 L21 9' stroke='#2f3f16' stroke-width='1.3'/>"},
      {"temple",
       "<path d='M2 11 L16 3 L30 11 Z' fill='#e8e1cf' stroke='#4b4638' stroke-width='1.2'/>"
       "<rect x='4' y='11' width='24' height='3' fill='#d8cfb8' stroke='#4b4638' stroke-width='1'/>"
       "<path d='M7 14 L7 26 M13 14 L13 26 M19 14 L19 26 M25 14 L25 26' stroke='#d8cfb8' stroke-width='3.2'/>"
       "<rect x='3' y='26' width='26' height='4' fill='#cfc5ab' stroke='#4b4638' stroke-width='1'/>"},
      {"forge",
       "<path d='M4 16 L28 16 L24 20 L20 20 L21 26 L26 28 L6 28 L11 26 L12 20 L6 20 Z' fill='#4a4f57' stroke='#1b1d21' stroke-width='1.2'/>"
       "<path d='M14 13 L25 2' stroke='#6b4a2a' stroke-width='2.8' stroke-linecap='round'/>"
       "<rect x='20' y='0' width='9' height='6' rx='1' transform='rotate(45 24.5 3)' fill='#9aa2ad' stroke='#1b1d21' stroke-width='1'/>"
       "<circle cx='9' cy='11' r='1.3' fill='#ffb23a'/><circle cx='6' cy='8' r='0.9' fill='#ff7b1f'/>"},
      {"equal",
       "<g transform='translate(0 0) scale(0.55)'>FOOD</g><g transform='translate(15 15) scale(0.55)'>WOOD</g>"
       "<path d='M17 6 L27 6 M17 10 L27 10' stroke='#f6e7b0' stroke-width='2.2'/>"},
      {"morefood", "<g transform='translate(1 4) scale(0.8)'>FOOD</g>UP"},
      {"morewood", "<g transform='translate(1 4) scale(0.8)'>WOOD</g>UP"},
      {"atw", "<g transform='translate(0 4) scale(0.8)'>WORKER</g><g transform='translate(12 8) scale(0.65)'>SWORD</g>"},
      {"ats", "<g transform='translate(0 4) scale(0.8)'>SOLDIER</g><g transform='translate(12 8) scale(0.65)'>SWORD</g>"},
      {"atb", "<g transform='translate(0 6) scale(0.8)'>CAVE</g><g transform='translate(12 6) scale(0.65)'>SWORD</g>"},
  };
  const auto it = icons.find(name);
  if (it == icons.end()) throw std::invalid_argument("no icon " + std::string(name));
  std::string out = it->second;
  const std::pair<const char*, const char*> parts[] = {{"FOOD", "food"},     {"WOOD", "wood"},   {"WORKER", "worker"},
                                                       {"SOLDIER", "soldier"}, {"SWORD", "sword"}, {"CAVE", "cave"}};
  // Searches from the start again after each replacement, which ends only because the inserted
  // icons hold no marks themselves. For atw, WORKER becomes the worker drawing at scale 0.8 and
  // SWORD the sword at 0.65, shifted to the lower right.
  for (const auto& [key, part] : parts)
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key))
      out.replace(at, std::string_view(key).size(), icon(part));
  // The same path twice: the wide dark stroke lies beneath the thin light one and shows about (4.5
  // - 2.4) / 2 = 1 unit on either side as an outline.
  const std::string up =
      "<path d='M26 20 L26 7 M21 12 L26 6 L31 12' stroke='#2a1a0e' stroke-width='4.5' fill='none' stroke-linecap='round'/>"
      "<path d='M26 20 L26 7 M21 12 L26 6 L31 12' stroke='#9bea6a' stroke-width='2.4' fill='none' stroke-linecap='round'/>";
  if (size_t at = out.find("UP"); at != std::string::npos) out.replace(at, 2, up);
  return out;
}

namespace {

struct Look {
  const char* top;
  const char* bottom;
  const char* rim;
  // Units by which icon and label move right and down; 1.5 in look 2 makes the content sink with
  // the button.
  float shift;
  const char* glow;
};

// The position is the look number used throughout: 0 plain, 1 bright with a glow, 2 dark at the
// top and shifted, 3 grey. Functions index the table directly, so a look must be 0 to 3.
const Look kLooks[4] = {
    {"#6b4a2c", "#3b2615", "#c8a25a", 0, "none"},
    {"#8a6238", "#4c3119", "#ffd97a", 0, "#ffe9a8"},
    {"#2f1e10", "#4a311b", "#a9853f", 1.5f, "none"},
    {"#5a5650", "#3a3835", "#8d8a84", 0, "none"},
};

// Background and frame of a button, painted from back to front. Its gradient has the fixed id g,
// so a document may contain one face and the icons must not use that id.
std::string face(int w, int h, int look, float radius) {
  const Look& l = kLooks[look];
  const std::string W = std::to_string(w), H = std::to_string(h), R = std::to_string(radius);
  std::string s =
      "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='" + std::string(l.top) +
      "'/><stop offset='1' stop-color='" + l.bottom +
      "'/></linearGradient></defs>"
      "<rect x='1' y='1' width='" + std::to_string(w - 2) + "' height='" + std::to_string(h - 2) + "' rx='" + R +
      "' fill='url(#g)' stroke='" + l.rim + "' stroke-width='2'/>"
      "<rect x='4' y='4' width='" + std::to_string(w - 8) + "' height='" + std::to_string(h - 8) + "' rx='" +
      std::to_string(radius * 0.6f) + "' fill='none' stroke='#000' stroke-opacity='0.35' stroke-width='1'/>";
  // Look 2 gets a dark strip under its top edge, as if lying in shadow; the rest get a pale gloss
  // over the upper third, 50 / 3 = 16 units on a small button.
  if (look == 2)
    s += "<rect x='2' y='2' width='" + std::to_string(w - 4) + "' height='5' rx='2' fill='#000' fill-opacity='0.35'/>";
  else
    s += "<rect x='5' y='3' width='" + std::to_string(w - 10) + "' height='" + std::to_string(h / 3) +
         "' rx='3' fill='#fff' fill-opacity='" + (look == 1 ? "0.22" : "0.12") + "'/>";
  if (look == 1)
    s += "<rect x='2' y='2' width='" + std::to_string(w - 4) + "' height='" + std::to_string(h - 4) + "' rx='" + R +
         "' fill='none' stroke='" + l.glow + "' stroke-opacity='0.8' stroke-width='1.5'/>";
  (void)W;
  (void)H;
  return s;
}

// Defines the filter that the buttons refer to as url(#grey). Both sides test for look 3, so the
// reference never appears without its definition. A saturation of 0.1 keeps a trace of colour.
std::string greyed(int look) {
  return look == 3 ? "<filter id='grey'><feColorMatrix type='saturate' values='0.1'/></filter>" : "";
}

}  // namespace

assets::Image smallButton(std::string_view iconName, int look, bool recall) {
  const float shift = kLooks[look].shift;
  std::string body = face(50, 50, look, 7) + greyed(look);
  // An offset of 9 centres the icon's box: 9 + 32 + 9 = 50. In look 2 it starts at 10.5. Filter
  // and opacity sit on the group, so they dim the icon but not the face, whose grey comes from the
  // table.
  body += "<g transform='translate(" + std::to_string(9 + shift) + " " + std::to_string(9 + shift) + ")'" +
          (look == 3 ? " filter='url(#grey)' opacity='0.6'" : "") + ">" + icon(iconName) + "</g>";
  // The curved arrow comes last to lie over the icon. It follows the shift of look 2 but stands
  // outside the greyed group, so in look 3 it keeps its blue.
  if (recall)
    body += "<g transform='translate(" + std::to_string(shift) + " " + std::to_string(shift) +
            ")'><path d='M40 42 Q46 36 42 30 Q38 25 31 27' stroke='#1a2a40' stroke-width='5' fill='none' "
            "stroke-linecap='round'/><path d='M40 42 Q46 36 42 30 Q38 25 31 27' stroke='#8ec9ff' stroke-width='2.6' "
            "fill='none' stroke-linecap='round'/><path d='M28 27 L34 22 L34 32 Z' fill='#8ec9ff' stroke='#1a2a40' "
            "stroke-width='1'/></g>";
  return render(50, 50, body);
}

// Icon at the left, label at the right. The label is put into the markup as it is, so a character
// with a meaning in XML has to arrive already escaped.
assets::Image wideButton(std::string_view iconName, std::string_view label, int look) {
  const float shift = kLooks[look].shift;
  std::string body = face(130, 42, look, 9) + greyed(look);
  body += "<g transform='translate(" + std::to_string(7 + shift) + " " + std::to_string(5 + shift) + ")'" +
          (look == 3 ? " filter='url(#grey)' opacity='0.6'" : "") + ">" + icon(iconName) + "</g>";
  const char* ink = look == 1 ? "#fff4c8" : look == 3 ? "#9a968f" : "#f3dfa6";
  size_t letters = 0;
  // Counts UTF-8 characters by skipping continuation bytes, which look like 10xxxxxx. Six Cyrillic
  // letters take 12 bytes but count as 6 and keep size 15; a seventh brings it down to 13.
  for (unsigned char c : label) letters += (c & 0xC0) != 0x80;
  const std::string size = letters > 6 ? "13" : "15";
  body += "<text x='" + std::to_string(84 + shift) + "' y='" + std::to_string(27 + shift) +
          "' text-anchor='middle' font-family='DejaVu Serif' font-weight='bold' font-size='" + size + "' fill='#1a0e05' "
          "fill-opacity='0.8'>" + std::string(label) + "</text>";
  // Covers the dark copy drawn one unit further right and down, which is left showing as a shadow.
  // The anchor at 83 lies half way between the icon's end at 39 and 127, so labels of different
  // lengths stay centred.
  body += "<text x='" + std::to_string(83 + shift) + "' y='" + std::to_string(26 + shift) +
          "' text-anchor='middle' font-family='DejaVu Serif' font-weight='bold' font-size='" + size + "' fill='" + ink + "'>" +
          std::string(label) + "</text>";
  return render(130, 42, body);
}

// Expects four pictures of the first one's size, in look order. Look i starts at i times the
// height, so small buttons give a sheet of 50 by 200 with look 2 at y = 100.
assets::Image stackLooks(const assets::Image looks[4]) {
  assets::Image out(looks[0].width(), looks[0].height() * 4);
  for (int i = 0; i < 4; ++i) assets::composite(out, looks[i], 0, i * looks[0].height(), assets::Blend::Replace);
  return out;
}

}  // namespace art
