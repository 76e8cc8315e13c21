/*
 * Holds the game's shared state and the pointers to the engine's parts, with small wrappers for
 * logging, text, rectangles, state lines and random numbers. BindEngine has to run before anything
 * is drawn, as Text uses eRender without checking it.
 */
#include "uVar.h"

#include <exgine/exgine.h>

#include <GL/gl.h>

#include <kit/codepage.h>
#include <kit/random.h>
#include <kit/state_log.h>
#include <kit/translation.h>

namespace game {

exgine::Engine* eX = nullptr;
exgine::Log* eLog = nullptr;
exgine::Window* eWnd = nullptr;
exgine::Render* eRender = nullptr;
exgine::Input* eInput = nullptr;
exgine::Texture* eTex = nullptr;
exgine::Sound* eSnd = nullptr;
exgine::Vectors* eVec = nullptr;

TWorld World;

const char* const kRule = "==========================================";

// The pointers are borrowed: nothing here deletes them.
void BindEngine(exgine::Engine* engine) {
  eX = engine;
  eLog = engine->log();
  eWnd = engine->wnd();
  eRender = engine->render();
  eInput = engine->input();
  eTex = engine->tex();
  eSnd = engine->snd();
  eVec = engine->vec();
}

// Does nothing until the engine is bound.
void Log(std::string_view utf8) {
  if (eLog) eLog->Print(kit::fromUtf8(utf8, kit::codepage::Cyrillic));
}

void Text(int font, std::string_view utf8, float x, float y) {
  eRender->TextOut(font, kit::fromUtf8(utf8, kit::codepage::Cyrillic), x, y);
}

int TextWidth(int font, std::string_view utf8) {
  return eRender ? eRender->TextWidth(font, kit::fromUtf8(utf8, kit::codepage::Cyrillic)) : 0;
}

// Sets neither colour nor texture, so the caller chooses the colour first and leaves texturing
// off.
void FillRect(float x0, float y0, float x1, float y1) {
  glBegin(GL_QUADS);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

// Each line starts with the timer's update count, which ties it to a tick.
void State(std::string_view line) {
  if (eX) eX->state().write(std::to_string(eX->timer()->Updates()) + " " + std::string(line));
}

int Random(int n) { return kit::random::integer(n); }

std::string_view Prefix(int owner) { return owner == kPlayer ? "pl: " : "ai: "; }

} // namespace game
