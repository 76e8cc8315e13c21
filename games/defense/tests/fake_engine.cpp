#include "fake_engine.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>

namespace defense::testing {

namespace {

// Only one FakeEngine may live at a time, since a second would take this pointer over. It is null
// outside an engine's lifetime, when fake() must not be called.
FakeEngine* current = nullptr;

// Texts handed back to the game stay alive for a while, as the engine's do.
const char* keep(std::string text) {
  // A deque leaves the other strings where they are when one is added or dropped at an end, so
  // pointers given out stay good. With 64 kept, a text survives the next 63 calls and is gone
  // after the 64th.
  static std::deque<std::string> kept;
  kept.push_back(std::move(text));
  if (kept.size() > 64) kept.pop_front();
  return kept.back().c_str();
}

// The blend mode and render target are stamped on at the moment of the call, so a test can later
// tell a draw into a texture from one on the screen.
void record(DrawCall call) {
  call.blend = current->blend;
  call.target = current->target;
  current->draws.push_back(call);
}

// Loading a file again gives its first handle. Handles start at 1 and are shared by textures,
// sounds and blank textures, so 0 is free to mean not loaded: a texture may get 1, a sound 2, and
// the same texture again 1.
int load(std::map<std::string, int>& table, const char* file) {
  auto [it, added] = table.emplace(file, 0);
  if (added) it->second = current->nextHandle++;
  return it->second;
}

}  // namespace

FakeEngine& fake() { return *current; }

FakeEngine::FakeEngine() {
  current = this;
  omega::Engine& e = omega::oe;
  // Starting from a fresh table keeps entries of an earlier engine from carrying over.
  e = omega::Engine{};
  // Procedures and timers are accepted but never called, so nothing happens by itself: the tests
  // call the steps and the drawing directly.
  e.OE_RegProcedure = [](int, OE_Procedure) {};
  e.Timer_Create = [](OE_Procedure, int, int) { return 1; };
  e.OE_SetScreenOptions = [](int, int, int, int, int, int) {};
  e.OE_ChangeScreenOptions = [](int, int, int, int, int, int) {};
  e.OE_SetWndName = [](const char*) {};
  e.OE_ShowCursor = [](int) {};
  e.OE_Init = [](int, int) { return 0; };
  e.OE_Quit = [] { current->quit = true; };
  e.OE_SetProgramArgs = [](int, const char* const*) { return -1; };
  e.Tex_LoadFromFile = [](const char* file, uint32_t, int) { return load(current->textures, file); };
  e.Tex_SetFramesSize = [](int tex, int w, int h) { current->frameSizes[tex] = {w, h}; };
  // Each call makes a new handle and enters no file name, so such a texture is found by the handle
  // the game holds, not through texture().
  e.Tex_CreateZero = [](int, int, int) { return current->nextHandle++; };
  e.Tex_BeginRenderIn = [](int tex, int, int, int) { current->target = tex; };
  // Ending goes straight back to the screen, so a render inside another does not return to the
  // outer texture.
  e.Tex_EndRenderIn = [] { current->target = 0; };
  e.Tex_Free = [](int) {};
  e.SSprite_Draw = [](int tex, float x, float y, float w, float h, int alpha, float angle, int) {
    record({.kind = "ssprite", .tex = tex, .x = x, .y = y, .w = w, .h = h, .alpha = alpha, .angle = angle});
  };
  e.ASprite_Draw = [](int tex, float x, float y, float w, float h, int frame, int alpha, float angle, int) {
    record({.kind = "asprite", .tex = tex, .x = x, .y = y, .w = w, .h = h, .frame = frame, .alpha = alpha,
            .angle = angle});
  };
  e.CSprite_Draw = [](int tex, float x, float y, float w, float h, OE_Rect source, int alpha, float angle, int) {
    record({.kind = "csprite", .tex = tex, .x = x, .y = y, .w = w, .h = h, .source = source, .alpha = alpha,
            .angle = angle});
  };
  // The recorded size is that of the whole tiled area: tiles 64 wide, 3 across, give w = 192.
  e.STile_Draw = [](int tex, float x, float y, int tw, int th, int nx, int ny, int alpha, int) {
    record({.kind = "tile", .tex = tex, .x = x, .y = y, .w = static_cast<float>(tw * nx),
            .h = static_cast<float>(th * ny), .alpha = alpha});
  };
  e.Pr2D_Rect = [](float x, float y, float w, float h, uint32_t colour, int alpha, int fill) {
    record({.kind = "rect", .x = x, .y = y, .w = w, .h = h, .alpha = alpha, .colour = colour, .fill = fill});
  };
  e.Pr2D_Pixel = [](float x, float y, uint32_t colour, int alpha) {
    record({.kind = "pixel", .x = x, .y = y, .alpha = alpha, .colour = colour});
  };
  // The radius is kept in w, and h stays 0.
  e.Pr2D_Circle = [](float x, float y, float r, uint32_t colour, int alpha, int, int fill) {
    record({.kind = "circle", .x = x, .y = y, .w = r, .alpha = alpha, .colour = colour, .fill = fill});
  };
  e.FX_SetBlendMode = [](int mode) { current->blend = mode; };
  e.Text_LoadFontFromFile = [](const char*, const char*, uint32_t, int) { return 0; };
  e.Text_Draw = [](int, float, float, const char*, float, int, int, uint32_t) {};
  e.Text_GetWidth = [](int, const char*, float, int) { return 0.0f; };
  e.Mouse_X = [] { return current->mouseX; };
  e.Mouse_Y = [] { return current->mouseY; };
  e.Mouse_Down = [](int b) { return b >= 0 && b < 3 && current->down[b] ? 1 : 0; };
  // Each true answer uses up one queued click, so the first caller to ask gets it and later ones
  // in the same frame see none. The selection test depends on this.
  e.Mouse_Click = [](int b) {
    auto it = current->clicks.find(b);
    if (it == current->clicks.end() || it->second == 0) return 0;
    --it->second;
    return 1;
  };
  // Press and click draw on the same count, so a click taken through one is gone for the other.
  e.Mouse_Press = e.Mouse_Click;
  e.Key_Down = [](int vk) { return current->keysDown.count(vk) ? 1 : 0; };
  // The erase returns how many keys it removed, which makes a press true once. Keys in keysDown
  // stay down until the test takes them out.
  e.Key_Press = [](int vk) { return current->keysPressed.erase(vk) ? 1 : 0; };
  // Reading starts from the text the game passes in, type() appends to it, and ending returns the
  // whole string, not just the typed part.
  e.Key_BeginReadText = [](const char* text) {
    current->reading = text;
    current->readingActive = true;
  };
  e.Key_EndReadText = [] { return keep(current->reading); };
  e.Key_LoadLayout = [](const char* layout) { current->layouts.push_back(layout); };
  e.Snd_Init = [] { return 1; };
  e.Snd_LoadFromFile = [](const char* file, int) { return load(current->sounds, file); };
  e.Snd_Play = [](int snd, int, int, int, int) {
    current->soundsPlayed.push_back(snd);
    return 1;
  };
  e.Media_Play = [](const char* file, int loop) {
    current->media.push_back({file, loop});
    return 1;
  };
  e.Media_SetVolume = [](int v) { current->mediaVolumes.push_back(v); };
  e.Media_Stop = [] { ++current->mediaStops; };
  e.M_Sin = [](float d) { return static_cast<float>(std::sin(d * M_PI / 180)); };
  e.M_Cos = [](float d) { return static_cast<float>(std::cos(d * M_PI / 180)); };
  e.M_Distance = [](float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); };
  // The angle points from the second point back to the first, in degrees: from 0, 0 to 10, 0 it is
  // atan2(0, -10) = 180. This agrees with the rule tests, where 180 faces +x.
  e.M_FindAngle = [](float x1, float y1, float x2, float y2) {
    return static_cast<float>(std::atan2(y1 - y2, x1 - x2) * 180 / M_PI);
  };
  e.U_IntToStr = [](int v) { return keep(std::to_string(v)); };
  e.U_StrToInt = [](const char* t) { return std::atoi(t); };
  e.U_FloatToStr = [](float v) { return keep(std::to_string(v)); };
  e.INI_LoadFromFile = [](const char*) { return 0; };
  e.INI_ReadKeyInt = [](const char*, const char*) { return 0; };
  e.INI_ReadKeyStr = [](const char*, const char*) { return ""; };
  e.INI_ReadKeyFloat = [](const char*, const char*) { return 0.0f; };
  // All four edges count as inside, so a box at 0 with width 10 takes 0 to 10.
  e.Col_PointInAABB = [](float px, float py, float x, float y, float w, float h) {
    return px >= x && py >= y && px <= x + w && py <= y + h ? 1 : 0;
  };
  e.Col_AABB = [](float, float, float, float, float, float, float, float) { return 0; };
  e.Console_Active = [](int) {};
  e.Console_IsActive = [] { return 0; };
  e.Console_SetOptions = [](int, int, int, int, uint32_t, int) {};
  e.Console_RegCommand = [](const char*, OE_Procedure) {};
  e.Console_RegProcedure = [](const char*, OE_TextProcedure) {};
  e.Console_AddString = [](const char*) {};
  e.Console_Draw = [] {};
}

