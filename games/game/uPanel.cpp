/*
 * Lays out fifteen picture buttons, turns the left mouse button into their commands, and draws
 * them together with the player's counters, queue and status lines and the labels at both bases.
 * InitButtons fills Buttons and Hints, so it has to run before the buttons are updated or drawn.
 * UpdateButtons then samples the input once a tick and hands it, with the previous tick's button
 * state, to UpdateButton. That function fires the command and picks the strip of the picture which
 * DrawButton later shows. The text functions only read the sides and bases.
 */
#include "uPanel.h"

#include "uEconomy.h"
#include "uVar.h"
#include "uWorld.h"

#include <kit/translation.h>

#include <exgine/exgine.h>

#include <GL/gl.h>

namespace game {

TButton Buttons[20];
THint Hints[20];

namespace {

struct TButtonDef {
  float X, Y;
  uint16_t W, H;
  const char* Picture;
  std::function<void()> Command;
};

bool previousDown = false;

} // namespace

void InitButtons(bool loadPictures) {
  // The rows stand in the order of ButtonIndex, because the position in this table becomes the
  // index in Buttons. X and Y are the button's centre. A row with nullptr still reacts to the
  // pointer but runs nothing on a click.
  const TButtonDef defs[kButtonCount] = {
      {896, 70, 130, 42, "btn_kaz.tga", [] { QueueItem(kBarracksItem); }},
      {896, 120, 130, 42, "btn_hole.tga", [] { QueueItem(kBurrowItem); }},
      {896, 170, 130, 42, "btn_tmp.tga", nullptr},
      {896, 220, 130, 42, "btn_frg.tga", nullptr},
      {800, 400, 50, 50, "bt_wrk.bmp", [] { QueueItem(kWorkerItem); }},
      {860, 400, 50, 50, "bt_eq.bmp", [] { SetGatherRatio(1.0); }},
      {920, 400, 50, 50, "bt_fd_more.bmp", [] { SetGatherRatio(2.0); }},
      {980, 400, 50, 50, "bt_wd_more.bmp", [] { SetGatherRatio(0.5); }},
      {800, 460, 50, 50, "bt_sld.bmp", [] { QueueItem(kSoldierItem); }},
      {860, 460, 50, 50, "bt_sld_atw.bmp", [] { SendSoldiers(kAttackWorkers); }},
      {860, 520, 50, 50, "bt_sld_ats.bmp", [] { SendSoldiers(kAttackSoldiers); }},
      {860, 580, 50, 50, "bt_sld_atb.bmp", [] { SendSoldiers(kAttackBase); }},
      {920, 460, 50, 50, "bt_sld_atw_back.bmp", [] { RecallSoldiers(kAttackWorkers); }},
      {920, 520, 50, 50, "bt_sld_ats_Back.bmp", [] { RecallSoldiers(kAttackSoldiers); }},
      {920, 580, 50, 50, "bt_sld_atb_Back.bmp", [] { RecallSoldiers(kAttackBase); }},
  };
  // Both arrays are cleared whole, so a second call leaves no old press, hint or command behind.
  for (TButton& b : Buttons) b = TButton{};
  for (THint& h : Hints) h = THint{};
  previousDown = false;
  for (int i = 0; i < kButtonCount; ++i) {
    TButton& b = Buttons[i];
    b.BtnX = defs[i].X;
    b.BtnY = defs[i].Y;
    b.BtnW = defs[i].W;
    b.BtnH = defs[i].H;
    b.OnClick = defs[i].Command;
    b.Textured = true;
    // Without pictures the texture number stays 0, and the buttons still work for input.
    b.BtnTexture = loadPictures ? eTex->Load(kit::localizedFile(std::string("Data\\textures\\GUI\\") + defs[i].Picture).string(), false, false, 1) : 0;
  }
  // Every line shows: with three the sentence broke off and the worker's cost never showed.
  Hints[0] = {0, 0, 200, 100, 5,
              {_("Обучить рабочего."), _("Рабочий добывает пищу и лес."), _("При истощении месторождения"),
               _("возвращается в пещеру."), _("Стоимость: 3 единицы леса.")}};
  Buttons[kBtnWorker].HasHint = true;
  Buttons[kBtnWorker].Hint = 0;
}

// A click needs three things in turn: a press that starts over the button, the pointer staying on
// it, and a release on it. Began remembers the first, Pressed the second, and OnClick runs on the
// third.
void UpdateButton(TButton& b, int x, int y, bool down, bool wasDown) {
  if (!b.Enabled) {
    // A disabled button forgets its press, so enabling it again fires nothing.
    b.Pressed = 0;
    b.Began = false;
    b.Hover = 0;
    return;
  }
  // The edges themselves do not count. A button 50 wide centred at 800 spans 775 to 825, so whole
  // pixels 776 to 824 hit it.
  b.Hover = b.BtnX - b.BtnW / 2.0f < x && x < b.BtnX + b.BtnW / 2.0f && b.BtnY - b.BtnH / 2.0f < y &&
            y < b.BtnY + b.BtnH / 2.0f;
  const float c = b.Hover ? 1.0f : 0.8f;
  // DrawButton uses this tint only for a button without a picture.
  b.Colour[0] = b.Colour[1] = b.Colour[2] = c;
  // Only a press that began over the button counts.
  if (down && !wasDown) b.Began = b.Hover;
  if (!down && !b.Pressed) b.Began = false;
  if (b.Hover && down && b.Began) b.Pressed = 1;
  if (!down && b.Pressed) {
    // Released away from the button (moved off in the same tick): a slide off cancels.
    const bool onButton = b.Hover;
    // The press is cleared before the command runs, so the command finds the button already at
    // rest.
    b.Pressed = 0;
    b.Began = false;
    if (onButton && b.OnClick) b.OnClick();
  }
  // Sliding off while still holding drops Began too, so coming back with the button held does not
  // arm it again; a new press is needed.
  if (b.Pressed && !b.Hover) {
    b.Pressed = 0;
    b.Began = false;
  }
  // The picture is a column of quarter-height strips: idle, hover, pressed. A pressed button has
  // look 2 and so shows V from 0.5 to 0.75.
  const int look = b.Pressed ? 2 : b.Hover ? 1 : 0;
  b.V0 = look * 0.25f;
  b.V1 = (look + 1) * 0.25f;
}

void UpdateButtons() {
  const bool down = eInput->Down(exgine::M_BTN_L);
  const int x = eInput->MouseX(), y = eInput->MouseY();
  for (int i = 0; i < kButtonCount; ++i) UpdateButton(Buttons[i], x, y, down, previousDown);
  // Stored after the loop, so that all the buttons compare against the same earlier state; stored
  // before it, no press would ever look new.
  previousDown = down;
}

void DrawButton(const TButton& b) {
  if (!b.Enabled) return;
  eRender->Blend(1);
  const float x0 = b.BtnX - b.BtnW / 2.0f, y0 = b.BtnY - b.BtnH / 2.0f;
  const float x1 = b.BtnX + b.BtnW / 2.0f, y1 = b.BtnY + b.BtnH / 2.0f;
  if (b.Textured) {
    glColor3f(1, 1, 1);
    eTex->Enable(b.BtnTexture, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, b.V0); glVertex2f(x0, y0);
    glTexCoord2f(1, b.V0); glVertex2f(x1, y0);
    glTexCoord2f(1, b.V1); glVertex2f(x1, y1);
    glTexCoord2f(0, b.V1); glVertex2f(x0, y1);
    glEnd();
    eTex->Disable(0);
  } else {
    glColor4fv(b.Colour);
    FillRect(x0, y0, x1, y1);
  }
  if (b.Hover && b.HasHint) {
    THint& h = Hints[b.Hint];
    const float px = static_cast<float>(eInput->MouseX()), py = static_cast<float>(eInput->MouseY());
    // HintX and HintY are the centre of the box, which hangs below and to the left of the pointer.
    // With the pointer at (800, 400) a 200 by 100 hint is centred at (700, 450) and covers 600 to
    // 800 by 400 to 500.
    h.HintX = px - h.HintW / 2.0f;
    h.HintY = py + h.HintH / 2.0f;
    glColor3f(1, 1, 1);
    FillRect(h.HintX - h.HintW / 2.0f, h.HintY - h.HintH / 2.0f, h.HintX + h.HintW / 2.0f, h.HintY + h.HintH / 2.0f);
    glColor3f(0, 0, 0);
    // The second bound keeps a LineCount larger than the vector from reading past its end.
    for (int line = 1; line <= h.LineCount && line <= static_cast<int>(h.Lines.size()); ++line)
      Text(0, h.Lines[line - 1], h.HintX - h.HintW / 2.0f + 5, h.HintY - h.HintH / 2.0f + 5 + 10 * (line - 1));
  }
  eRender->Blend(0);
  glColor3f(0, 0, 0);
  Text(0, b.Caption, x0 + 5, y0 + 4);
}

// Works in integers, comparing twice the remainder with the divisor to find the half. 3 of 8 gives
// 37 remainder 4, an exact half on an odd quotient, so 38; 1 of 8 gives 12 remainder 4 and stays
// 12. A divisor of zero or less yields 0.
int Percent(int n, int d) {
  if (d <= 0) return 0;
  const long long scaled = 100LL * n;
  long long q = scaled / d;
  const long long twice = 2 * (scaled % d);
  if (twice > d || (twice == d && q % 2 == 1)) ++q;
  return static_cast<int>(q);
}

std::string QueueLine() {
  std::string line;
  for (int slot = 1; slot <= kQueueSlots; ++slot) line += ItemInfo(Player().Queue[slot]).Mark;
  return line;
}

std::string StatusLine() {
  const TSide& p = Player();
  // Indexed by the Item code. The table holds untranslated text, and the chosen entry is
  // translated at the point of use.
  static const char* const kDoing[5] = {"", N_("Обучается Рабочий"), N_("Обучается Солдат"), N_("Строится Нора"), N_("Строится Казарма")};
  const int code = p.Queue[1];
  // An empty first slot holds kNone, which is 0, and takes this branch, as does a code past the
  // table.
  if (code < 1 || code > 4) return _("Ничего не производится ") + std::to_string(p.Progress);
  return std::string(_(kDoing[code])) + _(" (Готовность ") + std::to_string(Percent(p.Progress, ItemInfo(code).Duration)) + "%";
}

void DrawPanelText() {
  const TSide& p = Player();
  glColor3f(1, 1, 1);
  Text(1, std::to_string(p.Food), 800, 10);
  Text(1, std::to_string(p.Wood), 900, 10);
  Text(1, std::to_string(p.Population) + "/" + std::to_string(p.PopCap), 810, 30);
  // The second number is the share of the population not taken by the other trade. With 20 people,
  // 8 workers and 5 soldiers the two lines read 8/15 and 5/12.
  Text(1, std::to_string(p.Workers) + "/" + std::to_string(p.Population - p.Soldiers), 880, 30);
  Text(1, std::to_string(p.Soldiers) + "/" + std::to_string(p.Population - p.Workers), 950, 30);
  Text(1, QueueLine(), 770, 730);
  Text(1, StatusLine(), 770, 750);
}

void DrawBaseLabels(int owner) {
  const TBase& base = World.Bases[owner];
  const TSide& s = SideOf(owner);
  const float x = base.Sprite.X - 50, y = base.Sprite.Y;
  const auto n = [](int v) { return std::to_string(v); };
  glColor3f(1, 1, 1);
  if (owner == kPlayer) {
    Text(0, _("Нор : ") + n(s.Burrows), x, y - 50);
    Text(0, _("Кзрм: ") + n(s.Barracks), x, y - 35);
    Text(0, _("Кзнц: ") + n(s.Forges), x, y - 20);
    Text(0, _("Хрмв: ") + n(s.Temples), x, y - 5);
    Text(0, "HP  : " + n(base.HP), x, y + 10);
  } else {
    // The computer's labels also carry its workers, soldiers and stocks, which for the player are
    // in the panel's counters.
    Text(0, _("Нор : ") + n(s.Burrows) + " (" + n(s.Workers) + ")", x, y - 50);
    Text(0, _("Кзрм: ") + n(s.Barracks) + " (" + n(s.Soldiers) + ")", x, y - 35);
    Text(0, _("Кзнц: ") + n(s.Forges), x, y - 20);
    Text(0, _("Хрмв: ") + n(s.Temples), x, y - 5);
    Text(0, _("Пищи: ") + n(s.Food), x, y + 10);
    Text(0, _("Леса: ") + n(s.Wood), x, y + 25);
    Text(0, "HP  : " + n(base.HP), x, y + 40);
  }
}

} // namespace game
