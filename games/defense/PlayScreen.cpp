/*
 * Draws one frame of a running level and takes the player's clicks in the same pass, so a button
 * that is not drawn cannot be pressed. DrawPlayScreen paints the field first and lays the
 * mini-map, counters, radio tree and selected object's panels over it. The panels read the shared
 * unit array, where living units are searched from index 1 and 0 stands for no unit. Placing mode
 * and the refusal notice last from frame to frame, which is why ResetPlayScreen has to clear them
 * when a level starts.
 */
#include "PlayScreen.h"

#include <kit/translation.h>

#include <algorithm>
#include <string>

#include "Resources.h"
#include "Spine.h"
#include "omega.h"
#include "omegaGUI.h"
#include "u_combat.h"
#include "u_draw.h"
#include "u_game.h"
#include "u_map.h"
#include "u_math.h"
#include "u_orders.h"

namespace defense {

namespace {

using omega::oe;

constexpr int kLeft = 1, kRight = 0;
// Colours hold red in the lowest byte and blue in the highest, the reverse of the usual RRGGBB
// notation.
constexpr uint32_t kWhite = 0xFFFFFF, kGreen = 0x00FF00, kRed = 0x0000FF;

// The index is not checked here: callers compare it with 1 and UnitCount first when it comes from
// a selection or a child list.
TUnit& UnitAt(int32_t i) { return Units[static_cast<size_t>(i)]; }

// A class outside the table is clamped to its first or last entry. The name is translated on each
// call and then converted to the engine's code page.
std::string ClassName(int32_t cls) { return cp(_(ClassSet[static_cast<size_t>(std::clamp(cls, 0, kClassCount - 1))].Name)); }

std::string FirmwareText(const TUnit& u) { return cp(_("Прошивка: ")) + std::to_string(u.Firmware) + ".0"; }

// Share of hit points left, kept within 0..1 so that a bar never outgrows its frame. A unit with
// 30 of 40 points gives 0.75, which fills 81 pixels of a bar 108 wide. A class whose full value is
// zero gives an empty bar instead of a division by zero.
float HitFraction(const TUnit& u) {
  const int32_t full = ClassSet[u.Class].HitPoints;
  return full > 0 ? std::clamp(static_cast<float>(u.HitPoints) / full, 0.0f, 1.0f) : 0.0f;
}

void HitBar(float x, float y, float w, const TUnit& u) {
  oe.Pr2D_Rect(x, y, w, 4, 0x777777, 255, 1);
  oe.Pr2D_Rect(x, y, HitFraction(u) * w, 4, kWhite, 255, 1);
}

// The first living unit standing on the cell, 0 for none.
int32_t UnitOnCell(TCell cell) {
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& u = UnitAt(i);
    // Positions are rounded to a cell, so a machine between two cells answers for one of them.
    // When several stand on the same cell the lowest index wins.
    if (u.HitPoints > 0 && Nearest(u.X) == cell.X && Nearest(u.Y) == cell.Y) return i;
  }
  return 0;
}

void CellHighlight(TCell cell, uint32_t colour, int alpha) {
  // Adding the camera offset to a cell's world position gives the cell's centre on screen; taking
  // off 32 reaches the corner of the 64-pixel square around it.
  oe.Pr2D_Rect(static_cast<float>(kWorldCell * cell.X + CameraX - 32), static_cast<float>(kWorldCell * cell.Y + CameraY - 32),
               64, 64, colour, alpha, 1);
}

void MiniMap() {
  Window(cp(_("Карта мира")), 255, 10, 610, 128, 148);
  // The scales below divide by the level's size, so an empty level gets the bare window.
  if (Level.Width < 1 || Level.Height < 1) return;
  oe.SSprite_Draw(FieldTextures.MiniMap, 20, 640, 108, 108, 255, 0, 0);
  const float kx = 108.0f / Level.Width, ky = 108.0f / Level.Height;
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& u = UnitAt(i);
    if (u.HitPoints <= 0 || !u.RadioReached) continue;
    // Cells count from 1, so cell 1 lands on the map's left edge. In a level 54 cells wide kx is
    // 2, and a unit at X = 11 appears at 2 * 10 + 20 = 40.
    oe.Pr2D_Circle(kx * (u.X - 1) + 20, ky * (u.Y - 1) + 640, kx / 2, i == SelectedUnit ? kRed : kWhite, 255, 8, 3);
  }
  // The fog picture darkens what is already on the map, dots included, so it has to follow them.
  // Normal blending must be restored afterwards, or everything drawn later would be multiplied
  // too.
  oe.FX_SetBlendMode(BLEND_MULTIPLY);
  oe.SSprite_Draw(FieldTextures.MiniMapFog, 20, 640, 108, 108, 255, 0, 0);
  oe.FX_SetBlendMode(BLEND_NORMAL);
  oe.Pr2D_Rect(20, 640, 108, 108, 0x555555, 255, 0);
  const float sx = Level.MiniMapScaleX, sy = Level.MiniMapScaleY;
  // The camera offset is the negative of the view's place in the world, hence the subtraction.
  // With CameraX = -500 and a scale of 0.1 the view frame starts at 20 + 50 = 70.
  oe.Pr2D_Rect(20 - CameraX * sx, 640 - CameraY * sy, 1024 * sx, 768 * sy, kWhite, 128, 0);
}

