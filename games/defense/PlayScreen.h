// The play screen: the field (drawn by the rules' drawing unit), the tutorial, the mini-map,
// the counters, the radio tree with its hover panel, the selected object's panels through which
// the Command Center gets its orders, placing mode, and the cursor's look.
#pragma once
#include <cstdint>

namespace defense {

void DrawPlayScreen();
// At the start of a level: the Command Center's tab, placing mode, the cursor.
void ResetPlayScreen();

// The tutorial window of a "demo" level and its step's condition (checked every frame).
void DrawTutorial();
bool TutorialConditionMet(int32_t step);

}  // namespace defense
