// The intro and briefing texts, stored in the Windows Cyrillic code page (1251).
#pragma once
#include <array>
#include <string>

namespace tanks {

constexpr int kIntroLines = 16;
constexpr int kBriefingLines = 4;

const std::array<std::string, kIntroLines>& IntroLines();
// The four lines shown before a level; all empty for a level without a briefing.
const std::array<std::string, kBriefingLines>& BriefingLines(int level);
bool HasBriefing(int level);

// UTF-8 to Windows-1251; characters outside the code page become '?'.
std::string ToCp1251(const std::string& utf8);

}  // namespace tanks
