/*
 * Ends a match and keeps its result on screen. EndMatch records the outcome in World once and
 * writes it out; from then on TickEnd counts the wait and quits the engine, while DrawEnd paints
 * the result over the last picture. TextOf is the single source of the reasons and of who won.
 * CreateEndFont has to run before DrawEnd.
 */
#include "uEnd.h"

#include "uVar.h"

#include <exgine/exgine.h>
#include <kit/translation.h>

#include <GL/gl.h>

#include <cstdio>

namespace game {

namespace {

int titleFont = 0, lineFont = 1;

struct EndText {
  bool won;
  const char* printed; // stdout, after "Tarkelm: "
  const char* reason;  // on the screen, translated there
};

EndText TextOf(MatchEnd end) {
  switch (end) {
    case MatchEnd::kPlayerOutOfWorkers:
      return {false, "defeat: you have no workers and almost no wood", N_("У племени не осталось рабочих и леса.")};
    case MatchEnd::kComputerOutOfWorkers:
      return {true, "victory: the enemy has no workers and almost no wood", N_("У врага не осталось рабочих и леса.")};
    case MatchEnd::kPlayerBaseFell: return {false, "defeat: your cave has fallen", N_("Наша пещера пала.")};
    case MatchEnd::kComputerBaseFell: return {true, "victory: the enemy's cave has fallen", N_("Пещера врага разрушена.")};
    case MatchEnd::kNone: break;
  }
  // Reached for kNone and for a stored number outside the enum: no victory and empty texts.
  return {false, "", ""};
}

// Keys that only change others (Shift, Control, Alt) or the window (F11) do not close it.
bool ClosesTheEnd(int key) { return key != 0 && (key < 16 || key > 18) && key != 122; }

void Centred(int font, const std::string& text, float centreX, float y) {
  Text(font, text, centreX - TextWidth(font, text) / 2.0f, y);
}

void Close(const char* how) {
  State(std::string("end closed ") + how);
  // eX can be null when no engine runs, and then there is no loop to quit.
  if (eX) eX->Quit();
}

} // namespace

bool PlayerWon(MatchEnd end) { return TextOf(end).won; }

std::string ResultLine(MatchEnd end) { return TextOf(end).printed; }

void EndMatch(MatchEnd end) {
  // Both sides can end in one tick (the last worker home, the base falling); the first result
  // stands.
  if (World.MatchOver || end == MatchEnd::kNone) return;
  World.MatchOver = true;
  World.Ending = static_cast<uint8_t>(end);
  World.EndTicks = 0;
  // Counts as held at first, so a button still down from play must be released before a press
  // closes the result.
  World.EndButtonWasDown = true;
  const bool won = PlayerWon(end);
  Log(kRule);
  Log(won ? _("-П-О-Б-Е-Д-А-!-!-!-!-") : _("-П-О-Р-А-Ж-Е-Н-И-Е-!-"));
  Log(kRule);
  State(won ? "result victory" : "result defeat");
  std::printf("Tarkelm: %s\n", ResultLine(end).c_str());
  // Flushed at once so that a reader on a pipe gets the result while the picture is still up.
  std::fflush(stdout);
}

void TickEnd(int lastKey, bool buttonDown) {
  if (!World.MatchOver) return;
  ++World.EndTicks;
  const bool clicked = buttonDown && !World.EndButtonWasDown;
  World.EndButtonWasDown = buttonDown;
  if (ClosesTheEnd(lastKey)) Close("by key");
  else if (clicked) Close("by click");
  else if (World.EndTicks >= kEndWaitTicks) Close("after 10 s");
}

void CreateEndFont() {
  titleFont = eRender->Font()->Create("Times New Roman", 48, 700, 1024);
  lineFont = eRender->Font()->Create("Times New Roman", 20, 0, 512);
}

void DrawEnd() {
  if (!World.MatchOver) return;
  const MatchEnd end = static_cast<MatchEnd>(World.Ending);
  const bool won = PlayerWon(end);
  eRender->Set2D(eWnd->Width(), eWnd->Height());
  eTex->Disable(0);
  eRender->Blend(1);
  // The map dimmed, and a dark box in its middle with a border in the result's colour.
  glColor4f(0, 0, 0, 0.45f);
  // Only the map's square is dimmed; the panel to its right, from x = 768, keeps its brightness.
  FillRect(0, 0, 768, 768);
  glColor4f(0.08f, 0.05f, 0.03f, 0.88f);
  FillRect(104, 284, 664, 484);
  if (won) glColor4f(0.95f, 0.78f, 0.25f, 1);
  else glColor4f(0.85f, 0.2f, 0.15f, 1);
  // Strips 4 thick along the box: top 284 to 288 and bottom 480 to 484; the next loop does left
  // 104 to 108 and right 660 to 664.
  for (const float inset : {0.0f, 196.0f}) FillRect(104, 284 + inset, 664, 288 + inset);
  for (const float inset : {0.0f, 556.0f}) FillRect(104 + inset, 284, 108 + inset, 484);
  eRender->Blend(0);
  // Drawn in the border's colour, which is still set.
  Centred(titleFont, won ? _("ПОБЕДА!") : _("ПОРАЖЕНИЕ"), 384, 306);
  glColor3f(1, 1, 1);
  Centred(lineFont, _(TextOf(end).reason), 384, 384);
  glColor3f(0.75f, 0.75f, 0.75f);
  Centred(lineFont, _("Нажмите любую клавишу или щёлкните мышью."), 384, 436);
  glColor3f(1, 1, 1);
}

} // namespace game
