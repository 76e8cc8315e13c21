/*
 * Builds levels from rows of text and drives the rules without a screen: the rows become pixels,
 * BuildLevel turns them into the global level state, and units are then added and stepped. A level
 * has to be loaded before units are put on it. The fixture seeds the random numbers and installs
 * the recording host before each test.
 */
#include "rules_fixture.h"

#include <kit/random.h>

#include <algorithm>

namespace defense::testing {

int RecordingHost::count(GameSound s) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), s)); }

std::vector<uint32_t> Pixels(const std::vector<std::string>& rows) {
  std::vector<uint32_t> pixels;
  for (const std::string& row : rows)
    for (char c : row) {
      // A character without a case below, '.' among them, stays white.
      uint32_t rgb = 0xFFFFFF;
      switch (c) {
        case '#': rgb = 0x000000; break;
        case 'A': rgb = 0xFF0000; break;
        case 'C': rgb = 0x00FF21; break;
        case 'R': rgb = 0xFFD800; break;
        case 'g': rgb = 0x0094FF; break;
        case 'S': rgb = 0xFF6A00; break;
        case 'P': rgb = 0xFF006E; break;
        case '?': rgb = 0x123456; break;
        default: break;
      }
      pixels.push_back(0xFF000000u | rgb);
    }
  return pixels;
}

TLevelLoad LoadText(const std::vector<std::string>& rows, const std::string& config, int difficulty) {
  // The width comes from the first row alone, so the rows must all have the same length.
  const int w = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  return BuildLevel(w, static_cast<int>(rows.size()), Pixels(rows), config, difficulty);
}

std::vector<std::string> OpenRows(int w, int h) {
  // Needs w of at least 2 and h of at least 1.
  std::vector<std::string> rows(static_cast<size_t>(h), "#" + std::string(static_cast<size_t>(w - 2), '.') + "#");
  rows.front() = rows.back() = std::string(static_cast<size_t>(w), '#');
  return rows;
}

int32_t Put(uint8_t unitClass, float x, float y, uint8_t enabled) {
  TUnit u;
  u.X = x;
  u.Y = y;
  u.Class = unitClass;
  u.Enabled = enabled;
  u.HitPoints = ClassSet[unitClass].HitPoints;
  u.Firmware = 1;
  const int32_t n = AddUnit(u);
  // The list of algae counts from 1, hence the increment before the store. A unit that was not
  // added has number 0 and is left out.
  if (unitClass == ucAlga && n && AlgaeCount < kMaxAlgae) Algae[static_cast<size_t>(++AlgaeCount)] = n;
  return n;
}

void Steps(int n, const TStepInput& input) {
  for (int i = 0; i < n; ++i) GameStep(input);
}

void SwitchOn(int32_t unit) {
  Units[static_cast<size_t>(unit)].State = stOn;
  Units[static_cast<size_t>(unit)].TickCounter = 0;
}

void RulesTest::SetUp() {
  kit::random::seed(1234);
  SetGameHost(&host);
  // A counter left over from an earlier test would shift the first enemy's arrival.
  SpawnCounter = 0;
}

// The host is a member of the fixture and dies with it, so the rules must not keep its address.
void RulesTest::TearDown() { SetGameHost(nullptr); }

}  // namespace defense::testing
