// The game window under SDL's dummy video driver: injected events reach the host's callbacks,
// the input exports and the UI controls with the right records, codes and coordinates.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include <vsk/vsk.h>

#include "core/object.h"
#include "services/input.h"
#include "services/ui_forward.h"
#include "services/window.h"

namespace {

// Moving or resizing a field stops the build here, before a host callback compiled for these
// 8-byte layouts could read wrong values through its pointer.
static_assert(sizeof(vskKeyEvent) == 8 && offsetof(vskKeyEvent, key) == 0 && offsetof(vskKeyEvent, state) == 4);
static_assert(sizeof(vskMouseEvent) == 8 && offsetof(vskMouseEvent, message) == 0 &&
              offsetof(vskMouseEvent, x) == 4 && offsetof(vskMouseEvent, y) == 6);

// What the callbacks and the UI hooks saw, each list in order of arrival. onKey and onMouse are
// plain functions without a context argument, so the record has to be global.
struct Recorded {
  std::vector<vskKeyEvent> keys;
  std::vector<vskMouseEvent> mice;
  std::vector<std::string> ui; // "move 1 2", "down 1 2", "up 1 2", "key 65", "char 97", "scroll 1"
  // Runs inside the key callback, so a test can destroy or replace the window while its events are
  // still being handed out. Null means nothing extra happens.
  void (*duringKey)() = nullptr;
};
Recorded gRec;

int32_t onKey(const vskKeyEvent* e) {
  // The record is copied before duringKey runs, so the press stays on record even when the hook
  // destroys the window.
  gRec.keys.push_back(*e);
  if (gRec.duringKey)
    gRec.duringKey();
  return 0;
}
int32_t onMouse(const vskMouseEvent* e) {
  gRec.mice.push_back(*e);
  return 0;
}
std::string xy(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }

// Swaps the UI hooks for recording ones and registers the two host callbacks. The tests then queue
// SDL events with the helpers below, pump them and compare gRec with what should have arrived.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    gRec = Recorded{};
    // The hooks are shared by the whole process, so they are kept by value here and put back in
    // TearDown; otherwise later tests would still write into gRec.
    savedUi = vsk::uiForward();
    vsk::UiForward& ui = vsk::uiForward();
    ui.mouseMove = [](int32_t x, int32_t y) { gRec.ui.push_back("move " + xy(x, y)); };
    // The comma operator records first and then gives the result. Down answers true and up answers
    // false, and the button tests expect the host's mouse record in both cases.
    ui.mouseDown = [](int32_t x, int32_t y) { return gRec.ui.push_back("down " + xy(x, y)), VSK_TRUE; };
    ui.mouseUp = [](int32_t x, int32_t y) { return gRec.ui.push_back("up " + xy(x, y)), VSK_FALSE; };
    ui.keyDown = [](int32_t k) { gRec.ui.push_back("key " + std::to_string(k)); };
    ui.character = [](int32_t c) { gRec.ui.push_back("char " + std::to_string(c)); };
    ui.mouseScroll = [](int32_t n) { gRec.ui.push_back("scroll " + std::to_string(n)); };
    vskSetKeyEvent(onKey);
    vskSetMouseEvent(onMouse);
  }
  void TearDown() override {
    // The window goes first, while the recording hooks are still in place. Tests that have already
    // closed theirs may pass through here too, since destroying without a window does nothing.
    vskDestroyWindow();
    vskSetKeyEvent(nullptr);
    vskSetMouseEvent(nullptr);
    vsk::uiForward() = savedUi;
  }
  // Opens the window and lets the driver's own start-up events pass.
  SDL_Window* open(int w, int h, uint32_t flags) {
    auto* window = static_cast<SDL_Window*>(vskCreateWindow(w, h, flags));
    vskProcessMessages();
    // This clears duringKey as well, so a test has to set it after calling open.
    gRec = Recorded{};
    return window;
  }
  // Looked up afresh for each queued event, so an event belongs to whichever window is open when
  // it is pushed, not when it is pumped.
  Uint32 id() const { return SDL_GetWindowID(static_cast<SDL_Window*>(vskWindow())); }

  // Only queues the event: SDL_PushEvent copies it, and the callbacks hear of it at the next
  // vskProcessMessages or vskFlipWindow. The repeat mark is whatever the test passes, because
  // pushing does not touch SDL's own keyboard state.
  void key(SDL_Scancode scancode, bool down, bool repeat = false, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id();
    // The event holds its text in a fixed array; the copy is cut to fit and stays null-terminated.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  // The relative fields xrel and yrel stay 0, so the offsets checked further down can only come
  // from comparing positions.
  void motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id();
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  // clicks is SDL's running click count, which lets a test ask for a double or triple click
  // without depending on timing.
  void button(Uint8 which, bool down, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id();
    e.button.button = which;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // A flipped wheel reports its direction reversed, so the window has to negate y to get the usual
  // sign.
  void wheel(int y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id();
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
  }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id();
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  vsk::UiForward savedUi{};
};

// One row of input flags with the flags and switches they must turn into. As these tests use them,
// 1 is framed, 2 full screen, 4 double size, 8 stretch and 16 smooth.
struct ModeCase {
  uint32_t flags, normalised;
  bool fullScreen, doubleSize, stretch, smooth;
};

// Full screen drops the other bits: 2 + 4 + 8 = 14 becomes 2. Double size beats stretch and
// smooth, but only in the switches: 4 + 8 + 16 stays 28 while stretch and smooth read false.
TEST(WindowModeTest, FlagsAreNormalised) {
  const ModeCase cases[] = {
      {0, 0, false, false, false, false},        {1, 1, false, false, false, false},
      {2 + 4 + 8, 2, true, false, false, false}, {1 + 2 + 16, 2, true, false, false, false},
      {4 + 8 + 16, 28, false, true, false, false}, {8 + 16, 24, false, false, true, true},
      {1 + 8, 9, false, false, true, false},     {16, 16, false, false, false, true},
  };
  for (const ModeCase& c : cases) {
    vsk::WindowMode m = vsk::normaliseMode(c.flags);
    // The flags are streamed into each check so that a failure names its row.
    EXPECT_EQ(m.flags, c.normalised) << c.flags;
    EXPECT_EQ(m.fullScreen, c.fullScreen) << c.flags;
    EXPECT_EQ(m.doubleSize, c.doubleSize) << c.flags;
    EXPECT_EQ(m.stretch, c.stretch) << c.flags;
    EXPECT_EQ(m.smooth, c.smooth) << c.flags;
  }
}

TEST(WindowModeTest, FullScreenFitsABufferTheScreenCannotMatch) {
  vsk::WindowMode full = vsk::normaliseMode(2);
  // With equal sizes the picture must keep its width, not be scaled.
  SDL_Rect same = vsk::bufferPlacement(full, 320, 240, 320, 240);
  EXPECT_EQ(same.w, 320);
  // The smaller ratio decides: 1280 / 320 = 4 but 720 / 240 = 3, so the picture is 960 x 720 and
  // the 320 spare columns are split into 160 on each side.
  SDL_Rect wide = vsk::bufferPlacement(full, 320, 240, 1280, 720); // pillar-boxed
  EXPECT_EQ(wide.x, 160);
  EXPECT_EQ(wide.y, 0);
  EXPECT_EQ(wide.w, 960);
  EXPECT_EQ(wide.h, 720);
  // The inverse mapping takes off the bar and then divides by the scale: (640 - 160) / 3 = 160 and
  // 360 / 3 = 120, the middle of the buffer.
  SDL_Point p = vsk::clientToBuffer(wide, 320, 240, 160 + 480, 360);
  EXPECT_EQ(p.x, 160);
  EXPECT_EQ(p.y, 120);
}

// One click on a window made for a 320 x 240 buffer: where it lands in the client area and which
// buffer pixel must be reported.
struct CoordinateCase {
  uint32_t flags;
  int resizeW, resizeH; // 0: keep the window as made
  int clientW, clientH; // the client area the window gets
  int clickX, clickY;
  int bufferX, bufferY;
};

TEST_F(WindowTest, ClicksArriveInBackBufferPixelsInEveryMode) {
  // Fractions are cut, not rounded: doubled, 101 / 2 gives 50 and 639 / 2 gives 319; stretched to
  // 960 wide, 959 * 320 / 960 = 319.67 gives 319. Full screen scales by 1024 / 320 = 3.2, so 512
  // becomes 160.
  const CoordinateCase cases[] = {
      {1, 0, 0, 320, 240, 101, 51, 101, 51},           // framed, one to one
      {0, 0, 0, 320, 240, 7, 9, 7, 9},                 // borderless popup
      {1 + 4, 0, 0, 640, 480, 101, 51, 50, 25},        // double size halves
      {4 + 8 + 16, 0, 0, 640, 480, 639, 479, 319, 239}, // still double size
      {1 + 8, 640, 720, 640, 720, 320, 360, 160, 120}, // stretched: by the client-to-buffer ratio
      {8 + 16, 960, 240, 960, 240, 959, 10, 319, 10},
      {2 + 4 + 8, 0, 0, 1024, 768, 512, 384, 160, 120}, // full screen on the dummy's 1024x768
  };
  for (const CoordinateCase& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    SDL_Window* window = open(320, 240, c.flags);
    ASSERT_NE(window, nullptr);
    if (c.resizeW) {
      // The resize is pumped on its own and the record cleared afterwards, so the click is
      // measured against the new size and is the only event counted.
      SDL_SetWindowSize(window, c.resizeW, c.resizeH);
      vskProcessMessages();
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, c.clientW);
    EXPECT_EQ(h, c.clientH);
    gRec = Recorded{};
    button(SDL_BUTTON_LEFT, true, c.clickX, c.clickY);
    vskProcessMessages();
    ASSERT_EQ(gRec.mice.size(), 1u);
    EXPECT_EQ(gRec.mice[0].message, 0x201u);
    EXPECT_EQ(gRec.mice[0].x, c.bufferX);
    EXPECT_EQ(gRec.mice[0].y, c.bufferY);
    // The polled position has to agree with the record, in buffer pixels and not in client pixels.
    EXPECT_EQ(vskMouseX(), c.bufferX);
    EXPECT_EQ(vskMouseY(), c.bufferY);
    EXPECT_EQ(gRec.ui, (std::vector<std::string>{"down " + xy(c.bufferX, c.bufferY)}));
    vskDestroyWindow();
  }
}

// Each open replaces the window before it, so the checks must use the pointer just returned.
TEST_F(WindowTest, FramesFollowTheFlags) {
  SDL_Window* window = open(100, 80, 0);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "vsk window");
  window = open(100, 80, 1);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE));
  // Stretching is what makes a framed window resizable; with flag 1 alone the size is fixed.
  window = open(100, 80, 1 + 8);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
  // Full screen wins over the frame, as in the normalisation table. SDL's desktop full-screen mode
  // contains the same bit, so the check holds for either kind.
  window = open(100, 80, 2 + 1);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