FakeEngine::~FakeEngine() {
  omega::oe = omega::Engine{};
  current = nullptr;
}

// A lookup with find adds no entry for an unknown name, so asking about a file never makes it look
// loaded.
int FakeEngine::texture(const std::string& file) const {
  auto it = textures.find(file);
  return it == textures.end() ? 0 : it->second;
}

int FakeEngine::sound(const std::string& file) const {
  auto it = sounds.find(file);
  return it == sounds.end() ? 0 : it->second;
}

// Rectangles, pixels and circles carry texture 0, the same as a file that was not loaded. The
// check for a non-zero handle keeps them from being returned for such a file.
std::vector<DrawCall> FakeEngine::drawsOf(const std::string& file) const {
  std::vector<DrawCall> out;
  const int tex = texture(file);
  for (const DrawCall& d : draws)
    if (tex && d.tex == tex) out.push_back(d);
  return out;
}

std::vector<DrawCall> FakeEngine::drawsOfKind(const std::string& kind) const {
  std::vector<DrawCall> out;
  for (const DrawCall& d : draws)
    if (d.kind == kind) out.push_back(d);
  return out;
}

// Frame 1 is the space, code 32, so adding 31 gives the code back: frame 34 is 65, the letter A.
// Other sprite kinds with the same texture are left out.
std::string FakeEngine::textDrawn(int fontTexture) const {
  std::string out;
  for (const DrawCall& d : draws)
    if (d.tex == fontTexture && d.kind == "asprite") out += static_cast<char>(d.frame + 31);
  return out;
}

bool FakeEngine::played(const std::string& file) const { return playCount(file) > 0; }

// A sound that was never loaded has handle 0 and counts as not played, whatever the list holds.
int FakeEngine::playCount(const std::string& file) const {
  const int snd = sound(file);
  int n = 0;
  for (int s : soundsPlayed) n += snd && s == snd;
  return n;
}

}  // namespace defense::testing