void Counters() {
  NumberDisplay(950, 10, Countdown, 4);
  Text(cp(_("Время")), false, 900, 10);
  Text(cp(_("До прибытия")), false, 860, 20);
  // The button exists only outside demo levels and while time remains, because the conditions
  // before the call stop it from being drawn. A click ends the wait at once.
  if (!Level.Demo && Countdown > 0 && Button(cp(_("Я готов")), true, 774, 10, 80) == btClicked) Countdown = 0;
  NumberDisplay(950, 40, EnemiesLeft, 4);
  Text(cp(_("Врагов")), false, 895, 40);
  Text(cp(_("Кол-во")), false, 895, 50);
  NumberDisplay(966, 70, AlgaeCount, 3);
  Text(cp(_("Водоросли")), false, 890, 70);
  Text(cp(_("Запасы")), false, 911, 80);
  NumberDisplay(10, 10, RadioCount, 3);
  Text(cp(_("Радиосвязь")), false, 64, 10);
  Text(cp(_("Активных машин обнаружено")), false, 64, 20);
}

void UnitLine(const TUnit& u, int32_t x, int32_t y) {
  // Classes count from 0 and animation frames from 1. A signal of 0 has no picture, so the next
  // line skips it.
  oe.ASprite_Draw(ScreenTextures.RadioTree, x, y, 16, 16, u.Class + 1, 255, 0, FX_BLEND);
  if (u.Signal > 0) oe.ASprite_Draw(FieldTextures.Signal, x + 16, y, 16, 16, u.Signal, 255, 0, FX_BLEND);
  Text(ClassName(u.Class), false, x + 32, y);
}

void HoverPanel(const TUnit& u) {
  Frame(200, 206, 48, 176, 48);
  UnitLine(u, 212, 56);
  Text(cp(_("Состояние объекта:")), false, 212, 80);
  oe.Pr2D_Rect(216, 98, 172, 4, 0x777777, 255, 1);
  oe.Pr2D_Rect(216, 98, HitFraction(u) * 172, 4, kWhite, 255, 1);
  Text(FirmwareText(u), false, 212, 106);
}

// Draws a unit and then its children, depth first. y and rows are shared by the whole recursion,
// so a sibling continues below the last descendant of the one before it, while depth only moves a
// row 16 pixels to the right.
void TreeRows(int32_t unit, int32_t depth, int32_t& y, int32_t& rows) {
  // The row limit also ends the recursion if the child links ever form a loop; a child index
  // outside the unit list is skipped.
  if (unit < 1 || unit > UnitCount || rows >= kMaxRadio) return;
  ++rows;
  const TUnit& u = UnitAt(unit);
  UnitLine(u, 16 * depth + 16, y);
  // MouseIn takes height, width, top and left in that order. The row under the pointer is tested
  // before y moves on to the next one.
  if (MouseIn(15, 190, y, 8)) {
    oe.Pr2D_Rect(8, static_cast<float>(y), 206, 16, kWhite, 64, 1);
    HoverPanel(u);
    if (oe.Mouse_Click(kLeft)) Select(unit);
  }
  y += 16;
  for (int32_t c = 0; c < u.ChildCount && c < kMaxChildren; ++c) TreeRows(u.Children[static_cast<size_t>(c)], depth + 1, y, rows);
}

void RadioTree() {
  if (RadioCount <= 0) return;
  // The frame grows by 16 pixels for each machine after the first: one gives 0, three give 32.
  Frame(200, 8, 48, 176, 16 * RadioCount - 16);
  int32_t y = 56, rows = 0;
  // Each living Intelligence is the root of a tree; the other machines appear only through child
  // links.
  for (int32_t i = 1; i <= UnitCount; ++i)
    if (UnitAt(i).Class == ucIntelligence && UnitAt(i).HitPoints > 0) TreeRows(i, 0, y, rows);
}