// A record's state is 0 for a release, 1 for a first press and 2 for a repeat.
TEST_F(WindowTest, KeysReportPressRepeatAndRelease) {
  open(64, 64, 1);
  key(SDL_SCANCODE_A, true);
  key(SDL_SCANCODE_A, true, true); // auto-repeat
  // This event carries no repeat mark, yet state 2 is expected: the window must remember by itself
  // that the key is down.
  key(SDL_SCANCODE_A, true);       // pressed while already down
  key(SDL_SCANCODE_A, false);
  key(SDL_SCANCODE_RSHIFT, true); // either side reports VK_SHIFT
  key(SDL_SCANCODE_RSHIFT, false);
  key(SDL_SCANCODE_LEFT, true);
  vskProcessMessages();
  struct Expected {
    uint16_t key;
    uint8_t state;
  };
  // The codes are Windows virtual keys: 0x41 for A, 0x10 for shift and 0x25 for the left arrow.
  const Expected expected[] = {{0x41, 1}, {0x41, 2}, {0x41, 2}, {0x41, 0}, {0x10, 1}, {0x10, 0}, {0x25, 1}};
  ASSERT_EQ(gRec.keys.size(), std::size(expected));
  for (size_t i = 0; i < gRec.keys.size(); ++i) {
    EXPECT_EQ(gRec.keys[i].key, expected[i].key) << i;
    EXPECT_EQ(gRec.keys[i].state, expected[i].state) << i;
    EXPECT_EQ(gRec.keys[i].reserved0, 0) << i;
  }
  // Seven events give five entries, because the two releases go to the host but not to the
  // controls.
  EXPECT_EQ(gRec.ui, (std::vector<std::string>{"key 65", "key 65", "key 65", "key 16", "key 37"}));
  // vskGetKey gives the last key that went down during the latest pump, so the arrow hides the A
  // and the shift before it.
  EXPECT_EQ(vskGetKey(), 0x25u);
  vskProcessMessages(); // the arrow is still held, but went down in the earlier call
  EXPECT_EQ(vskGetKey(), 0u);
  // An auto-repeat counts as going down again. Pumping through vskFlipWindow shows that a flip
  // handles events just as vskProcessMessages does.
  key(SDL_SCANCODE_LEFT, true, true);
  vskFlipWindow();
  EXPECT_EQ(vskGetKey(), 0x25u);
  EXPECT_EQ(gRec.keys.back().state, 2);
}

