// The tutorial of a "demo" level: ten steps, each a window with its text, some with a cell to
// point at, each moving on when the player has done what it asks.
#include <kit/translation.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PlayScreen.h"
#include "Resources.h"
#include "Spine.h"
#include "omega.h"
#include "omegaGUI.h"
#include "u_game.h"
#include "u_map.h"
#include "u_orders.h"

namespace defense {

namespace {

using omega::oe;

// Lines joined by line breaks.
const char* const kSteps[10][6] = {
    {N_("Добро пожаловать! Перед вами саморазвивающийся Искуственный Интеллект!"),
     N_("Включите его, чтобы начать действия. Для этого нажмите кнопку"), N_("\"Активировать\" в меню ИИ.")},
    {N_("Хорошо! Как видите, ИИ обнаружил Центр комманд. Вся связь ограничена"),
     N_("расстоянием и отображается над каждым активным юнитом. Выберите его,"), N_("нажав на него левую кнопку мыши.")},
    {N_("Отлично! Центр Комманд - единственное устройство, кроме ИИ, у которого,"),
     N_("присутствует передатчик дальней радиосвязи, по этому ИИ может общаться"),
     N_("с ним напрямую. Наведите мышь на зеленый квадрат и нажмите правую"), N_("кнопку мыши")},
    {N_("Ок! Вы только что приказали Центру Комманд передвинуться в другую"),
     N_("точку. Кроме этого, ЦК умеет включать другие неактивные устройства."),
     N_("Наведите мышь на зеленый квадрат и нажмите правую кнопку мыши")},
    {N_("Теперь вы включили устройство! Как видите, в списке устройств"),
     N_("обнаружено новое устройство. Все устройства отображаются согласно"),
     N_("с ирархией того, кто кого обнаружил. Все роботы, не имея квалификации"),
     N_("неспособны ничего делать. Для этого нужно построить цент квалификации."),
     N_("Нажмите левой кнопой мыши на Цент комманд и затем левой кнопкой мыши"),
     N_("на \"Центр Квалификации\" в режиме \"Строительства\".")},
    {N_("Теперь наведите правую кнопку мыши на свободное пространство,"),
     N_("чтобы начать строительство Центра Квалификации.")},
    {N_("Строительство...")},
    {N_("Отлично, вы создали центр квалификации! Теперь нужно его"), N_("активировать. Сделайте это также, как с ИИ.")},
    {N_("Теперь нужно поменять квалификацию робота."), N_("Выберите Центр Комманд, переключив вкладку \"Квалификация\""),
     N_("выберите любую и нажмите ПКМ(прав. кноп. мыши) на роботе")},
    {N_("Переквалифицировавшись, робот будет выполнять заданную ему функцию."),
     N_("Ваша цель - сохранить розсады водорослей до прибытия людей на"),
     N_("планету. Если вы потеряете всю розсаду, вы проиграете.")},
};

// Joins the lines of one step with '\r', which Text draws as a line break. A step with fewer than
// six lines leaves the rest of its row null, and the first null ends the loop. The step must be 0
// to 9, which DrawTutorial ensures by clamping.
std::string StepText(int32_t step) {
  std::string text;
  for (const char* line : kSteps[step]) {
    if (!line) break;
    if (!text.empty()) text += '\r';
    // Each line is translated by itself because the table marks them one by one; the joined text
    // would match no entry.
    text += cp(_(line));
  }
  return text;
}

// Unit numbers run from 1 to UnitCount inclusive, so 0 or a number past the count means no unit.
bool Valid(int32_t unit) { return unit >= 1 && unit <= UnitCount; }
// Does no range check, so Valid has to be asked first, as the conditions below do.
const TUnit& UnitAt(int32_t i) { return Units[static_cast<size_t>(i)]; }

// Takes a cell, not pixels. Subtracting 32 centres the 64-pixel square on the cell's point, and
// adding the camera keeps it there while the view scrolls.
void Highlight(int32_t x, int32_t y) {
  oe.Pr2D_Rect(static_cast<float>(kWorldCell * x + CameraX - 32), static_cast<float>(kWorldCell * y + CameraY - 32), 64, 64,
               0x00FF00, 64, 1);
}

// The robot's position may lie between cells, so it is rounded: an X of 4.7 marks cell 5.
void HighlightRobot() {
  if (!Valid(Level.TutorialRobot)) return;
  const TUnit& r = UnitAt(Level.TutorialRobot);
  Highlight(static_cast<int32_t>(std::nearbyint(r.X)), static_cast<int32_t>(std::nearbyint(r.Y)));
}

}  // namespace

// Looks at the game's present state and changes nothing, so it can be asked on every draw. Steps 5
// to 7 follow the unit with the highest number: it must be a building site, then a qualification
// center, then switched on. Step 9 falls to the default, as its button ends it.
bool TutorialConditionMet(int32_t step) {
  const int32_t last = UnitCount;
  switch (step) {
    case 0: return Valid(Level.TutorialFirst) && UnitAt(Level.TutorialFirst).State == stOn;
    case 1: return Valid(SelectedUnit) && UnitAt(SelectedUnit).Class == ucCommandCenter;
    case 2: return CellOccupied(9, 9, 0, false);
    case 3: return Valid(Level.TutorialRobot) && UnitAt(Level.TutorialRobot).Enabled;
    case 4: return Placing && PlacingKind == 1;
    case 5: return Valid(last) && UnitAt(last).Class == ucBuildingSite;
    case 6: return Valid(last) && UnitAt(last).Class == ucQualificationCenter;
    case 7: return Valid(last) && UnitAt(last).State == stOn;
    case 8: return Valid(Level.TutorialRobot) && UnitAt(Level.TutorialRobot).State == stMoving;
    default: return false;
  }
}

void DrawTutorial() {
  // The clamp keeps the index inside the ten texts. This copy also serves the whole call, so a
  // step finished below shows its successor at the next draw.
  const int32_t step = std::clamp(TutorialStep, 0, 9);
  if (step == 2) Highlight(9, 9);
  if (step == 3 || step == 8) HighlightRobot();
  Window(cp(_("Добро пожаловать")), 255, 0, 384, 520, 192);
  Text(StepText(step), false, 10, 418);
  if (step == 9) {
    if (Button(cp(_("Закрыть")), true, 350, 536, 150) == btClicked) LevelWon();
    return;
  }
  // At most one step is passed per call, even if the next condition already holds.
  if (TutorialConditionMet(step)) {
    TutorialStep = step + 1;
    LogState("tutorial " + std::to_string(TutorialStep));
  }
}

}  // namespace defense