// In a state other than on or off neither button is drawn.
void SwitchPanel(int32_t unit) {
  const TUnit& u = UnitAt(unit);
  if (u.State == stOff && Button(cp(_("Активировать")), true, 158, 642, 140) == btClicked) Activate(unit);
  if (u.State == stOn && Button(cp(_("Деактивировать")), true, 158, 642, 140) == btClicked) Deactivate(unit);
}

void SitePanel(const TUnit& u) {
  // Build kinds count from 1, and the clamp keeps a site with an unset target within the table.
  // The cast in the progress sum avoids integer division, which would show an empty bar until the
  // last step.
  const int32_t kind = std::clamp(u.WorkTarget, 1, kBuildKinds);
  Text(cp(_("Строительство объекта: ")) + ClassName(BuildTable[kind].Class), false, 158, 634);
  ProgressBar(static_cast<float>(u.BuildProgress) / BuildTable[kind].Steps, 160, 654, 158);
}

// An order the Command Center cannot carry out is said under its panel's text for a while.
constexpr long kNoticeFrames = 120;  // two seconds at 60 frames a second
struct TNotice {
  std::string Text;
  long Until = 0;  // the frame it goes
} notice;

void Refused(const char* utf8) {
  // A newer refusal replaces the one on view and starts its time afresh. Raised in frame 1000, it
  // is last drawn in frame 1119.
  notice = {cp(utf8), Game.Frame + kNoticeFrames};
  LogState(std::string("refused ") + utf8);
}

void NoWay() { Refused(_("Туда не пройти!")); }

// Orders by hovering a machine and right-clicking it; true when a right click was taken.
bool HoverOrders(TCell cell) {
  const int32_t target = UnitOnCell(cell);
  if (!target) return false;
  const TUnit& t = UnitAt(target);
  // Stays null for machines that take no order by right click. The click still counts as taken, so
  // the caller does not send the Command Center to the cell the machine stands on.
  bool (*order)(int32_t) = nullptr;
  if (t.Class == ucRobot) {
    // A working robot is retrained and a stopped one is switched on; the cursor shows which before
    // the click.
    CursorFrame = t.Enabled ? 4 : 3;
    order = t.Enabled ? &OrderRequalify : &OrderEnable;
  } else if (t.Class == ucBuildingSite) {
    CursorFrame = 2;
    order = &OrderBuild;
  }
  // The cursor has already changed by now, so plain hovering shows the possible order without
  // giving it.
  if (!oe.Mouse_Click(kRight)) return false;
  if (order && !order(target)) NoWay();
  return true;
}

void PlaceAt(TCell cell) {
  if (!RoomForASite()) return Refused(_("Больше не построить!"));
  if (!PlaceSite(cell.X, cell.Y, PlacingKind)) return Refused(_("Здесь строить нельзя!"));
  // The site was accepted, yet the Command Center is still idle: it has not set out, and the
  // player is told there is no way.
  if (UnitAt(Level.CommandCenter).State == stIdle) NoWay();
}

// Draws one 64-pixel icon and reports a click through clicked, which is written on each call.
// Icons stand 68 pixels apart, leaving a gap of 4; icon 1 starts at 322. The name appears above an
// icon only while the pointer is on it.
void Icon(int32_t i, int32_t picture, const std::string& name, bool chosen, bool& clicked) {
  const float x = static_cast<float>(68 * i + 254);
  oe.ASprite_Draw(ScreenTextures.BildImages, x, 650, 64, 64, picture, 255, 0, FX_BLEND);
  if (chosen) {
    oe.Pr2D_Rect(x, 650, 64, 64, kWhite, 255, 0);
    oe.Pr2D_Rect(x, 650, 64, 64, kGreen, 32, 1);
  }
  const bool hovered = MouseIn(64, 64, 650, static_cast<int32_t>(x));
  if (hovered) {
    oe.Pr2D_Rect(x, 650, 64, 64, kWhite, 255, 0);
    oe.Pr2D_Rect(x, 650, 64, 64, kGreen, 64, 1);
    Text(name, false, static_cast<int32_t>(x), 640);
  }
  clicked = hovered && oe.Mouse_Click(kLeft);
}