TEST_F(WindowTest, CharactersComeInTheLibraryCodePage) {
  open(64, 64, 1);
  text("a");
  vskProcessMessages();
  EXPECT_EQ(vskGetChar(), uint32_t('a'));
  EXPECT_TRUE(gRec.keys.empty()); // characters are not key events
  struct TextCase {
    const char* utf8;
    uint8_t code;
  };
  // Each entry is one character of two or three UTF-8 bytes and must give exactly one code. The
  // last has no place in the code page and comes out as '?'.
  const TextCase cases[] = {{"\xD1\x8F", 0xFF}, {"\xD0\x96", 0xC6}, {"\xE2\x82\xAC", 0x88}, {"\xE4\xB8\xAD", '?'}};
  for (const TextCase& c : cases) {
    gRec.ui.clear();
    text(c.utf8);
    vskProcessMessages();
    EXPECT_EQ(vskGetChar(), c.code) << c.utf8;
    EXPECT_EQ(gRec.ui, (std::vector<std::string>{"char " + std::to_string(c.code)})) << c.utf8;
  }
  gRec.ui.clear();
  text("ok"); // several characters in one event: each goes on, the last one stays
  vskProcessMessages();
  EXPECT_EQ(gRec.ui, (std::vector<std::string>{"char 111", "char 107"}));
  EXPECT_EQ(vskGetChar(), uint32_t('k'));
  // A pump that brings no text resets the character to 0, so a host polling each frame does not
  // see the same letter twice.
  vskProcessMessages();
  EXPECT_EQ(vskGetChar(), 0u);
}

