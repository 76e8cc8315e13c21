/*
 * Keeps a message in Game and shows it as a screen until its button leads to the main menu.
 * ShowMessage converts both texts with cp before storing them, and MessageScreen draws them as
 * stored, so a translation has to happen before ShowMessage is called.
 */
#include "MessageWindow.h"

#include <kit/translation.h>

#include <algorithm>

#include "Resources.h"
#include "Spine.h"
#include "omegaGUI.h"

namespace defense {

const char* LevelProblemText(TLevelProblem problem) {
  // At most 26 characters a line, the window's width.
  switch (problem) {
    case TLevelProblem::PictureMissing: return N_("Нет файла Data.bmp.");
    case TLevelProblem::PictureEmpty: return N_("Файл Data.bmp пуст.");
    case TLevelProblem::PictureTooLarge: return N_("Файл Data.bmp\rслишком велик.");
    case TLevelProblem::PictureTooSmall: return N_("Карта в Data.bmp\rслишком мала.");
    case TLevelProblem::SettingsUnreadable: return N_("Не читается файл\rConfig.ini.");
    case TLevelProblem::NoIntelligence: return N_("На карте нет ИИ.");
    case TLevelProblem::NoAlgae: return N_("На карте нет водорослей.");
    // Sharing the default gives a value without its own case a text too, never a null pointer.
    case TLevelProblem::PictureDamaged:
    default: return N_("Файл Data.bmp\rповреждён.");
  }
}

void ShowMessage(const std::string& titleUtf8, const std::string& textUtf8) {
  Game.MessageTitle = cp(titleUtf8.c_str());
  Game.MessageText = cp(textUtf8.c_str());
  std::string logged = textUtf8;
  // Only the logged copy loses its line breaks, which keeps the entry on one line.
  std::replace(logged.begin(), logged.end(), '\r', ' ');
  LogState("message " + logged);
  SetScreen(scMessage);
}

void MessageScreen() {
  Window(Game.MessageTitle, 255, 414, 314, 196, 140);
  Text(Game.MessageText, false, 422, 342);
  if (Button(cp(_("Понятно")), true, 422, 420, 180) == btClicked) SetScreen(scMainMenu);
}

}  // namespace defense
