// The introduction's three pages (1024 x 768): the logo, how to play with the fifteen
// buttons, and the briefing. Their texts are part of the pictures: the pages are drawn once
// with the texts as written and once more in each language of the game's catalogs
// ("L1.en.gif"...), which the program takes in that language.
#include <filesystem>
#include <string>
#include <vector>

#include <kit/translation.h>

#include "art.h"
#include "assets/catalog.h"
#include "assets/generator.h"
#include "assets/image.h"
#include "assets/image_file.h"
#include "assets/noise.h"

namespace fs = std::filesystem;
using assets::Color;
using assets::Image;

namespace {

// Builds one line of page lettering, with y as its baseline. The string goes into the SVG as it
// stands, so a caller has to write < as &lt; and & as &amp;, and a translation must keep those
// entities too. SVG text does not wrap, which is why the pages call this once per line.
std::string text(int x, int y, int size, const std::string& s, const char* fill = "#3a2614",
                 const char* anchor = "start", const char* weight = "normal") {
  return "<text x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' font-family='DejaVu Serif' font-size='" +
         std::to_string(size) + "' font-weight='" + weight + "' text-anchor='" + anchor + "' fill='" + fill + "'>" + s +
         "</text>";
}

// Old paper with darker edges, and a carved frame.
Image parchment(uint64_t seed) {
  // The seed alone decides the paper's grain, so a page comes out the same on each run; the two
  // pages pass different seeds to get different sheets.
  assets::ValueNoise n(seed);
  Image img(1024, 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const float v = n.fractal(x / 90.0f, y / 90.0f, 5);
      // Distance to the nearest side in units of 120 pixels: 0 on the border, 0.5 at 60 pixels in,
      // above 1 further inside.
      const float ex = std::min(x, 1023 - x) / 120.0f, ey = std::min(y, 767 - y) / 120.0f;
      // The nearer of the two sides counts, and the cap at 1 keeps the middle evenly lit. With the
      // factor below, a border pixel keeps 0.7 of its brightness, one 60 pixels in 0.85, and from
      // 120 pixels on the full colour.
      const float edge = std::min(1.0f, std::min(ex, ey));
      const Color paper = assets::mix(Color{196, 166, 112, 255}, Color{232, 212, 166, 255}, v);
      img.at(x, y) = assets::scaled(paper, 0.7f + 0.3f * edge);
    }
  // Both rectangles have no fill, so the rendered frame is transparent except for its strokes and
  // the paper shows through when it is laid on top.
  const Image frame = art::render(
      1024, 768,
      "<rect x='14' y='14' width='996' height='740' rx='18' fill='none' stroke='#5e3d1f' stroke-width='10'/>"
      "<rect x='30' y='30' width='964' height='708' rx='10' fill='none' stroke='#8a6238' stroke-width='2'/>");
  assets::composite(img, frame, 0, 0);
  return img;
}

// The whole page is one SVG string painted in the order it is appended, starting with a sky that
// covers the full picture. The _() calls run while the string is built, so a second call with a
// catalog bound gives the translated page.
Image logoPage() {
  std::string s =
      "<defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#0d1630'/>"
      "<stop offset='0.55' stop-color='#3c2a4a'/><stop offset='0.75' stop-color='#b0573a'/>"
      "<stop offset='1' stop-color='#2a1a10'/></linearGradient>"
      "<linearGradient id='gold' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#fff1b8'/>"
      "<stop offset='0.5' stop-color='#f2c230'/><stop offset='1' stop-color='#9a6a12'/></linearGradient></defs>"
      "<rect width='1024' height='768' fill='url(#sky)'/>";
  // Stars, hills and the tribe's cave with its banner.
  for (int i = 0; i < 60; ++i)
    s += "<circle cx='" + std::to_string((i * 173) % 1024) + "' cy='" + std::to_string((i * 97) % 330) + "' r='" +
         std::to_string(1 + i % 2) + "' fill='#fff' fill-opacity='0." + std::to_string(4 + i % 5) + "'/>";
  // The stars before this are spread by remainders instead of a random generator, so they stay put
  // between runs: star 1 lands at 173, 97 with radius 2 and opacity 0.5. The land follows from far
  // to near, each shape covering part of the one before.
  s += "<path d='M0 600 Q200 470 420 560 Q620 450 820 540 Q930 500 1024 530 L1024 768 L0 768 Z' fill='#241a22'/>"
       "<path d='M0 660 Q260 560 520 640 Q760 580 1024 640 L1024 768 L0 768 Z' fill='#161014'/>"
       "<path d='M400 650 Q420 520 512 500 Q604 520 624 650 Z' fill='#3b3036' stroke='#0c080a' stroke-width='4'/>"
       "<path d='M470 650 Q472 590 512 584 Q552 590 554 650 Z' fill='#ff9a3c' fill-opacity='0.75'/>"
       "<path d='M512 502 L512 420' stroke='#0c080a' stroke-width='6'/>"
       "<path d='M515 424 Q545 414 578 430 Q560 444 580 458 Q546 468 515 456 Z' fill='#c8322a' stroke='#3a0c08' stroke-width='3'/>";
  // The title is drawn twice: first a half-transparent black copy 6 to the right and 8 down as its
  // shadow, then the gold one over it. Size and letter spacing must match in both or the shadow
  // drifts away from the letters.
  s += "<text x='512' y='270' text-anchor='middle' font-family='DejaVu Serif' font-weight='bold' font-size='132' "
       "fill='#000' fill-opacity='0.55' letter-spacing='10'>TARKELM</text>"
       "<text x='506' y='262' text-anchor='middle' font-family='DejaVu Serif' font-weight='bold' font-size='132' "
       "fill='url(#gold)' stroke='#4a2c06' stroke-width='3' letter-spacing='10'>TARKELM</text>";
  s += text(512, 330, 34, _("Стратегия в реальном времени"), "#f6e7b0", "middle");
  s += text(512, 372, 22, _("Племя, пещера, пища и лес — и враг за рекой"), "#d8c9a0", "middle");
  s += text(512, 740, 20, _("Пробел или Enter — дальше"), "#f6e7b0", "middle");
  return art::render(1024, 768, s);
}

// One small button of the tutorial with its two lines of text. The icon and recall go straight to
// art::smallButton; recall is what tells two entries with the same icon apart, such as the two for
// atw.
struct Entry {
  const char* icon;
  bool recall;
  const char* title;
  const char* line;
};

// Works in three layers: the parchment, then all the lettering as a single SVG, then the button
// pictures. The loops place text and buttons together, but the buttons are only collected there
// and laid on at the end.
Image tutorialPage() {
  Image page = parchment(31);
  std::string s = text(512, 84, 44, _("Как играть"), "#4a2c12", "middle", "bold");
  s += text(512, 118, 19, _("Приказы отдаются кнопками на панели справа. Кнопки нет, пока приказ нельзя отдать."),
            "#4a2c12", "middle");
  struct Wide {
    const char* icon;
    const char* label;
    const char* line1;
    const char* line2;
  };
  // This table and the one for the small buttons are plain locals on purpose: their _() calls run
  // again on each call of the page. Made static, they would keep the language of the first
  // drawing.
  const Wide wide[] = {
      {"barracks", _("Казарма"), _("Казарма: 250 леса и 10 жителей."), _("Без неё нельзя обучать солдат.")},
      {"burrow", _("Нора"), _("Нора: 150 леса и 5 жителей."), _("Племя растёт быстрее и больше.")},
      {"temple", _("Храм"), _("Храм и кузница пока"), _("только строятся в мечтах.")},
      {"forge", _("Кузница"), _("Их кнопки видны, когда"), _("хватает леса, но не действуют.")},
  };
  // Each finished button with the top left corner where it goes on the page.
  std::vector<std::pair<Image, std::pair<int, int>>> pictures;
  // Rows are 80 apart, so the buttons start at y 156, 236, 316 and 396. A wide button ends at x
  // 180 and its text starts at 192. The count is written out and has to follow the table.
  for (int i = 0; i < 4; ++i) {
    const int y = 156 + i * 80;
    pictures.push_back({art::wideButton(wide[i].icon, wide[i].label, 0), {50, y}});
    s += text(192, y + 16, 15, wide[i].line1) + text(192, y + 38, 15, wide[i].line2);
  }
  const Entry small[] = {
      {"worker", false, _("Рабочий"), _("3 леса; добывает пищу и лес")},
      {"equal", false, _("Поровну"), _("рабочих на пищу и на лес")},
      {"morefood", false, _("Больше пищи"), _("вдвое больше на пищу")},
      {"morewood", false, _("Больше леса"), _("вдвое больше на лес")},
      {"soldier", false, _("Солдат"), _("10 леса; нужна казарма")},
      {"atw", false, _("На рабочих"), _("солдаты бьют рабочих врага")},
      {"ats", false, _("На солдат"), _("солдаты бьют солдат врага")},
      {"atb", false, _("На логово"), _("солдаты штурмуют логово")},
      {"atw", true, _("Назад"), _("вернуть бьющих рабочих")},
      {"ats", true, _("Назад"), _("вернуть бьющих солдат")},
      {"atb", true, _("Назад"), _("вернуть штурмующих")},
  };
  // The first six entries fill the left column and the other five the right one: entry 7 gets
  // column 1, row 1 and so x 730, y 208. Text starts 8 pixels past the 50 pixel button, which
  // leaves the left column 196 pixels before it would run under the right column's buttons.
  for (int i = 0; i < 11; ++i) {
    const int col = i < 6 ? 0 : 1, row = i < 6 ? i : i - 6;
    const int x = 476 + col * 254, y = 146 + row * 62;
    pictures.push_back({art::smallButton(small[i].icon, 0, small[i].recall), {x, y}});
    s += text(x + 58, y + 20, 17, small[i].title, "#4a2c12", "start", "bold") + text(x + 58, y + 40, 13, small[i].line);
  }
  // The last small button of the left column ends at y 506, so these full-width lines start below
  // both columns.
  s += text(60, 544, 21, _("Вверху панели: пища, лес, жители/предел, рабочие и солдаты."), "#4a2c12", "start", "bold");
  s += text(60, 572, 18, _("Внизу панели — очередь из восьми мест и готовность первого дела:"));
  s += text(60, 595, 18, _("&lt;W&gt; рабочий, &lt;S&gt; солдат, &lt;H&gt; нора, &lt;K&gt; казарма, --- пусто."));
  s += text(60, 626, 18, _("Рабочие сами идут к ближнему полю или роще и носят добычу в пещеру."));
  s += text(60, 649, 18, _("Когда месторождение иссякнет, рабочий уходит в пещеру и приносит 2 леса."));
  s += text(60, 672, 18, _("Жители растут, пока есть пища и место; голод отнимает у рабочих силы."));
  s += text(60, 695, 18, _("Ваше племя — в коричневом и красном, с красным флагом; чужой клан — в синем."));
  s += text(512, 728, 18, _("Пробел или Enter — дальше"), "#5e3d1f", "middle");
  // The buttons go on after the text, so a translated line that grows too long is covered by a
  // button and not written across it.
  assets::composite(page, art::render(1024, 768, s), 0, 0);
  for (const auto& [picture, at] : pictures) assets::composite(page, picture, at.first, at.second);
  return page;
}

Image briefingPage() {
  Image page = parchment(47);
  // The briefing's lines from top to bottom, looked up anew on each call. An entry without
  // characters stands for a gap between paragraphs.
  const char* lines[] = {
      _("Племя Таркельма пережило долгую зиму в пещере на юго-востоке долины."),
      _("Но на северо-западе засел чужой клан, и у его костров уже точат копья."),
      "",
      _("Вождь, у вас двадцать жителей, сто мер пищи и тридцать брёвен."),
      _("Рабочих ещё нет — начните с них: без рабочих и леса племя погибнет."),
      "",
      _("• Обучайте рабочих: они носят пищу с полей и лес из рощ."),
      _("• Ройте норы, чтобы племя росло, и поставьте казарму."),
      _("• Обучайте солдат и посылайте их на рабочих, солдат или логово врага."),
      "",
      _("Победа: у врага нет рабочих и почти нет леса, или его логово разрушено."),
      _("Поражение: у вас нет рабочих и почти нет леса, или ваше логово пало."),
  };
  std::string s = text(512, 96, 44, _("Донесение вождю"), "#4a2c12", "middle", "bold");
  s += "<path d='M300 118 L724 118' stroke='#8a6238' stroke-width='2'/>";
  // The baseline of the next line: written lines move it by 38, gaps by 22. The sketch begins at y
  // 574, so added lines have to end above that.
  int y = 180;
  for (const char* line : lines) {
    if (*line) s += text(90, y, 22, line);
    y += *line ? 38 : 22;
  }
  // Anchored at its end, so the signature stays flush with x 934 whatever its length in another
  // language.
  s += text(934, 660, 22, _("— Старейшина"), "#4a2c12", "end", "bold");
  // A sketch of the valley: the enemy's cave at the top left, ours at the bottom right.
  s += "<g transform='translate(96 574)'><rect width='250' height='120' rx='8' fill='#d9bf86' stroke='#8a6238' "
       "stroke-width='2'/><path d='M40 36 Q110 50 130 64 Q160 82 206 90' stroke='#7a4a22' stroke-width='2.5' "
       "stroke-dasharray='7 5' fill='none'/><g transform='translate(14 10) scale(1.1)'>" + art::icon("cave") +
       "</g><g transform='translate(196 74) scale(1.1)'>" + art::icon("cave") + "</g>" +
       text(60, 30, 14, _("враг"), "#2a4fa8", "start", "bold") + text(150, 110, 14, _("мы"), "#2f5a1a", "start", "bold") +
       "<g transform='translate(112 40) scale(0.8)'>" + art::icon("swords") + "</g></g>";
  // The sketch ends at y 694 and the inner frame line runs at 738, so this line sits between the
  // two.
  s += text(512, 725, 20, _("Пробел или Enter — к битве"), "#5e3d1f", "middle");
  assets::composite(page, art::render(1024, 768, s), 0, 0);
  return page;
}

}  // namespace

// The pages with the texts as written are made first, while this generator has bound no catalog;
// the translated sets follow, each between bindCatalog and stopTranslation.
ASSET_GENERATOR(intro) {
  const fs::path logo = outDir / "Data" / "Textures" / "Logo";
  fs::create_directories(logo);
  assets::writeGif(logo / "L1.gif", logoPage());
  assets::writeJpeg(logo / "tutorial.jpg", tutorialPage(), 90);
  assets::writeJpeg(logo / "brif.jpg", briefingPage(), 90);
  // A further language needs its code in this list and a catalog to go with it.
  for (const std::string language : {"en"}) {
    const std::string tag = "." + language;
    // Has to come before the pages are drawn, since they look their texts up while drawing.
    assets::bindCatalog(outDir, "vessik-game", language);
    assets::writeGif(logo / ("L1" + tag + ".gif"), logoPage());
    assets::writeJpeg(logo / ("tutorial" + tag + ".jpg"), tutorialPage(), 90);
    assets::writeJpeg(logo / ("brif" + tag + ".jpg"), briefingPage(), 90);
    // Ends this language before the next round or any later drawing that wants the texts as
    // written.
    kit::stopTranslation();
  }
}