// SDL sends no text event for these keys, so the window has to make the character itself from the
// press.
TEST_F(WindowTest, EditingKeysAlsoTypeTheirControlCharacters) {
  open(64, 64, 1);
  const std::pair<SDL_Scancode, int> cases[] = {{SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9},
                                                {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_KP_ENTER, 13},
                                                {SDL_SCANCODE_ESCAPE, 27}};
  for (auto [scancode, code] : cases) {
    gRec = Recorded{};
    key(scancode, true);
    // The release adds a second key record but no second character, which is why the UI list below
    // holds just two entries.
    key(scancode, false);
    vskProcessMessages();
    EXPECT_EQ(vskGetChar(), uint32_t(code)) << scancode;
    EXPECT_EQ(vskGetKey(), uint32_t(code)) << scancode; // their key codes are the same numbers
    EXPECT_EQ(gRec.ui, (std::vector<std::string>{"key " + std::to_string(code), "char " + std::to_string(code)}));
    EXPECT_EQ(gRec.keys.size(), 2u);
  }
  // If a letter's key press made a character too, real typing would deliver it twice, once from
  // the key and once from the text event.
  gRec = Recorded{};
  key(SDL_SCANCODE_B, true);
  vskProcessMessages();
  EXPECT_EQ(vskGetChar(), 0u); // a letter types through text input only
}

