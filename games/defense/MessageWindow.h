// The message window: a screen of its own that says why something the player asked for cannot
// be done (a level that cannot be read), left for the main menu.
#pragma once
#include <string>

#include "u_map.h"

namespace defense {

// The reason as written, in lines that fit the window (UTF-8, '\r' between lines); marked
// for the catalogs, translated where it is shown.
const char* LevelProblemText(TLevelProblem problem);

// Opens the window (UTF-8 texts) and logs the text to the --state log as "message <text>".
void ShowMessage(const std::string& titleUtf8, const std::string& textUtf8);

// The window, drawn every frame while it is the screen.
void MessageScreen();

}  // namespace defense
