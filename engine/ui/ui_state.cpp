// The shared state of the controls, set up when the library is loaded and torn down when it
// is unloaded; the game window's input is routed here from then on.
#include "ui/ui_state.h"

#include <SDL.h>

#include <algorithm>

#include "services/about.h"
#include "services/ui_forward.h"
#include "services/window.h"
#include "ui/custom_ui.h"
#include "ui/skin.h"

namespace vsk {

// Keeps one process-wide state that the controls share, creating it on first use so that code
// running early in start-up can already reach it. A static object at the end fills in the font and
// skins at load, then connects window input; at unload it disconnects input before deleting
// anything. Modal dialogs borrow the routing part through a scope object.
UiState& ui() {
  static UiState* state = new UiState; // freed by the unload step below, not by exit order
  return *state;
}

namespace {
// Compared with null only, never followed.
TvskObject* libraryOwnerMark() {
  // The address of this private byte equals no real object's address, so comparing owners with it
  // tells library objects from owned ones.
  static char mark;
  return reinterpret_cast<TvskObject*>(&mark);
}
} // namespace

void markLibraryOwned(vskHandle object) {
  if (TvskObject* o = lookUp(object); o && !o->fOwner)
    o->fOwner = libraryOwnerMark();
}

void releaseLibraryOwned(vskHandle object) {
  if (TvskObject* o = lookUp(object); o && o->fOwner == libraryOwnerMark())
    o->fOwner = nullptr;
}

// The mark has to be lifted first, because vskDeleteObject refuses owned objects. Unknown handles
// and objects with another owner are left alone.
void deleteLibraryOwned(vskHandle object) {
  if (TvskObject* o = lookUp(object); o && o->fOwner == libraryOwnerMark()) {
    o->fOwner = nullptr;
    vskDeleteObject(object);
  }
}

int32_t lineHeight() { return std::max(1, vskGetTextHeight(ui().font, "#")); }

bool controlKeyDown() { return controlDown(); }
bool shiftKeyDown() { return shiftDown(); }

namespace {
uint32_t sdlTicks() { return SDL_GetTicks(); }
uint32_t (*tickSource)() = sdlTicks;
} // namespace

uint32_t tickCount() { return tickSource(); }
// Null brings back the SDL clock, so tickCount() has a function to call.
void setTickSource(uint32_t (*source)()) { tickSource = source ? source : sdlTicks; }

void drawVisibleText(vskHandle buffer, int32_t x, int32_t y, const char* text, tRGBA colour,
                     int32_t maxWidth, uint32_t flags) {
  vskHandle font = ui().font;
  vskTextOutEx(buffer, font, x, y, text, colour, maxWidth, flags);
  int32_t size[2] = {0, 0};
  // The text is already drawn here; only the alpha step is skipped.
  if (!vskGetBufferSize(buffer, size) || size[0] <= 0 || size[1] <= 0)
    return;
  // The coverage of the glyphs: white text on opaque black.
  vskHandle coverage = vskCreateRowsBuffer(size[0], size[1]);
  vskSetAlpha(coverage, 255);
  // Same font, position, width and flags as above, so both sets of glyphs cover the same pixels.
  vskTextOutEx(coverage, font, x, y, text, vskRGBA(255, 255, 255, 255), maxWidth, flags);
  for (int32_t row = 0; row < size[1]; ++row) {
    tRGBA* out = vskGetScanline(buffer, row);
    const tRGBA* in = vskGetScanline(coverage, row);
    if (!out || !in)
      continue;
    for (int32_t col = 0; col < size[0]; ++col) {
      // Red serves as coverage: 128 with a colour alpha of 200 gives 128 * 200 / 255 = 100. An
      // alpha of 40 rises to 100, while 180 stays.
      uint8_t alpha = uint8_t(in[col].r * colour.a / 255);
      out[col].a = std::max(out[col].a, alpha);
    }
  }
  vskDeleteObject(coverage);
}

// Moving copies the raw pointers and the rectangle, so a fresh UiRouting is needed to clear them.
UiRoutingScope::UiRoutingScope() : saved_(std::move(ui().routing)) { ui().routing = UiRouting{}; }

UiRoutingScope::~UiRoutingScope() {
  // Whatever the dialog left behind goes; the host's controls come back untouched.
  while (!ui().routing.controls.empty()) {
    // Climbs to the outermost owner and deletes from there. The loop ends only because deletion
    // takes controls off this list, so it must run before the saved one returns.
    TCustomUi* c = ui().routing.controls.back();
    while (c->fOwner)
      c = static_cast<TCustomUi*>(c->fOwner);
    delete c;
  }
  ui().routing = std::move(saved_);
}

namespace {

void forwardMove(int32_t x, int32_t y) { vskUiMouseMove(x, y); }
vskBool32 forwardDown(int32_t x, int32_t y) { return vskUiMouseDown(x, y); }
vskBool32 forwardUp(int32_t x, int32_t y) { return vskUiMouseUp(x, y); }
void forwardScroll(int32_t notches) { vskUiMouseScroll(notches); }
void forwardKey(int32_t key) { vskUiKeyDown(key); }
void forwardChar(int32_t code) { vskUiChar(code); }
void forwardAbout(void* window) { showAboutBox(window); }

// Library load and unload.
struct UiLifetime {
  UiLifetime() {
    std::lock_guard guard(objectTableLock());
    UiState& s = ui();
    s.font = vskCreateFont(16, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3, 0, "tahoma");
    markLibraryOwned(s.font);
    s.spacing = 4;
    setUpSkins();
    // Connected last, when the font and skins exist.
    uiForward() = UiForward{.mouseMove = forwardMove,
                            .mouseDown = forwardDown,
                            .mouseUp = forwardUp,
                            .mouseScroll = forwardScroll,
                            .keyDown = forwardKey,
                            .character = forwardChar,
                            .about = forwardAbout};
  }
  ~UiLifetime() {
    std::lock_guard guard(objectTableLock());
    uiForward() = UiForward{};
    UiState& s = ui();
    while (!s.routing.controls.empty()) {
      TCustomUi* c = s.routing.controls.back();
      while (c->fOwner)
        c = static_cast<TCustomUi*>(c->fOwner);
      delete c;
    }
    tearDownSkins();
    // The handle is checked to still name a font before it is deleted.
    if (lookUpAs<TvskObject>(s.font) && vskGetObjectType(s.font) == kTypeFont)
      deleteLibraryOwned(s.font);
    s.font = 0;
  }
};

UiLifetime lifetime;

} // namespace

} // namespace vsk