// One button event, the message code it must give and the hook it must reach. Right and middle
// buttons leave ui null because the controls hear only the left one.
struct ButtonCase {
  Uint8 button;
  bool down;
  Uint8 clicks;
  uint32_t message;
  const char* ui; // what reaches the controls, or nullptr
};

TEST_F(WindowTest, MouseButtonsGiveTheirMessageCodes) {
  open(200, 100, 1);
  // An odd click count is a plain press and an even one a double click: for the left button,
  // counts 1 and 3 give 0x201, 2 and 4 give 0x203. A release gives the same code whatever its
  // count.
  const ButtonCase cases[] = {
      {SDL_BUTTON_LEFT, true, 1, 0x201, "down"},   {SDL_BUTTON_LEFT, false, 1, 0x202, "up"},
      {SDL_BUTTON_LEFT, true, 2, 0x203, "down"},   {SDL_BUTTON_LEFT, false, 2, 0x202, "up"},
      {SDL_BUTTON_LEFT, true, 3, 0x201, "down"},   {SDL_BUTTON_LEFT, true, 4, 0x203, "down"},
      {SDL_BUTTON_RIGHT, true, 1, 0x204, nullptr}, {SDL_BUTTON_RIGHT, false, 1, 0x205, nullptr},
      {SDL_BUTTON_RIGHT, true, 2, 0x206, nullptr}, {SDL_BUTTON_MIDDLE, true, 1, 0x207, nullptr},
      {SDL_BUTTON_MIDDLE, false, 1, 0x208, nullptr}, {SDL_BUTTON_MIDDLE, true, 2, 0x209, nullptr},
  };
  for (const ButtonCase& c : cases) {
    gRec = Recorded{};
    button(c.button, c.down, 12, 34, c.clicks);
    vskProcessMessages();
    ASSERT_EQ(gRec.mice.size(), 1u);
    EXPECT_EQ(gRec.mice[0].message, c.message);
    EXPECT_EQ(gRec.mice[0].x, 12);
    EXPECT_EQ(gRec.mice[0].y, 34);
    std::vector<std::string> ui;
    if (c.ui)
      ui.push_back(std::string(c.ui) + " 12 34");
    EXPECT_EQ(gRec.ui, ui) << std::hex << c.message;
  }
  gRec = Recorded{};
  // The extra side buttons have no message code here, so the host gets no record.
  button(SDL_BUTTON_X1, true, 1, 1);
  vskProcessMessages();
  EXPECT_TRUE(gRec.mice.empty());
}

TEST_F(WindowTest, MovesUpdateThePositionAndItsOffsets) {
  open(200, 100, 1);
  motion(3, 7); // wherever an earlier test left the mouse
  vskProcessMessages();
  // Reading an offset resets it, so these two calls discard the movement so far and make (3, 7)
  // the starting point.
  vskMouseOffsetX();
  vskMouseOffsetY();
  gRec = Recorded{};
  motion(10, 20);
  vskProcessMessages();
  ASSERT_EQ(gRec.mice.size(), 1u);
  EXPECT_EQ(gRec.mice[0].message, 0x200u);
  EXPECT_EQ(gRec.ui, (std::vector<std::string>{"move 10 20"}));
  // The first read returns the 7 pixels moved; the second finds nothing left.
  EXPECT_EQ(vskMouseOffsetX(), 10 - 3);
  EXPECT_EQ(vskMouseOffsetX(), 0);
  // x was read at 10, so it reports 4 - 10 = -6. y has not been read since 7, so both moves add
  // up: 13 + 5 = 18. The two axes are therefore kept apart.
  motion(4, 25);
  vskProcessMessages();
  EXPECT_EQ(vskMouseOffsetX(), -6);
  EXPECT_EQ(vskMouseOffsetY(), 25 - 7);
  EXPECT_EQ(vskMouseOffsetY(), 0);
}

