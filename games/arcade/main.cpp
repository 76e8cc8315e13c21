// Zorbit's program: binds the OMEGA engine, registers the step, the loading, the drawing and
// the console commands, and draws the game's state through the engine.
#include "arcade_rules.h"

#include <omega.h>

#include <kit/codepage.h>
#include <kit/harness.h>
#include <kit/state_log.h>
#include <kit/program.h>

#include <filesystem>
#include <optional>
#include <kit/translation.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using namespace arcade;
using omega::oe;

// Global because the engine's callbacks here are plain functions and lambdas without captures,
// which have no other way to reach the state.
Game game;
kit::StateLog stateLog;

// Engine handles filled in by Load; drawing and the console setup use them, so neither may come
// before it.
struct Pictures {
  int font = 0;
  int ground = 0, wall = 0, arrow = 0, fish = 0, food = 0;
  int play = 0, quit = 0, menuCursor = 0, gameCursor = 0;
  float labelWidth = 0;
} pic;

std::string cp(const std::string& utf8) { return kit::fromUtf8(utf8, kit::codepage::Cyrillic); }

// Lines are kept in UTF-8 by the rules and converted only here. Clearing the list afterwards keeps
// a line from being shown twice.
void flushConsole() {
  for (const std::string& line : game.console) oe.Console_AddString(cp(line).c_str());
  game.console.clear();
}

void logState() {
  static const char* names[] = {"menu", "play", "credits"};
  // The remainder keeps the index inside the three names.
  stateLog.writeOnChange("screen", std::string("screen ") + names[game.screen % 3]);
  stateLog.writeOnChange("level", "level " + std::to_string(game.level));
  stateLog.writeOnChange("score", "score " + std::to_string(game.score));
  stateLog.writeOnChange("points", "points " + std::to_string(game.pointsLeft));
}

// Every change the console makes is shown and logged at once.
void afterCommand() {
  flushConsole();
  logState();
}

void Tick() {
  StepInput input;
  input.mouseX = oe.Mouse_X();
  input.mouseY = oe.Mouse_Y();
  input.leftDown = oe.Mouse_Down(1) != 0;
  // On the other screens these inputs stay false; the menu needs only the mouse position and the
  // held left button.
  if (game.screen == Play) {
    input.escape = oe.Key_Press(27) != 0;
    input.space = oe.Key_Press(32) != 0;
    input.leftReleased = oe.Mouse_Press(1) != 0;
    input.rightClicked = oe.Mouse_Press(0) != 0;
  }
  ArcadeTick(game, input);
  // Console lines and state go out before the quit request, so the last step is recorded as well.
  flushConsole();
  logState();
  if (game.quit) oe.OE_Quit();
}

// The frame size is set only for pictures that are cut into frames, here the two cursors at 15 x
// 16.
int picture(const char* file, int frameW = 0, int frameH = 0) {
  const int tex = oe.Tex_LoadFromFile(file, 0xFFFFFF, 266);
  if (frameW > 0) oe.Tex_SetFramesSize(tex, frameW, frameH);
  return tex;
}

// Needs pic.font to be loaded. The lambdas capture nothing, so they can be passed as plain
// function pointers; those that change the game end with afterCommand to show and log the result
// without waiting for a step.
void SetUpConsole() {
  oe.Console_Active(1);
  oe.Console_SetOptions(pic.font, 0, 0, 100, 0xFFFFFF, 200);
  for (const std::string& line : introductionLines()) oe.Console_AddString(cp(line).c_str());
  oe.Console_RegCommand("/quit", oe.OE_Quit);
  oe.Console_RegCommand("/lvlup", [] { CommandLevelUp(game); afterCommand(); });
  oe.Console_RegCommand("/lvldown", [] { CommandLevelDown(game); afterCommand(); });
  oe.Console_RegCommand("/menu", [] { game.screen = Menu; afterCommand(); });
  oe.Console_RegCommand("/start", [] { game.screen = Play; afterCommand(); });
  // On this screen ArcadeTick changes nothing and Draw shows only the console, so the way out is
  // another command.
  oe.Console_RegCommand("/autor", [] { game.screen = Credits; afterCommand(); });
  oe.Console_RegCommand("/getmouse", [] {
    // The first number is wrapped in a std::string because two C strings cannot be joined with +.
    const std::string line = std::string(oe.U_FloatToStr(static_cast<float>(oe.Mouse_X()))) + " " +
                             oe.U_FloatToStr(static_cast<float>(oe.Mouse_Y()));
    oe.Console_AddString(line.c_str());
  });
  oe.Console_RegCommand("/help", [] {
    for (const std::string& line : helpLines()) oe.Console_AddString(cp(line).c_str());
  });
  oe.Console_RegProcedure("/setlvl", [](const char* argument) {
    // Typed text is taken as Cyrillic code page bytes and turned into UTF-8, the reverse of what
    // cp does for output.
    CommandSetLevel(game, kit::toUtf8(argument, kit::codepage::Cyrillic));
    afterCommand();
  });
  oe.Console_RegProcedure("/setpoint", [](const char* argument) {
    CommandSetPoint(game, kit::toUtf8(argument, kit::codepage::Cyrillic));
    afterCommand();
  });
}

