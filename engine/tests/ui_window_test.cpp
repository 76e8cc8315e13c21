// The game window hands its input to the controls: a click focuses an edit field, typing
// reaches it, the wheel scrolls a list.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include <vsk/vsk.h>

#include "ui/custom_ui.h"
#include "ui/ui_controls.h"

namespace {

// Taken by value so a temporary can be passed; SDL copies the event into its queue. Nothing is
// handled until vskProcessMessages runs.
void push(SDL_Event e) { SDL_PushEvent(&e); }

// Needs an open window, as the event carries that window's ID. Coordinates are the window's, not
// the dialog's.
SDL_Event button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(vskWindow()));
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(UiWindow, WindowEventsReachTheControls) {
  ASSERT_NE(vskCreateWindow(320, 240, VSK_WINDOW_FRAMED), nullptr);
  vskUiSetDialogRect(20, 10, 300, 230);
  vskHandle edit = vskCreateUiControl(VSK_UI_EDIT, 1, "", 0, 0, 200, 24, 1, 0);
  std::string items;
  // Thirty lines, so the list has room to scroll.
  for (int i = 0; i < 30; ++i)
    items += std::to_string(i) + "\n";
  vskHandle list = vskCreateUiControl(VSK_UI_LIST, 2, items.c_str(), 0, 40, 200, 80, 1, 0);

  // With the dialog at (20, 10), window point (30, 20) is (10, 10) in the dialog, inside the edit
  // field.
  push(button(SDL_MOUSEBUTTONDOWN, 30, 20));
  push(button(SDL_MOUSEBUTTONUP, 30, 20));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(vskWindow()));
  std::snprintf(text.text.text, sizeof text.text.text, "hi");
  // Queued behind the click and handled in the same pass, so the click must have moved the focus
  // before the text arrives.
  push(text);
  vskProcessMessages();
  auto* e = vsk::lookUpAs<vsk::TCustomUi>(edit);
  EXPECT_TRUE(e->Focus());
  EXPECT_EQ(e->Text(), "hi");

  // The wheel event sets no position, so the pointer is first moved over the list: (40, 70) is
  // (20, 60) in the dialog, and the list spans y 40 to 120.
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = text.text.windowID;
  move.motion.x = 40;
  move.motion.y = 70;
  push(move);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = text.text.windowID;
  // A negative y scrolls down in SDL; three notches move the top line from 0 to 3, one line each.
  wheel.wheel.y = -3;
  push(wheel);
  vskProcessMessages();
  EXPECT_EQ(vsk::lookUpAs<vsk::TUiList>(list)->TopLine, 3);

  // Controls live in library-wide state, so they are deleted here and not left for the next test.
  vskDeleteObject(edit);
  vskDeleteObject(list);
  vskDestroyWindow();
}

SDL_Event key(Uint32 type, SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(vskWindow()));
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  return e;
}

// Pushed events (a script's, a test's) leave SDL's own modifier state alone: the controls
// must take Shift and Control from the keys the window saw.
TEST(UiWindow, ShiftAndControlComeFromTheWindowsOwnKeys) {
  ASSERT_NE(vskCreateWindow(320, 240, VSK_WINDOW_FRAMED), nullptr);
  SDL_SetModState(KMOD_NONE);
  vskUiSetDialogRect(0, 0, 320, 240);
  vskHandle first = vskCreateUiControl(VSK_UI_EDIT, 1, "", 0, 0, 200, 24, 1, 0);
  vskHandle second = vskCreateUiControl(VSK_UI_EDIT, 2, "", 0, 30, 200, 24, 1, 0);
  vskHandle third = vskCreateUiControl(VSK_UI_EDIT, 3, "", 0, 60, 200, 24, 1, 0);
  // Hits the second field, which spans y 30 to 54. Starting in the middle of three makes the
  // direction visible: backwards ends at 1, forwards at 3.
  push(button(SDL_MOUSEBUTTONDOWN, 10, 40));
  push(button(SDL_MOUSEBUTTONUP, 10, 40));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_TAB));
  push(key(SDL_KEYUP, SDL_SCANCODE_TAB));
  push(key(SDL_KEYUP, SDL_SCANCODE_LSHIFT));
  // Shift goes down and up again within this one pass, so it has to be followed event by event;
  // its state at the end of the pass would make Tab walk forwards.
  vskProcessMessages();
  EXPECT_EQ(vskUiGetFocus(1), 1) << "Shift+Tab walks backwards";

  // A Shift still counted as held would walk backwards from field 1 and miss field 2.
  push(key(SDL_KEYDOWN, SDL_SCANCODE_TAB));
  push(key(SDL_KEYUP, SDL_SCANCODE_TAB));
  vskProcessMessages();
  EXPECT_EQ(vskUiGetFocus(1), 2) << "Shift is up again";

  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(vskWindow()));
  std::snprintf(typed.text.text, sizeof typed.text.text, "a");
  // The same text event is sent twice, once with Control held and once after its release. Only the
  // second may be typed, hence "a" and not "aa".
  push(key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL));
  push(typed);
  push(key(SDL_KEYUP, SDL_SCANCODE_RCTRL));
  push(typed);
  vskProcessMessages();
  char text[8] = {};
  EXPECT_EQ(vskUiGetText(2, text, sizeof text, 1), 1);
  EXPECT_STREQ(text, "a") << "Control+A types nothing";

  for (vskHandle c : {first, second, third})
    vskDeleteObject(c);
  vskDestroyWindow();
}

} // namespace