TEST_F(WindowTest, WithoutCallbacksInputIsStillRecordedAndPassedOn) {
  open(200, 100, 1);
  // Cleared after open, so the whole exchange below runs without a host listening.
  vskSetKeyEvent(nullptr);
  vskSetMouseEvent(nullptr);
  key(SDL_SCANCODE_X, true);
  key(SDL_SCANCODE_X, false);
  motion(7, 8);
  button(SDL_BUTTON_LEFT, true, 9, 10);
  vskProcessMessages();
  EXPECT_TRUE(gRec.keys.empty() && gRec.mice.empty());
  // The release in the same pump does not erase the key: 0x58, which is X, is still the last one
  // that went down.
  EXPECT_EQ(vskGetKey(), 0x58u);
  // The press came after the move to (7, 8), so button events must update the position too.
  EXPECT_EQ(vskMouseX(), 9);
  EXPECT_EQ(vskMouseY(), 10);
  EXPECT_EQ(gRec.ui, (std::vector<std::string>{"key 88", "move 7 8", "down 9 10"}));
}

TEST_F(WindowTest, TheWheelScrollsTheControlsOnly) {
  open(200, 100, 1);
  wheel(1);
  wheel(-2);
  // Flipped scrolling turns 3 into -3, while the two normal events keep their sign.
  wheel(3, true);
  vskProcessMessages();
  EXPECT_TRUE(gRec.mice.empty());
  EXPECT_EQ(gRec.ui, (std::vector<std::string>{"scroll 1", "scroll -2", "scroll -3"}));
}

TEST_F(WindowTest, ClosingTheWindowDestroysItAndItsBackBuffer) {
  open(64, 48, 1);
  vskHandle buffer = vskWindowBuffer();
  ASSERT_NE(buffer, 0u);
  EXPECT_EQ(vskGetObjectType(buffer), 1);
  // The host gets the buffer's handle to draw with but cannot delete it; the handle stays valid
  // until the window goes.
  EXPECT_EQ(vskDeleteBuffer(buffer), VSK_FALSE); // the window owns it
  EXPECT_EQ(vskIsValidHandle(buffer), VSK_TRUE);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  key(SDL_SCANCODE_A, true); // after the close: nobody to hear it
  // The close and the key are handled within this one flip, so the window vanishes halfway through
  // it and the key queued behind must be dropped.
  vskFlipWindow();
  EXPECT_EQ(vskWindow(), nullptr);
  EXPECT_EQ(vskWindowBuffer(), 0u);
  EXPECT_EQ(vskIsValidHandle(buffer), VSK_FALSE);
  EXPECT_TRUE(gRec.keys.empty());
  vskFlipWindow(); // harmless without a window
  vskDestroyWindow();
}