void CommandCenterPanel(int32_t unit) {
  TUnit& u = UnitAt(unit);
  Text(cp(_("Выберите необходимые")) + '\r' + cp(_("действия, чтобы")) + '\r' + cp(_("построить здание или")) + '\r' +
           cp(_("сменить квалификацию")) + '\r' + cp(_("робота:")),
       false, 158, 634);
  if (u.State == stMoving)
    oe.SSprite_Draw(ScreenTextures.GoTile, static_cast<float>(kWorldCell * u.DestX + CameraX - 64),
                    static_cast<float>(kWorldCell * u.DestY + CameraY - 64), 128, 128, 255, 0, FX_BLEND);
  TabWindow(312, 620, 548, 104, Game.ChosenTab, cp(_("Строительство|Квалификация|")), cp(_("Действия ИИ")));
  const int32_t mx = Widgets.MouseX, my = Widgets.MouseY;
  const TCell cell = CellAtScreen(mx, my);
  bool rightTaken = false;
  // While a site is being placed neither the icons nor the hover orders run, so a right click on
  // the field goes to the placing branch.
  if (!Placing) {
    rightTaken = HoverOrders(cell);
    if (Game.ChosenTab == 0) {
      for (int32_t i = 1; i <= kBuildKinds; ++i) {
        bool clicked = false;
        Icon(i, BuildTable[i].Picture, ClassName(BuildTable[i].Class), false, clicked);
        if (clicked) {
          Placing = true;
          PlacingKind = i;
        }
      }
    } else {
      for (int32_t i = 1; i <= kQualifications; ++i) {
        bool clicked = false;
        // PendingQualification counts from 0 and the table from 1, so a pending value of 2 marks
        // icon 3 and clicking icon 3 stores 2.
        Icon(i, Qualifications[i].Picture, cp(_(Qualifications[i].Name)), i == u.PendingQualification + 1, clicked);
        if (clicked) u.PendingQualification = i - 1;
      }
    }
  } else if (my < 640) {
    CellHighlight(cell, kRed, 64);
    CursorFrame = 2;
    if (oe.Mouse_Click(kRight)) {
      rightTaken = true;
      // Placing mode ends before the attempt, so a refused place also returns the player to the
      // icons.
      Placing = false;
      PlaceAt(cell);
    }
  }
  // A right click that no machine and no placement has taken is a move order to the cell under the
  // pointer. Without rightTaken one click would give two orders.
  if (!rightTaken && oe.Mouse_Click(kRight) && !OrderMove(cell.X, cell.Y)) NoWay();
  if (Game.Frame < notice.Until) Text(notice.Text, false, 158, 700);
}

void SelectedPanels() {
  const int32_t s = SelectedUnit;
  // The range test must come first, since UnitAt does not check its index. A selected unit that
  // has been destroyed simply loses its panels.
  if (s < 1 || s > UnitCount || UnitAt(s).HitPoints <= 0) return;
  const TUnit& u = UnitAt(s);
  const float px = kWorldCell * u.X + CameraX, py = kWorldCell * u.Y + CameraY;
  oe.SSprite_Draw(ScreenTextures.SelectedTile, px - 64, py - 64, 128, 128, 255, 0, FX_BLEND);
  Window(ClassName(u.Class), 255, 148, 610, 728, 148);
  // A machine out of radio reach shows neither its state nor its orders. The Intelligence is
  // exempt, as its own panel is where it gets switched on.
  if (u.Class != ucIntelligence && !u.RadioReached) {
    Text(cp(_("Об этом объекте мне ничего не известно. Возможно,")) + '\r' +
             cp(_("я не могу обнаружить его из-за неустойчивого")) + '\r' +
             cp(_("радиосигнала. Если ИИ остановлен, запустите его.")) + '\r' + cp(_("Попытайтесь включить это устройство.")),
         false, 158, 634);
    return;
  }
  switch (u.Class) {
    case ucIntelligence:
    case ucQualificationCenter: SwitchPanel(s); break;
    case ucBuildingSite: SitePanel(u); break;
    case ucCommandCenter: CommandCenterPanel(s); break;
    default: break;
  }
  Window(cp(_("Объект")), 255, 886, 610, 128, 148);
  Text(cp(_("Состояние:")), false, 896, 728);
  // The unit is looked up again because the panel above may have carried out orders since u was
  // bound.
  HitBar(896, 746, 108, UnitAt(s));
  Text(FirmwareText(UnitAt(s)), false, 896, 714);
}

}  // namespace

void ResetPlayScreen() {
  Game.ChosenTab = 0;
  notice = {};
  Placing = false;
  CursorFrame = 1;
}

// What is drawn later covers what came before: the fog goes over the units, and the panels over
// the fog.
void DrawPlayScreen() {
  DrawGround();
  DrawTracks();
  DrawBullets();
  DrawExplosions();
  DrawUnits();
  DrawFog();
  if (Level.Demo) DrawTutorial();
  if (Game.Screen != scPlaying) return;  // the tutorial's last step ended the level
  MiniMap();
  Counters();
  RadioTree();
  SelectedPanels();
}

}  // namespace defense
