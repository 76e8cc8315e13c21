// The tutorial of a "demo" level: ten steps, each a window with its text, some with a cell to
// point at, each moving on when the player has done what it asks.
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
    {"Добро пожаловать! Перед вами саморазвивающийся Искуственный Интеллект!",
     "Включите его, чтобы начать действия. Для этого нажмите кнопку", "\"Активировать\" в меню ИИ."},
    {"Хорошо! Как видите, ИИ обнаружил Центр комманд. Вся связь ограничена",
     "расстоянием и отображается над каждым активным юнитом. Выберите его,", "нажав на него левую кнопку мыши."},
    {"Отлично! Центр Комманд - единственное устройство, кроме ИИ, у которого,",
     "присутствует передатчик дальней радиосвязи, по этому ИИ может общаться",
     "с ним напрямую. Наведите мышь на зеленый квадрат и нажмите правую", "кнопку мыши"},
    {"Ок! Вы только что приказали Центру Комманд передвинуться в другую",
     "точку. Кроме этого, ЦК умеет включать другие неактивные устройства.",
     "Наведите мышь на зеленый квадрат и нажмите правую кнопку мыши"},
    {"Теперь вы включили устройство! Как видите, в списке устройств",
     "обнаружено новое устройство. Все устройства отображаются согласно",
     "с ирархией того, кто кого обнаружил. Все роботы, не имея квалификации",
     "неспособны ничего делать. Для этого нужно построить цент квалификации.",
     "Нажмите левой кнопой мыши на Цент комманд и затем левой кнопкой мыши",
     "на \"Центр Квалификации\" в режиме \"Строительства\"."},
    {"Теперь наведите правую кнопку мыши на свободное пространство,",
     "чтобы начать строительство Центра Квалификации."},
    {"Строительство..."},
    {"Отлично, вы создали центр квалификации! Теперь нужно его", "активировать. Сделайте это также, как с ИИ."},
    {"Теперь нужно поменять квалификацию робота.", "Выберите Центр Комманд, переключив вкладку \"Квалификация\"",
     "выберите любую и нажмите ПКМ(прав. кноп. мыши) на роботе"},
    {"Переквалифицировавшись, робот будет выполнять заданную ему функцию.",
     "Ваша цель - сохранить розсады водорослей до прибытия людей на",
     "планету. Если вы потеряете всю розсаду, вы проиграете."},
};

// Joins the step's lines with carriage returns, which Text takes as line breaks. The step must be
// 0 to 9; DrawTutorial clamps it.
std::string StepText(int32_t step) {
  std::string text;
  for (const char* line : kSteps[step]) {
    // Steps with fewer than six lines leave the rest of their row null, and the first null ends
    // the text.
    if (!line) break;
    if (!text.empty()) text += '\r';
    text += cp(line);
  }
  return text;
}

// Units are numbered from 1 to UnitCount, so 0 or a negative number means there is no such unit.
bool Valid(int32_t unit) { return unit >= 1 && unit <= UnitCount; }
// Has no range check of its own; callers test Valid first.
const TUnit& UnitAt(int32_t i) { return Units[static_cast<size_t>(i)]; }

// Lays a half-transparent green square of 64 by 64 around the cell's centre, shifted by the camera
// so that it moves with the field.
void Highlight(int32_t x, int32_t y) {
  oe.Pr2D_Rect(static_cast<float>(kWorldCell * x + CameraX - 32), static_cast<float>(kWorldCell * y + CameraY - 32), 64, 64,
               0x00FF00, 64, 1);
}

void HighlightRobot() {
  // Without a robot in the level nothing is marked.
  if (!Valid(Level.TutorialRobot)) return;
  const TUnit& r = UnitAt(Level.TutorialRobot);
  // A robot on its way stands between cells, so its position is rounded to the nearest one: 4.7
  // marks cell 5.
  Highlight(static_cast<int32_t>(std::nearbyint(r.X)), static_cast<int32_t>(std::nearbyint(r.Y)));
}

}  // namespace

// Tests the state of the game rather than the click that led to it, so a step also counts as done
// when the player got there another way or ahead of time.
bool TutorialConditionMet(int32_t step) {
  // The newest unit has the highest number. Steps 5 to 7 follow the building through it, from site
  // to finished centre to switched on, and so expect no other unit to be added meanwhile.
  const int32_t last = UnitCount;
  switch (step) {
    case 0: return Valid(Level.TutorialFirst) && UnitAt(Level.TutorialFirst).State == stOn;
    case 1: return Valid(SelectedUnit) && UnitAt(SelectedUnit).Class == ucCommandCenter;
    // The cell is the one DrawTutorial highlights at step 2; the two must be changed together.
    case 2: return CellOccupied(9, 9, 0, false);
    case 3: return Valid(Level.TutorialRobot) && UnitAt(Level.TutorialRobot).Enabled;
    case 4: return Placing && PlacingKind == 1;
    case 5: return Valid(last) && UnitAt(last).Class == ucBuildingSite;
    case 6: return Valid(last) && UnitAt(last).Class == ucQualificationCenter;
    case 7: return Valid(last) && UnitAt(last).State == stOn;
    case 8: return Valid(Level.TutorialRobot) && UnitAt(Level.TutorialRobot).State == stMoving;
    // Step 9 lands here: it has no condition and ends with its Close button.
    default: return false;
  }
}

void DrawTutorial() {
  // Keeps the step inside kSteps, whatever TutorialStep holds.
  const int32_t step = std::clamp(TutorialStep, 0, 9);
  if (step == 2) Highlight(9, 9);
  if (step == 3 || step == 8) HighlightRobot();
  Window(cp("Добро пожаловать"), 255, 0, 384, 520, 192);
  Text(StepText(step), false, 10, 418);
  if (step == 9) {
    // Closing the last window wins the level, so the profile moves on to the next one.
    if (Button(cp("Закрыть"), true, 350, 536, 150) == btClicked) LevelWon();
    return;
  }
  // Checked after drawing and at most once per call, so the next text appears in the following
  // frame and steps already fulfilled pass one frame at a time.
  if (TutorialConditionMet(step)) {
    TutorialStep = step + 1;
    LogState("tutorial " + std::to_string(TutorialStep));
  }
}

}  // namespace defense