TEST_F(WindowTest, OnlyAQuitRequestMadeWhileTheWindowIsOpenClosesIt) {
  // The event queue has to exist before a window does, or the early quit could not be queued. SDL
  // counts these calls, so the one at the end of the test balances this one.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit); // left by an earlier window, e.g. a closed dialog
  open(64, 48, 1);
  // open has already pumped once; this second pump shows that the old request was dropped, not
  // merely delayed.
  vskProcessMessages();
  EXPECT_NE(vskWindow(), nullptr);
  SDL_PushEvent(&quit); // an interrupt signal, turned into a quit request
  vskProcessMessages();
  EXPECT_EQ(vskWindow(), nullptr);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(WindowTest, ACallbackMayDestroyTheWindow) {
  open(64, 48, 1);
  // Set after open, which would have cleared it.
  gRec.duringKey = [] { vskDestroyWindow(); };
  key(SDL_SCANCODE_RETURN, true);
  key(SDL_SCANCODE_B, true);
  motion(3, 3);
  vskFlipWindow();
  EXPECT_EQ(vskWindow(), nullptr);
  // Only the Return press is recorded; the B and the motion were queued for the destroyed window
  // and go with it.
  EXPECT_EQ(gRec.keys.size(), 1u);
  // The key's own handling ends; the character it would type was for the window that is gone.
  EXPECT_EQ(gRec.ui, (std::vector<std::string>{"key 13"}));
  EXPECT_EQ(vskGetChar(), 0u);
}

TEST_F(WindowTest, ACallbackMayOpenANewWindow) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0); // as the sound output does: the queue outlives the window
  open(64, 48, 1);
  gRec.duringKey = [] {
    // The hook disarms itself first, otherwise the C press further down would open yet another
    // window.
    gRec.duringKey = nullptr;
    vskCreateWindow(32, 16, 0);
  };
  key(SDL_SCANCODE_A, true);
  key(SDL_SCANCODE_B, true); // still for the first window: goes with it
  motion(3, 3);
  vskFlipWindow();
  ASSERT_NE(vskWindow(), nullptr);
  int32_t size[2] = {};
  // A width of 32 proves that the surviving buffer belongs to the second window and not to the
  // 64-pixel first one.
  ASSERT_EQ(vskGetBufferSize(vskWindowBuffer(), size), VSK_TRUE);
  EXPECT_EQ(size[0], 32);
  ASSERT_EQ(gRec.keys.size(), 1u);
  EXPECT_EQ(gRec.keys[0].key, 0x41);
  EXPECT_TRUE(gRec.mice.empty());
  key(SDL_SCANCODE_C, true); // the new window hears its own input
  vskProcessMessages();
  ASSERT_EQ(gRec.keys.size(), 2u);
  EXPECT_EQ(gRec.keys[1].key, 0x43);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(WindowTest, ASecondWindowReplacesTheFirst) {
  // Counts the valid handles in the object table, starting at 1 because 0 stands for no object.
  // Other objects may be alive as well, so only the difference between two counts has a meaning.
  auto liveObjects = [] {
    int live = 0;
    for (size_t h = 1; h < vsk::objectTableSize(); ++h)
      live += vskIsValidHandle(vskHandle(h)) ? 1 : 0;
    return live;
  };
  open(64, 48, 1);
  int withOne = liveObjects();
  open(32, 16, 0);
  EXPECT_EQ(liveObjects(), withOne); // the first back buffer went with its window
  int32_t size[2] = {};
  ASSERT_EQ(vskGetBufferSize(vskWindowBuffer(), size), VSK_TRUE);
  EXPECT_EQ(size[0], 32);
  EXPECT_EQ(size[1], 16);
}

TEST_F(WindowTest, SizesWithoutABackBufferStillGiveAWindow) {
  // Only the first element spells out its type; the list's type is deduced from it and the other
  // braces are converted to match.
  for (auto [w, h] : {std::pair{0, 0}, {-5, 10}, {10, -5}}) {
    ASSERT_NE(open(w, h, 1 + 4), nullptr);
    button(SDL_BUTTON_LEFT, true, 3, 4);
    vskFlipWindow(); // nothing to show, quietly
    // The click is still reported although there is no back buffer to scale it to.
    ASSERT_EQ(gRec.mice.size(), 1u);
    EXPECT_NE(vskWindow(), nullptr);
  }
}

