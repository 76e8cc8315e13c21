// What the controls of the process share: the control list, the dialog rectangle, the hot,
// captured and focused records, the font, the skins, the colours and the icons.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <vsk/vsk.h>

namespace vsk {

class TCustomUi;
class TUISkin;

struct UiColours {
  tRGBA text{}, windowText{}, brightText{}, dimText{}, highlight{}, highlightText{};
};

// The part a modal dialog of the library swaps out so that it leaves the host's controls alone.
struct UiRouting {
  std::vector<TCustomUi*> controls; // index 0 drawn first
  int32_t dialog[4] = {0, 0, 0, 0}; // left, top, right, bottom in window pixels
  TCustomUi* hot = nullptr;
  TCustomUi* captured = nullptr;
  TCustomUi* focused = nullptr;
  int32_t pointerX = 0, pointerY = 0; // last pointer position, dialog-relative, for the wheel
};

struct UiState {
  UiRouting routing;
  vskHandle font = 0;
  int32_t spacing = 4;
  int32_t iconSize = 16;
  vskHandle icons = 0;   // list of four arrows: up, right, down, left
  vskHandle picture = 0; // the skin picture, shared by the skins
  std::unique_ptr<TUISkin> buttonSkin, boxSkin;
  UiColours colours;
};

// The state, set up when the library is loaded.
UiState& ui();

// Skin states of the two standard skins.
enum { kButtonNormal = 0, kButtonHot = 1, kButtonPressed = 2 };
enum { kBoxNormal = 0, kBoxFocused = 1 };

// Objects the library keeps for itself (the skins, the skin picture, the icon list, the
// default font): hosts see their handles but vskDeleteObject refuses them, so nothing is
// deleted twice at unload. deleteLibraryOwned lifts the mark and deletes.
void markLibraryOwned(vskHandle object);
void releaseLibraryOwned(vskHandle object);
void deleteLibraryOwned(vskHandle object);

// Positions and sizes add up in 32 bits with wrap-around, as the host's own 32-bit integer
// arithmetic would; extreme values give odd places, never undefined behaviour.
inline int32_t wrap32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

// The line height of the controls' font ("#"), at least 1.
int32_t lineHeight();

// Platform pieces the controls read: whether Control or Shift is down (the game window's
// tracked keys), and the millisecond tick count (replaceable, so a test or a virtual clock
// can drive the caret).
bool controlKeyDown();
bool shiftKeyDown();
uint32_t tickCount();
void setTickSource(uint32_t (*source)());

// Draws text and raises the buffer's alpha under the glyphs, so text drawn where nothing
// opaque lies below still shows when the control is composited.
void drawVisibleText(vskHandle buffer, int32_t x, int32_t y, const char* text, tRGBA colour,
                     int32_t maxWidth, uint32_t flags);

// Swaps in an empty control list and dialog rectangle, and back at the end of the scope.
class UiRoutingScope {
public:
  UiRoutingScope();
  ~UiRoutingScope();
  UiRoutingScope(const UiRoutingScope&) = delete;
  UiRoutingScope& operator=(const UiRoutingScope&) = delete;

private:
  UiRouting saved_;
};

} // namespace vsk