void Load() {
  // The font and the wall picture serve every level: loaded once.
  pic.font = oe.Text_LoadFontFromFile("picture/fontt.bmp", "picture/fontt.ofi", 0, 266);
  pic.wall = oe.Tex_LoadFromFile("picture/bgr2.bmp", 0xFFF0FF, 266);
  pic.labelWidth = oe.Text_GetWidth(pic.font, "Score: ", 1.0f, 0);
  Load(game);
  SetUpConsole();
  flushConsole();
  pic.ground = picture("picture/bgr.bmp");
  pic.fish = oe.Tex_LoadFromFile("picture/sprite.bmp", 0xFFFFFF, 4);
  pic.gameCursor = picture("picture/Cursor.bmp", 15, 16);
  pic.arrow = picture("picture/vector.bmp");
  pic.food = picture("picture/points.bmp");
  pic.play = picture(kit::localizedFile("picture/button1.bmp").c_str());
  pic.quit = picture(kit::localizedFile("picture/button2.bmp").c_str());
  pic.menuCursor = picture("picture/cursor.bmp", 15, 16);
  logState();
}

// By direction: the angle and the effect that face a right-facing picture that way.
void drawFacing(int tex, float x, float y, float w, float h, uint8_t dir) {
  // Indexed by Dir. Right and Left share one angle, Down and Up the other, and the effect tells
  // the two of a pair apart.
  static const float angles[] = {0, 90, 0, 90};
  static const int effects[] = {1, 5, 3, 7};
  oe.SSprite_Draw(tex, x, y, w, h, 255, angles[dir % 4], effects[dir % 4]);
}

void DrawPlay() {
  // Drawn from back to front. 11 by 8 tiles of 100 pixels cover 1100 x 800, a little more than the
  // screen.
  oe.STile_Draw(pic.ground, 0, 0, 100, 100, 11, 8, 255, 1);
  // Walls are drawn in whole 50 pixel tiles, rounded to the nearest: one 120 pixels wide shows as
  // two tiles, while the fish still collides with all 120.
  for (const Rect& w : game.map.walls)
    oe.STile_Draw(pic.wall, w.x, w.y, 50, 50, static_cast<int>(std::nearbyint(w.w / 50)),
                  static_cast<int>(std::nearbyint(w.h / 50)), 255, 1);
  oe.Text_Draw(pic.font, 0, 0, "Score", 1.0f, 0, 255, 0xFFFFFF);
  oe.Text_Draw(pic.font, pic.labelWidth, 0, std::to_string(game.score).c_str(), 1.0f, 0, 255, 0xFFFFFF);
  for (const Arrow& a : game.arrows) drawFacing(pic.arrow, a.x, a.y, a.w, a.h, a.dir);
  for (const Food& p : game.food) oe.SSprite_Draw(pic.food, p.x, p.y, 48, 37, 255, 0, 1);
  drawFacing(pic.fish, game.fish.x, game.fish.y, game.fish.w, game.fish.h, game.fish.dir);
  // stepCounter runs from 1 to 560 during play, so the frame goes from 40 to 54, changing every 40
  // steps.
  oe.ASprite_Draw(pic.gameCursor, static_cast<float>(oe.Mouse_X()), static_cast<float>(oe.Mouse_Y()), 15, 16,
                  game.stepCounter / 40 + 40, 255, 0, 1);
}

// The menu and play draw the game's own pointer, so the system's is hidden there; the
// credits draw none and show the system's.
void ShowSystemPointerWhereNoneIsDrawn() {
  const bool show = game.screen != Menu && game.screen != Play;
  static std::optional<bool> shown;
  if (shown == show) return;
  oe.OE_ShowCursor(show ? 1 : 0);
  shown = show;
  stateLog.writeOnChange("pointer", show ? "pointer system" : "pointer game");
}

void Draw() {
  ShowSystemPointerWhereNoneIsDrawn();
  if (game.screen == Menu) {
    oe.Pr2D_Rect(0, 0, 1024, 768, 0xFFFFFF, 255, 1);
    oe.SSprite_Draw(pic.play, kPlayButton.x, kPlayButton.y, kPlayButton.w, kPlayButton.h, 255, 0, 1);
    oe.SSprite_Draw(pic.quit, kQuitButton.x, kQuitButton.y, kQuitButton.w, kQuitButton.h, 255, 0, 1);
    oe.ASprite_Draw(pic.menuCursor, static_cast<float>(oe.Mouse_X()), static_cast<float>(oe.Mouse_Y()), 15, 16,
                    game.menuFrame, 255, 0, 1);
  } else if (game.screen == Play) {
    DrawPlay();
  }
  oe.Console_Draw();
}

} // namespace

int main(int argc, char** argv) {
  // The data folder is found before anything reads it: from --data, the working folder or the
  // install, and handed on as --data.
  kit::ProgramArgs args(argc, argv);
  if (std::optional<int> status = kit::startProgram({"arcade", "zorbit", "Zorbit", "map/maps.ini"}, args)) return *status;
  argc = args.argc();
  argv = args.argv();
  kit::startTranslation(argc, argv, "vessik-arcade", "ru", "UTF-8");
  // The log's path means the folder the program started in, not the data folder the
  // engine changes to.
  std::filesystem::path statePath;
  try {
    statePath = kit::parseHarnessOptions(argc, argv).state;
    if (!statePath.empty()) statePath = std::filesystem::absolute(statePath);
  } catch (const kit::HarnessError&) {
    // The engine reports bad options.
  }
  omega::bindOrExit(omega::kArcadeEngine, argc, argv);
  stateLog = kit::StateLog(statePath);
  oe.Timer_Create(Tick, 33, 100);
  oe.OE_RegProcedure(1, Load);
  oe.OE_RegProcedure(0, Draw);
  oe.OE_RegProcedure(2, [] { oe.OE_Quit(); });
  oe.OE_SetScreenOptions(1024, 768, 32, 0, 0, 0);
  oe.OE_SetWndName("..::Zorbit::..");
  game.stepCounter = 0;
  const int status = oe.OE_Init(16, 0);
  // The state log is put in place before the status is settled, so that its failure counts.
  const bool logged = stateLog.close();
  return status == 0 && !logged ? 1 : status;
}