TEST_F(WindowTest, OversizedWindowsAreCutToTheLargestWindowThereIs) {
  struct SizeCase {
    int32_t w, h;
    uint32_t flags;
    int clientW, clientH;
  };
  // The limit applies after doubling: 8200 * 2 = 16400 is cut to 16384, while 50 * 2 = 100 fits.
  const SizeCase cases[] = {{20000, 100, 1, 16384, 100}, {100, 20000, 0, 100, 16384}, {8200, 50, 1 + 4, 16384, 100}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SDL_Window* window = open(c.w, c.h, c.flags);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, c.clientW);
    EXPECT_EQ(h, c.clientH);
    int32_t size[2] = {};
    ASSERT_EQ(vskGetBufferSize(vskWindowBuffer(), size), VSK_TRUE); // the buffer keeps the size asked for
    EXPECT_EQ(size[0], c.w);
    EXPECT_EQ(size[1], c.h);
    button(SDL_BUTTON_LEFT, true, 16000, 90);
    vskFlipWindow();
    ASSERT_EQ(gRec.mice.size(), 1u);
    // The cut does not change the scale: 16000 / 2 gives 8000, where the client-to-buffer ratio
    // 8200 / 16384 would give 8007.
    EXPECT_EQ(gRec.mice[0].x, c.flags & 4 ? 8000 : 16000);
  }
}

TEST_F(WindowTest, TheAboutKeysOpenTheAboutBox) {
  // Static, so that the lambda can reach it without capturing anything.
  static void* aboutWindow = nullptr;
  vsk::uiForward().about = [](void* window) { aboutWindow = window; };
  open(64, 48, 1);
  key(SDL_SCANCODE_F1, true, false, KMOD_LCTRL | KMOD_LSHIFT);
  key(SDL_SCANCODE_F1, false);
  vskProcessMessages();
  EXPECT_EQ(aboutWindow, vskWindow());
  ASSERT_EQ(gRec.keys.size(), 1u); // the press is the library's; the release is reported
  EXPECT_EQ(gRec.keys[0].state, 0);
}

TEST_F(WindowTest, FlipShowsTheBackBuffer) {
  // The 4 x 2 buffer is shown doubled, so the window is 8 x 4 pixels. The left half gets a colour
  // with alpha 0 and the right half opaque white.
  open(4, 2, 1 + 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      vskSetPixelColorA(vskWindowBuffer(), x, y, vskRGBA(0x30, 0x20, 0x10, 0));
  vskFillRect(vskWindowBuffer(), 2, 0, 4, 2, vskRGBA(0xFF, 0xFF, 0xFF, 255));
  vskFlipWindow();
  SDL_Renderer* renderer = vsk::gameWindow()->renderer();
  ASSERT_NE(renderer, nullptr);
  uint32_t pixels[8 * 4] = {};
  // The last size argument is the row length in bytes, 8 pixels of 4 bytes; the array's 8 * 4 is 8
  // columns by 4 rows.
  ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, 8 * 4), 0);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x102030u); // alpha 0 still shows
  EXPECT_EQ(pixels[3] & 0xFFFFFF, 0x102030u); // doubled: x 3 is buffer x 1
  EXPECT_EQ(pixels[4] & 0xFFFFFF, 0xFFFFFFu);
  // Index 31 is the bottom right pixel, so the picture must reach the far corner.
  EXPECT_EQ(pixels[8 * 3 + 7] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(WindowFailureTest, AWindowThatCannotBeMadeEndsTheProcessWithAnErrorAndSDLsReason) {
  // The threadsafe style runs the test program again for the child, so SDL starts there without
  // state left by earlier tests, and the changed environment stays in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        unsetenv("DISPLAY");
        vskCreateWindow(320, 240, 1);
      },
      ::testing::ExitedWithCode(1), "Window \"vsk window\" <#32770> is not create: .*no-such-driver");
}

TEST(WindowInputTest, PumpingWithoutAWindowForgetsTheLastKeyAndCharacter) {
  // Planted directly, so a pump that returned early for lack of a window without clearing them
  // would be caught.
  vsk::input().lastKey = 65;
  vsk::input().lastChar = 97;
  vskProcessMessages();
  EXPECT_EQ(vskGetKey(), 0u);
  EXPECT_EQ(vskGetChar(), 0u);
  EXPECT_EQ(vskWindow(), nullptr);
  EXPECT_EQ(vskWindowBuffer(), 0u);
}

} // namespace
