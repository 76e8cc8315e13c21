// The widgets of defense: immediate-mode windows, frames, buttons, tabs, progress bars, text in
// the 7 x 10 bitmap font, and an edit box with caret, selection, clipboard, a context pop-up and
// a keyboard-layout switch. Each call draws its widget through the engine and reports what the
// mouse did to it this frame. Texts are Windows-1251. Everything runs on the engine's thread:
// the screens call the widgets from the drawing procedure, WidgetsKeyboard from the 10 ms timer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace defense {

// Widget state: idle, an edit box has the keyboard, the pop-up menu is open.
enum : uint8_t { wsIdle = 0, wsEditing = 1, wsPopup = 5 };

// Button results.
enum : int { btNothing = 0, btHovered = 1, btClicked = 2 };

struct TMyEdit {
  int32_t X = 0, Y = 0, Width = 0;
  std::string Text, Hint;
  int32_t* IntVar = nullptr;  // kept equal to the value of a digits-only box
  int32_t Kind = 0;           // 0 text, 1 digits only
  int32_t Scroll = 0;         // first visible character
  int32_t SelStart = 0, SelEnd = 0;
  std::string Before, After;  // the text either side of the caret while the box has the keyboard
  // Characters the box takes (typed or pasted); none: every printable one.
  bool (*Accepts)(unsigned char c) = nullptr;
  int32_t MaxLength = 0;  // 0: no limit
};

struct TMyAction {
  std::string Caption;
  uint8_t Enabled = 1;
};

struct TMyPopup {
  int32_t X = 0, Y = 0;
  int32_t Width = 0;  // characters of the longest caption
  std::vector<TMyAction> Items;
  void (*OnSelect)(int index) = nullptr;
};

struct TWidgets {
  uint8_t State = wsIdle;
  TMyEdit* Focused = nullptr;  // the edit box that has the keyboard
  TMyPopup Popup;
  bool LeftLatch = false, RightLatch = false;  // the button was down at the end of the last frame
  bool PressDrag = false;
  uint8_t Russian = 1;     // keyboard layout
  int32_t MouseX = 0, MouseY = 0;  // read every 10 ms step
  int GuiTexture = 0, FontTexture = 0, ClickSnd = 0;
};
extern TWidgets Widgets;

void InitWidgets(const std::string& folder);
void ClickSound();
// The mouse within x..x + w, y..y + h, bounds included.
bool MouseIn(int32_t h, int32_t w, int32_t y, int32_t x);
bool LeftReleased();
bool RightReleased();
// Reads the mouse position (the 10 ms timer).
void WidgetsReadMouse();

void Text(const std::string& s, bool centred, int32_t x, int32_t y, int32_t alpha = 255);
void Window(const std::string& title, int32_t alpha, int32_t x, int32_t y, int32_t w, int32_t h);
void Frame(int32_t alpha, int32_t x, int32_t y, int32_t w, int32_t h);
int Button(const std::string& text, bool centred, int32_t x, int32_t y, int32_t w);
// A button that also answers while an edit box has the keyboard (taking it away), so that the
// first click on it acts; not while the pop-up is open.
int ButtonOverEditing(const std::string& text, bool centred, int32_t x, int32_t y, int32_t w);
bool Tab(const std::string& label, bool chosen, int32_t x, int32_t y, int32_t w);
// labels: every label followed by "|"; chosen counts from 0.
void TabWindow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& chosen, const std::string& labels,
               const std::string& title);
void ProgressBar(float fraction, int32_t w, int32_t y, int32_t x);

void SetupEdit(TMyEdit& edit, int32_t x, int32_t y, int32_t w, const std::string& text, const std::string& hint,
               int32_t kind, int32_t* intVar = nullptr);
void EditBox(TMyEdit& edit);
void WidgetsKeyboard();
void WidgetsUpdate();
void WidgetsOverlay();

// The column under the mouse in a box, within 0..length of its text.
int32_t MouseColumn(const TMyEdit& edit);
// Whether a character is printable in the code page (not a control or unassigned code).
bool PrintableCp1251(unsigned char c);

}  // namespace defense
