/*
 * Ties the game together: Init loads everything, Update advances one tick and Render draws.
 * CurrentScreen and World.MatchOver decide whether a tick belongs to the intro, the match or the
 * wait at its end. LoadGame fills AnimTable before it makes the fixed sprites, which take their
 * animation from it by index. In play the buttons come first, then the player's side, then the
 * computer's, and the state lines last.
 */
#include "uGame.h"

#include "uAI.h"
#include "uEconomy.h"
#include "uEnd.h"
#include "uPanel.h"
#include "uVar.h"
#include "uWorld.h"

#include <exgine/exgine.h>

#include <kit/random.h>
#include <kit/state_log.h>
#include <kit/translation.h>

#include <GL/gl.h>

#include <cmath>
#include <string>

namespace game {

TAnimation AnimTable[kAnimCount];
uint8_t CurrentScreen = kIntro;
int IntroCounter = 0;
int IntroPage = 1;

namespace {

// IntroPage counts from 1, so entry 0 is a filler here and in introTextures.
constexpr const char* kIntroPictures[4] = {"", "Data\\Textures\\Logo\\L1.gif", "Data\\Textures\\Logo\\tutorial.jpg",
                                           "Data\\Textures\\Logo\\brif.jpg"};
unsigned introTextures[4] = {};

// Page turns and the start of the match, in ticks.
constexpr int kPage2 = 565, kPage3 = 1130, kIntroEnd = 1695;

TSprite panelTiles[4];
TSprite icons[5];
TSprite mapBack;

void MakeSprite(TSprite& s, uint16_t w, uint16_t h, float x, float y, int anim) {
  s = TSprite(5, w, h);
  s.X = x;
  s.Y = y;
  s.AddAnim(AnimTable[anim]);
  s.SetAnim(AnimTable[anim].Name);
}

void MakeFixedSprites() {
  MakeSprite(icons[0], 16, 16, 788, 20, kAnimIconFood);
  MakeSprite(icons[1], 16, 16, 888, 20, kAnimIconWood);
  MakeSprite(icons[2], 16, 16, 788, 40, kAnimIconPop);
  MakeSprite(icons[3], 16, 16, 858, 40, kAnimIconSld);
  MakeSprite(icons[4], 16, 16, 928, 40, kAnimIconWrk);
  MakeSprite(mapBack, 768, 768, 384, 384, kAnimBack);
  // The centres fall at y = -128, 128, 384 and 640, so the first tile lies above the screen and
  // the other three fill its height of 768.
  for (int i = 1; i <= 4; ++i) MakeSprite(panelTiles[i - 1], 256, 256, 896, (i - 2) * 256 + 128, kAnimPanel);
}

void DrawIntro() {
  eTex->Enable(introTextures[IntroPage], 0);
  // The fade is the alpha of the vertex colour, so the page melts into the cleared background.
  glColor4f(1, 1, 1, IntroAlpha());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  eRender->Set2D(eWnd->Width(), eWnd->Height());
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(0, 0);
  glTexCoord2f(1, 0); glVertex2f(1024, 0);
  glTexCoord2f(1, 1); glVertex2f(1024, 768);
  glTexCoord2f(0, 1); glVertex2f(0, 768);
  glEnd();
  glDisable(GL_BLEND);
  eTex->Disable(0);
  // The colour is OpenGL state and stays set; without white here the faded value could tint what
  // is drawn next.
  glColor3f(1, 1, 1);
}

void DrawPlay() {
  eTex->Enable(0, 0);
  eRender->Clear(true, true, false);
  eRender->Set2D(eWnd->Width(), eWnd->Height());
  for (TSprite& t : panelTiles) t.Draw();
  // Wood, food, population, soldier and worker icons.
  for (int i : {1, 0, 2, 3, 4}) icons[i].Draw();
  // Map first, then bases, deposits and units, so that the units come on top.
  mapBack.Draw();
  for (int owner : {kPlayer, kComputer}) {
    TBase& base = World.Bases[owner];
    if (!base.Alive) continue;
    base.Sprite.Draw();
    DrawBaseLabels(owner);
  }
  for (int i = 1; i <= 6; ++i)
    if (World.Deposits[i].Alive) World.Deposits[i].Sprite.Draw();
  for (int owner : {kPlayer, kComputer}) {
    for (int k = 1; k <= kSlots; ++k)
      if (World.Workers[owner][k].Alive) World.Workers[owner][k].Sprite.Draw();
    for (int k = 1; k <= kSlots; ++k)
      if (World.Soldiers[owner][k].OnMap) World.Soldiers[owner][k].Sprite.Draw();
  }
  eRender->Set2D(eWnd->Width(), eWnd->Height());
  for (int i = 0; i < kButtonCount; ++i) DrawButton(Buttons[i]);
  DrawPanelText();
}

// What a scripted check follows: the counters of both sides as they change.
void WriteState() {
  for (int owner : {kPlayer, kComputer}) {
    const TSide& s = SideOf(owner);
    const std::string who = owner == kPlayer ? "player" : "computer";
    // One side reads, for example, "player food 100 wood 50 people 20 workers 3 soldiers 0 base
    // 500".
    const std::string line = who + " food " + std::to_string(s.Food) + " wood " + std::to_string(s.Wood) + " people " +
                             std::to_string(s.Population) + " workers " + std::to_string(s.Workers) + " soldiers " +
                             std::to_string(s.Soldiers) + " base " + std::to_string(World.Bases[owner].HP);
    eX->state().writeOnChange(who, std::to_string(eX->timer()->Updates()) + " " + line);
  }
}

// The key that may close the end: none while Alt is held (Alt+Enter changes the window).
int EndKey() { return eInput->Down(18) ? 0 : eInput->LastKey(); }

bool AnyMouseButtonDown() {
  // The three buttons count as one: pressing a second while the first is held is no new press for
  // TickEnd.
  return eInput->Down(exgine::M_BTN_L) || eInput->Down(exgine::M_BTN_R) || eInput->Down(exgine::M_BTN_M);
}

} // namespace

void BuildAnimationTable(bool loadTextures) {
  struct Row {
    const char* name;
    const char* file;
    int frames, fps;
    uint16_t fw, fh;
    int tw, th;
  };
  // The rows must follow the order of the kAnim indices. Names repeat ("run", "food", "base"), so
  // a name alone does not identify a row.
  static const Row rows[kAnimCount] = {
      {"1", "Data\\Textures\\Gui\\panel.jpg", 1, 1, 256, 256, 256, 256},
      {"food", "Data\\Textures\\Gui\\IC_FOOD.BMP", 1, 1, 64, 64, 64, 64},
      {"wood", "Data\\Textures\\Gui\\IC_WOOD.BMP", 1, 1, 64, 64, 64, 64},
      {"pop", "Data\\Textures\\Gui\\IC_Pop.BMP", 1, 1, 16, 16, 16, 16},
      {"sld", "Data\\Textures\\Gui\\IC_wrk.BMP", 1, 1, 16, 16, 16, 16},
      {"wrk", "Data\\Textures\\Gui\\IC_sld.BMP", 1, 1, 16, 16, 16, 16},
      {"back", "Data\\Textures\\map\\back1.jpg", 1, 1, 256, 256, 256, 256},
      {"food", "Data\\Textures\\obj\\food.tga", 1, 1, 256, 256, 256, 256},
      {"wood", "Data\\Textures\\obj\\wood.tga", 1, 1, 256, 256, 256, 256},
      {"base", "Data\\Textures\\obj\\BASE.tga", 1, 1, 256, 256, 256, 256},
      {"run", "Data\\Textures\\pop\\wrk.tga", 2, 10, 32, 32, 64, 32},
      {"run", "Data\\Textures\\pop\\sld.tga", 2, 10, 32, 32, 64, 32},
      {"base", "Data\\Textures\\obj\\BASE_ai.tga", 1, 1, 256, 256, 256, 256},
      {"run", "Data\\Textures\\pop\\wrk_ai.tga", 2, 10, 32, 32, 64, 32},
      {"run", "Data\\Textures\\pop\\sld_ai.tga", 2, 10, 32, 32, 64, 32},
  };
  for (int i = 0; i < kAnimCount; ++i) {
    const Row& r = rows[i];
    // The frame rate goes before the frame count here, the reverse of Row. Without textures eTex
    // is not touched and the handle is 0.
    AnimTable[i] = {r.name, r.fps, r.frames, r.fw, r.fh, r.tw, r.th, loadTextures ? eTex->Load(r.file, false, false, 1) : 0u};
  }
}

int BaseAnim(int owner) { return owner == kComputer ? kAnimBaseAi : kAnimBase; }
int WorkerAnim(int owner) { return owner == kComputer ? kAnimWorkerAi : kAnimWorker; }
int SoldierAnim(int owner) { return owner == kComputer ? kAnimSoldierAi : kAnimSoldier; }

void LoadGame(bool loadTextures) {
  // A seed given to the engine is kept so that the run can be repeated; otherwise the clock
  // supplies one.
  if (!eX || !eX->seeded()) kit::random::seedFromClock();
  if (loadTextures)
    for (int page = 1; page <= 3; ++page) introTextures[page] = eTex->Load(kit::localizedFile(kIntroPictures[page]).string(), false, false, 1);
  BuildAnimationTable(loadTextures);
  InitButtons(loadTextures);
  SetupWorld();
  CurrentScreen = kIntro;
  IntroCounter = 0;
  IntroPage = 1;
  MakeFixedSprites();
}

void TickIntro(int lastKey) {
  ++IntroCounter;
  if (IntroCounter == kPage2 || IntroCounter == kPage3) {
    ++IntroPage;
    State("page " + std::to_string(IntroPage));
  }
  if (IntroCounter > kIntroEnd) {
    CurrentScreen = kPlay;
    State("screen play");
    if (eSnd && eSnd->PlayMusic(kMusic, true)) State(std::string("music ") + kMusic);
  }
  if (lastKey == 32 || lastKey == 13) {
    // One tick short of each turn, because pages turn on exact counter values: on page 1 the
    // counter becomes 564 and the next tick reaches 565. On the last page 1694 needs two more
    // ticks, since play starts above 1695.
    static const int kPageEnds[4] = {0, kPage2 - 1, kPage3 - 1, kIntroEnd - 1};
    IntroCounter = kPageEnds[IntroPage];
  }
}

// The sine is zero at multiples of 180 * pi, about 565.5, so the page turns at 565 and 1130 and
// the end after 1695 come when the picture has almost faded out; it is brightest near tick 283.
float IntroAlpha() { return static_cast<float>(std::fabs(std::sin(IntroCounter / 180.0))); }

void TickPlay() {
  // The buttons see the Enabled flags left by the previous tick; TickPlayer sets them anew.
  UpdateButtons();
  for (TSprite& t : panelTiles) t.Animate();
  for (TSprite& i : icons) i.Animate();
  mapBack.Animate();
  // The computer still takes its turn when the player's half ended the match; EndMatch keeps the
  // first result.
  TickPlayer();
  TickComputer();
  for (TBase& base : World.Bases)
    if (base.Alive) base.Sprite.Animate();
  for (int i = 1; i <= 6; ++i)
    if (World.Deposits[i].Alive) World.Deposits[i].Sprite.Animate();
  WriteState();
}

void Init() {
  eWnd->SetMode(false, 1024, 768, 32, 85);
  eTex->Enable(0, 0);
  eRender->Font()->Create("Times New Roman", 12, 0, 512);
  CreateEndFont();
  LoadGame();
  eInput->MCapture(false);
  State("screen intro");
}

void Update() {
  // Once the match is over TickPlay no longer runs, so the world stands still under the result.
  if (CurrentScreen == kIntro) TickIntro(eInput->LastKey());
  else if (World.MatchOver) TickEnd(EndKey(), AnyMouseButtonDown());
  else TickPlay();
}

void Render() {
  eRender->Clear(true, true, false);
  eRender->Set3D(90, 0.1f, 1024);
  if (CurrentScreen == kIntro) DrawIntro();
  else DrawPlay();
  DrawEnd();
  eRender->Set2D(eWnd->Width(), eWnd->Height());
  glColor3f(1, 0, 0);
  Text(0, "FPS:" + std::to_string(eRender->FPS()), 5, 5);
}

} // namespace game
