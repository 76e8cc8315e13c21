/*
 * Converts the game's UTF-8 texts to code page 1251 and supplies the intro and briefing lines in
 * that form. Each text goes through _() and then ToCp1251, which decodes one code point at a time
 * and has EncodeChar find its byte. The line tables are function-local statics: they are built on
 * the first call, keep whatever _() returned then, and stay valid for callers holding the
 * reference.
 */
#include "u_str.h"

#include <kit/translation.h>

#include <cstdint>

namespace tanks {

namespace {

// Code page 1251 bytes 0x80..0xBF as Unicode; 0 marks an unused byte.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// U+0410 to U+044F lie in the same order as bytes 0xC0 to 0xFF, so an offset is enough. Others are
// looked up in kHigh: U+0401 is at index 40 and gives 0xA8. What the code page lacks becomes '?'.
char EncodeChar(char32_t u) {
  if (u < 0x80) return static_cast<char>(u);
  if (u >= 0x0410 && u <= 0x044F) return static_cast<char>(0xC0 + (u - 0x0410));
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] && kHigh[i] == u) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

// Yields one byte per decoded character. For example, D0 9F gives 0x10 << 6 | 0x1F = 0x41F, which
// is encoded as 0xCF.
std::string ToCp1251(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t u = b;
    int extra = 0;
    // Tested from the highest lead byte down, since each test checks only a lower bound. A
    // continuation byte with no lead gives one '?' and is stepped over.
    if (b >= 0xF0) { u = b & 0x07; extra = 3; }
    else if (b >= 0xE0) { u = b & 0x0F; extra = 2; }
    else if (b >= 0xC0) { u = b & 0x1F; extra = 1; }
    else if (b >= 0x80) { out += '?'; ++i; continue; }
    ++i;
    // The size check keeps a sequence cut off by the end of the string from being read past it.
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
      u = (u << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out += EncodeChar(u);
  }
  return out;
}

// An empty entry is a blank line. Entries beyond kIntroLines don't compile, while too few leave
// empty lines at the end.
const std::array<std::string, kIntroLines>& IntroLines() {
  static const std::array<std::string, kIntroLines> lines = {
      ToCp1251(_("Привет, камрад. Тебе предстоит взять на себя командование")),
      ToCp1251(_("танковым батальоном и выиграть с ним несколько сражений.")),
      ToCp1251(_("В этом простом деле есть пара трудностей: первая - приказ")),
      ToCp1251(_("отдается всему батальону сразу, и вторая - из-за устаревших")),
      ToCp1251(_("раций времен Великой Отечественной войны не все экипажи")),
      ToCp1251(_("смогут расслышать твой приказ. Если танк не может")),
      ToCp1251(_("выполнить приказ, он просто стоит на месте.")),
      ToCp1251(_("Игра вообще-то пошаговая, но есть один момент - снаряды")),
      ToCp1251(_("продолжают лететь к цели с постоянной скоростью. Так что")),
      ToCp1251(_("перед тобой выбор - увести танки из-под удара, быстренько")),
      ToCp1251(_("приняв возможно неправильное решение, или подумать, и")),
      ToCp1251(_("получить фугасом в лоб.)")),
      ToCp1251(_("Верхние кнопки - движение.")),
      ToCp1251(_("Ниже - \"FIRE!\", \"все в центр\", \"все на фланги\" и повороты.")),
      std::string(),
      ToCp1251(_("Удачи в бою, камрад!")),
  };
  return lines;
}

// Levels without a briefing get an array of empty strings, so the caller can read kBriefingLines
// entries whatever the level.
const std::array<std::string, kBriefingLines>& BriefingLines(int level) {
  static const std::array<std::string, kBriefingLines> none{};
  static const std::array<std::string, kBriefingLines> first = {
      ToCp1251(_("Для начала разомнись на макетах.")),
      ToCp1251(_("Посмотри, как это работает, а мы посмотрим,")),
      ToCp1251(_("можно ли поручить тебе настоящее дело...")), std::string()};
  static const std::array<std::string, kBriefingLines> second = {
      ToCp1251(_("Что ж, с обучением ты справился.")), std::string(),
      ToCp1251(_("Отправляйся в гущу событий...")), std::string()};
  static const std::array<std::string, kBriefingLines> sixth = {
      ToCp1251(_("Обрати внимание на новый вид танков.")),
      ToCp1251(_("Их снаряды наносят тройной урон,")),
      ToCp1251(_("правда и летят несколько медленнее...")), std::string()};
  switch (level) {
    case 1: return first;
    case 2: return second;
    case 6: return sixth;
    default: return none;
  }
}

// Must name the same levels as the switch in BriefingLines; a briefing added there needs its level
// here too.
bool HasBriefing(int level) { return level == 1 || level == 2 || level == 6; }

}  // namespace tanks
