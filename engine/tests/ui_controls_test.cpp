// What each kind of control does with the events routed to it, and what it draws.
#include <cstring>

#include "ui/skin.h"
#include "ui_test_support.h"

using namespace uitest;
using vsk::TUiCombo;
using vsk::TUiList;

namespace {

class UiControls : public UiTest {};

// The box is as wide as the control is high, here 20, and the right bound is inclusive: a release
// at x = 20 toggles, one at 21 does not. There is no left bound, as the release at -30 shows.
TEST_F(UiControls, CheckBoxTogglesOnReleasesUpToItsHeight) {
  vskHandle check = make(VSK_UI_CHECK, "Sound", 0, 0, 120, 20);
  struct Case {
    int32_t x;
    int32_t expected;
  } cases[] = {{20, 1}, {21, 1}, {0, 0}, {60, 0}, {15, 1}};
  // The cases share one control and build on each other, so their order matters: 20 sets the mark,
  // 21 leaves it, 0 clears it, 60 leaves it clear and 15 sets it again.
  for (const Case& c : cases) {
    click(c.x, 10);
    EXPECT_EQ(vskUiGetValue(check, 0), c.expected) << "release at x = " << c.x;
  }
  // A release left of the box, after a press on it, counts too.
  vskUiMouseDown(2, 10);
  vskUiMouseUp(-30, 10);
  EXPECT_EQ(vskUiGetValue(check, 0), 0);
}

TEST_F(UiControls, CheckBoxMarksOnlyTheValueOne) {
  vskHandle check = make(VSK_UI_CHECK, "", 0, 0, 60, 20);
  vskHandle target = vskCreateSolidBuffer(60, 20);
  // Redraws before sampling, because a changed value reaches the target at the next display. The
  // point (10, 10) is the middle of the 20 by 20 box, where a mark would show.
  auto markPixel = [&] {
    vskUiDisplay(target, 0, 0);
    return pixel(target, 10, 10);
  };
  uint32_t clear = markPixel();
  vskUiSetValue(check, 1, 0);
  uint32_t marked = markPixel();
  EXPECT_NE(marked, clear);
  vskUiSetValue(check, 2, 0);
  EXPECT_EQ(markPixel(), clear) << "2 shows no mark";
  // A click does not step the value up or flip it to 1: from 2, which looks unmarked, it goes to
  // 0.
  click(10, 10);
  EXPECT_EQ(vskUiGetValue(check, 0), 0) << "and the next click clears it";
  vskDeleteObject(target);
}

TEST_F(UiControls, LabelAndCaptionTextShowWhenComposited) {
  vskHandle label = make(VSK_UI_LABEL, "Hello", 0, 0, 100, 20);
  vskHandle check = make(VSK_UI_CHECK, "World", 0, 30, 100, 20);
  (void)label, (void)check;
  vskHandle target = vskCreateSolidBuffer(100, 50);
  tRGBA background = vskRGBA(255, 255, 255, 255);
  vskFillRect(target, 0, 0, 100, 50, background);
  vskUiDisplay(target, 0, 0);
  // Counts the pixels that differ from the white fill, so any text colour or smoothing counts as
  // ink.
  auto inked = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += pixel(target, x, y) != background.rgba;
    return n;
  };
  EXPECT_GT(inked(0, 100, 0, 20), 10) << "label text";
  // The columns start at 24, past the 20-pixel box, so that the outline of the box cannot pass for
  // caption text.
  EXPECT_GT(inked(24, 100, 30, 50), 10) << "check box caption";
  vskDeleteObject(target);
}

TEST_F(UiControls, ListArrowKeysMoveWithinTheItems) {
  // The text mixes the three line breaks, CR LF, CR alone and LF alone; each must end one item,
  // with CR LF counting once.
  vskHandle list = make(VSK_UI_LIST, "a\r\nb\rc\n", 0, 0, 100, 100);
  ASSERT_EQ(control<TUiList>(list)->Count(), 3) << "a break at the end adds no item";
  // The click gives the list the keyboard and selects row 0, the starting point for the keys
  // below.
  click(5, 5);
  std::vector<int32_t> seen;
  // Three downs from row 0 give 1, 2 and 2, stopping at the last item; three ups give 1, 0 and 0,
  // stopping at the first. The letter key 0x41 changes nothing.
  for (int key : {0x28, 0x28, 0x28, 0x26, 0x26, 0x26, 0x41}) {
    vskUiKeyDown(key);
    seen.push_back(vskUiGetValue(list, 0));
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 2, 1, 0, 0, 0}));
}

// The results fit a test of the upper bound, count - 1, before the lower bound 0. In the empty
// list the upper bound is -1, so 3 and 0 both become -1, while -2 is not above it and is raised to
// 0.
TEST_F(UiControls, ListValuesAreClamped) {
  vskHandle list = make(VSK_UI_LIST, "a\nb\nc", 0, 0, 100, 100);
  vskHandle empty = make(VSK_UI_LIST, "", 0, 0, 100, 100);
  struct Case {
    vskHandle control;
    int32_t set, stored;
  } cases[] = {{list, 10, 2}, {list, -5, 0}, {list, 1, 1}, {empty, 3, -1}, {empty, 0, -1}, {empty, -2, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(vskUiSetValue(c.control, c.set, 0), VSK_TRUE);
    EXPECT_EQ(vskUiGetValue(c.control, 0), c.stored) << c.set;
  }
}

// Each item ends in a line break, and since a break at the end adds no item, the list holds
// exactly n.
std::string items(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "item " + std::to_string(i) + "\n";
  return text;
}

TEST_F(UiControls, ListScrollsTheSelectionIntoView) {
  const int32_t H = 3 * lh();
  vskHandle list = make(VSK_UI_LIST, items(10).c_str(), 0, 0, 100, H);
  auto* l = control<TUiList>(list);
  // Scrolling moves no further than it must. With three rows, item 5 becomes the last row, so the
  // top is 5 - 3 + 1 = 3; item 4 is then in view already and the top stays.
  vskUiSetValue(list, 5, 0);
  EXPECT_EQ(l->TopLine, 3);
  vskUiSetValue(list, 4, 0);
  EXPECT_EQ(l->TopLine, 3);
  // An item above the view becomes the first row instead, so the top equals the item's own index.
  vskUiSetValue(list, 1, 0);
  EXPECT_EQ(l->TopLine, 1);
  vskUiSetValue(list, 5, 0);
  // Three rows drawn, items 3 to 5; the selected one (the last row) is highlighted.
  vskHandle target = vskCreateSolidBuffer(100, H);
  vskUiDisplay(target, 0, 0);
  tRGBA highlight = vsk::ui().colours.highlight;
  // Item 5 under a top of 3 is row 2, hence y = 2 + 2 * lh(). The row above it, item 4, must stay
  // unlit. The mask leaves alpha out of the comparison.
  EXPECT_EQ(pixel(target, 3, 2 + 2 * lh()) & 0xFFFFFF, highlight.rgba & 0xFFFFFF);
  EXPECT_NE(pixel(target, 3, 2 + lh()) & 0xFFFFFF, highlight.rgba & 0xFFFFFF);
  vskDeleteObject(target);
}

TEST_F(UiControls, ListPressesSelectRowsAndTheStripScrolls) {
  // s is the width of the scroll strip, which covers columns W - s to W - 1; the clicks below try
  // both of these edges.
  const int32_t H = 3 * lh(), W = 100, s = vsk::ui().iconSize;
  vskHandle list = make(VSK_UI_LIST, items(10).c_str(), 0, 0, W, H);
  auto* l = control<TUiList>(list);
  click(5, lh() + 1);
  EXPECT_EQ(l->Value(), 1);
  click(W - s, H - 1); // bottom of the strip: as far down as it goes
  // The last top line is the one that still fills all three rows: 10 items give 7, with items 7, 8
  // and 9 in view.
  EXPECT_EQ(l->TopLine, 10 - 2 - 1);
  EXPECT_EQ(l->Value(), 1) << "the strip does not select";
  // A row press adds the top line to the row under the pointer, so row 0 now selects item 7.
  click(5, 1);
  EXPECT_EQ(l->Value(), 7);
  click(W - 1, 0);
  EXPECT_EQ(l->TopLine, 0);
  // Dragging from an item keeps selecting.
  vskUiMouseDown(5, 1);
  // The pointer goes from row 0 to row 2 with the button down, and the top line is 0, so the value
  // follows to 2.
  vskUiMouseMove(5, 2 * lh() + 1);
  EXPECT_EQ(l->Value(), 2);
  vskUiMouseUp(5, 2 * lh() + 1);
  vskUiMouseMove(5, 1);
  EXPECT_EQ(l->Value(), 2) << "moves without the button do not";
}

TEST_F(UiControls, ListWhoseItemsFitHasAFullThumbAndAnInertStrip) {
  // Four rows for three items leave nothing to scroll, so the top line has 0 as its one possible
  // value.
  const int32_t H = 4 * lh(), W = 100, s = vsk::ui().iconSize;
  vskHandle list = make(VSK_UI_LIST, items(3).c_str(), 0, 0, W, H);
  auto* l = control<TUiList>(list);
  vskHandle target = vskCreateSolidBuffer(W, H);
  vskUiDisplay(target, 0, 0);
  // The thumb (a button look) runs down the whole strip: its face colour is in the middle of
  // the strip at the top and at the bottom alike.
  uint32_t top = pixel(target, W - s / 2, 4), bottom = pixel(target, W - s / 2, H - 4);
  EXPECT_EQ(top, bottom);
  // This press near the bottom of the strip would scroll a longer list to its end, and on the item
  // area would fall in the empty fourth row; here neither value may move.
  click(W - 2, H - 2);
  EXPECT_EQ(l->TopLine, 0);
  EXPECT_EQ(l->Value(), 0);
  vskDeleteObject(target);
}

TEST_F(UiControls, EditTypesAtTheEndAndBackspaceRemoves) {
  vskHandle edit = make(VSK_UI_EDIT, "ab", 0, 0, 100, 20);
  // The press near the left edge gives the focus but places no caret: the characters below are
  // still appended.
  click(5, 5);
  auto text = [&] { return control(edit)->Text(); };
  vskUiChar('c');
  EXPECT_EQ(text(), "abc");
  // The edit box learns of Control from SDL's modifier state, not from a key event, so the test
  // sets that state directly. It must be cleared again below or the later characters would be
  // ignored too.
  SDL_SetModState(KMOD_LCTRL);
  vskUiChar('d');
  vskUiChar(8);
  EXPECT_EQ(text(), "abc") << "nothing is typed while Control is held";
  SDL_SetModState(KMOD_NONE);
  vskUiChar(9);
  vskUiChar(13);
  EXPECT_EQ(text(), "abc") << "tab and return are not typed";
  vskUiChar(0x0416); // a Cyrillic letter, as a UTF-16 unit: the code page's byte is stored
  EXPECT_EQ(text().size(), 4u);
  // Six backspaces meet four characters, so the last two run on an empty text.
  for (int i = 0; i < 6; ++i)
    vskUiChar(8);
  EXPECT_EQ(text(), "") << "backspace on an empty text does nothing";
  vskUiKeyDown(0x25); // arrows and delete do nothing
  vskUiKeyDown(0x2E);
  EXPECT_EQ(text(), "");
}

TEST_F(UiControls, EditShowsTheEndOfALongText) {
  const char* longText = "The quick brown fox jumps over the lazy dog again and again";
  vskHandle edit = make(VSK_UI_EDIT, longText, 0, 0, 80, 20);
  vskHandle target = vskCreateSolidBuffer(80, 20);
  vskUiDisplay(target, 0, 0);
  // The same picture drawn by hand from the tail that fits.
  std::string tail = longText;
  vskHandle font = vsk::ui().font;
  // The text area is the 80-pixel box less 2 pixels on each side and less the width of the caret's
  // underscore. Characters are dropped from the front until the rest fits, so the newest typing
  // stays in view.
  while (vskGetTextWidth(font, tail.c_str()) > 80 - 4 - vskGetTextWidth(font, "_"))
    tail.erase(0, 1);
  // Guards the test itself: if the entire text fitted, the picture would prove nothing about
  // cutting.
  ASSERT_LT(tail.size(), std::strlen(longText));
  EXPECT_TRUE(std::string(longText).ends_with(tail));
  vskHandle expected = vskCreateRowsBuffer(80, 20);
  vsk::ui().boxSkin->GetState(0).Draw(expected, 0, 0, 80, 20);
  vskTextOutEx(expected, font, 2, 10, tail.c_str(), vsk::ui().colours.windowText, 0, 8);
  // The hand-made picture is blended onto an empty buffer, as the display does with the control's
  // own buffer, so that both sides went through the same blending before the exact comparison.
  vskHandle composited = vskCreateSolidBuffer(80, 20);
  vskDrawBuffer(composited, expected, 0, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(pixel(target, x, y), pixel(composited, x, y)) << x << "," << y;
  (void)edit;
  for (vskHandle h : {target, expected, composited})
    vskDeleteObject(h);
}

TEST_F(UiControls, EditWithAVeryLongTextShowsItsEnd) {
  std::string text(200000, 'w');
  text += "END";
  vskHandle edit = make(VSK_UI_EDIT, text.c_str(), 0, 0, 80, 20);
  vskHandle target = vskCreateSolidBuffer(80, 20);
  vskUiDisplay(target, 0, 0); // finishes: the tail is found without measuring every suffix
  vskHandle font = vsk::ui().font;
  // The search by hand starts from a short tail already wider than the box, because trimming
  // 200003 characters one at a time, measuring each rest, would take far too long. The result is
  // the same, since what fits depends on the end alone.
  std::string tail = "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwEND";
  while (vskGetTextWidth(font, tail.c_str()) > 80 - 4 - vskGetTextWidth(font, "_"))
    tail.erase(0, 1);
  vskHandle expected = vskCreateSolidBuffer(80, 20);
  vskHandle picture = vskCreateRowsBuffer(80, 20);
  vsk::ui().boxSkin->GetState(0).Draw(picture, 0, 0, 80, 20);
  vskTextOutEx(picture, font, 2, 10, tail.c_str(), vsk::ui().colours.windowText, 0, 8);
  vskDrawBuffer(expected, picture, 0, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(pixel(target, x, y), pixel(expected, x, y)) << x << "," << y;
  (void)edit;
  for (vskHandle h : {target, expected, picture})
    vskDeleteObject(h);
}

TEST_F(UiControls, EditCaretBlinksOnlyWhileFocused) {
  // The tick source is a plain function, and a lambda that captures cannot become one, so the time
  // lives in a static variable.
  static uint32_t now = 0;
  vskUiSetTickSource([] { return now; });
  vskHandle edit = make(VSK_UI_EDIT, "", 0, 0, 80, 20);
  vskHandle target = vskCreateSolidBuffer(80, 20);
  auto frame = [&](uint32_t t) {
    now = t;
    vskUiDisplay(target, 0, 0);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 80; ++x)
        pixels.push_back(pixel(target, x, y));
    return pixels;
  };
  // At 200 and 400 a focused box would differ; without the focus the two frames must match.
  auto unfocusedOn = frame(200), unfocusedOff = frame(400);
  EXPECT_EQ(unfocusedOn, unfocusedOff);
  click(5, 5);
  // The focused caret is hidden at 400, shown at 600 and hidden again at 999. Equal first and last
  // frames show that the caret is the one thing that changes with time.
  auto off = frame(400), on = frame(600), offAgain = frame(999);
  EXPECT_NE(on, off);
  EXPECT_EQ(off, offAgain);
  // The test clock is taken out again so that later tests do not run on its frozen time.
  vskUiSetTickSource(nullptr);
  (void)edit;
  vskDeleteObject(target);
}

// Where typing goes must show at a glance: the focused boxes are ringed in the highlight
// colour, the others hold none of it.
TEST_F(UiControls, FocusedBoxesAreRingedInTheHighlightColour) {
  const uint32_t highlight = vsk::ui().colours.highlight.rgba & 0xFFFFFF;
  vskHandle target = vskCreateSolidBuffer(200, 100);
  // Counts highlight pixels in a band 30 rows high, enough for either box: the edit box lies in
  // rows 0 to 19 and the list in rows 40 to 69. Painting the target black first removes the ring
  // of the frame before.
  auto highlighted = [&](int32_t top) {
    vskFillRect(target, 0, 0, 200, 100, argb(0xFF000000));
    vskUiDisplay(target, 0, 0);
    int count = 0;
    for (int y = top; y < top + 30; ++y)
      for (int x = 0; x < 100; ++x)
        count += (pixel(target, x, y) & 0xFFFFFF) == highlight;
    return count;
  };
  make(VSK_UI_EDIT, "", 0, 0, 100, 20);
  make(VSK_UI_LIST, "", 0, 40, 100, 30); // empty: no selected row in the highlight colour
  EXPECT_EQ(highlighted(0), 0);
  EXPECT_EQ(highlighted(40), 0);
  click(5, 5);
  // A ring one pixel wide around 100 by 20 has 236 pixels and one two pixels wide has 464, so the
  // bound of 400 asks for the thicker ring.
  EXPECT_GT(highlighted(0), 400);
  EXPECT_EQ(highlighted(40), 0);
  click(5, 45);
  EXPECT_EQ(highlighted(0), 0);
  EXPECT_GT(highlighted(40), 100);
  vskDeleteObject(target);
}

TEST_F(UiControls, ComboOpensOnItsArrowAndClosesOnAnItem) {
  const int32_t W = 120, H = 20, s = vsk::ui().iconSize;
  vskHandle combo = make(VSK_UI_COMBO, "red\ngreen\nblue", 10, 10, W, H);
  // The pop-up is a control of its own with its own value, visibility and focus; the combo box
  // holds it in FList.
  auto* popUp = control<TUiCombo>(combo)->FList;
  ASSERT_FALSE(popUp->Visible());
  click(10 + 5, 15); // on the text: stays closed
  EXPECT_FALSE(popUp->Visible());
  // The arrow takes the last s columns of the box, and this is two pixels inside it.
  click(10 + W - s + 2, 15); // on the arrow
  ASSERT_TRUE(popUp->Visible());
  EXPECT_EQ(popUp->Left(), 10);
  EXPECT_EQ(popUp->Top(), 10 + H);
  EXPECT_EQ(popUp->Width(), W);
  EXPECT_EQ(popUp->Height(), 3 * H);
  EXPECT_EQ(popUp->Count(), 3);
  EXPECT_TRUE(popUp->Focus());
  // A press on the second item selects it and the release closes the list.
  int32_t itemY = 10 + H + lh() + lh() / 2;
  click(15, itemY);
  EXPECT_FALSE(popUp->Visible());
  EXPECT_EQ(popUp->Value(), 1);
  EXPECT_EQ(vskUiGetValue(combo, 0), 0) << "the combo box follows only when drawn";
  vskHandle target = vskCreateSolidBuffer(200, 200);
  // Drawing is what copies the pop-up's value into the combo box, so a host that reads the combo
  // box before the next display still gets the old choice.
  vskUiDisplay(target, 0, 0);
  EXPECT_EQ(vskUiGetValue(combo, 0), 1);
  vskUiSetValue(combo, 2, 0);
  vskUiDisplay(target, 0, 0);
  EXPECT_EQ(vskUiGetValue(combo, 0), 1) << "the pop-up list's value wins at the display";
  vskDeleteObject(target);
}

TEST_F(UiControls, ComboPopUpClosesWhenTheFocusGoesElsewhere) {
  const int32_t W = 120, s = vsk::ui().iconSize;
  vskHandle combo = make(VSK_UI_COMBO, "one\ntwo", 0, 0, W, 20);
  vskHandle edit = make(VSK_UI_EDIT, "", 0, 150, W, 20);
  auto* popUp = control<TUiCombo>(combo)->FList;
  click(W - s + 2, 5);
  ASSERT_TRUE(popUp->Visible());
  click(5, 155);
  EXPECT_FALSE(popUp->Visible());
  EXPECT_TRUE(control(edit)->Focus());
  click(W - s + 2, 5);
  ASSERT_TRUE(popUp->Visible());
  vskUiKeyDown(0x28); // the open list takes the arrow keys
  EXPECT_EQ(popUp->Value(), 1);
  // The edit box ends at y = 170, so this press hits no control and takes the focus from the
  // pop-up, which closes it.
  vskUiMouseDown(190, 190); // outside everything
  vskUiMouseUp(190, 190);
  EXPECT_FALSE(popUp->Visible());
}

TEST_F(UiControls, ButtonLooksFollowCaptureAndFocus) {
  vskHandle button = make(VSK_UI_BUTTON, "OK", 0, 0, 60, 24);
  make(VSK_UI_EDIT, "", 0, 100, 60, 24);
  vskHandle target = vskCreateSolidBuffer(60, 24);
  // Samples the face near the left edge, away from the centred click point, after a redraw in the
  // current state.
  auto centre = [&] {
    vskUiDisplay(target, 0, 0);
    return pixel(target, 5, 12);
  };
  uint32_t normal = centre();
  // The press captures the mouse and gives the focus; the release ends the capture but keeps the
  // focus. That makes three states, and each must look different.
  vskUiMouseDown(30, 12);
  uint32_t pressed = centre();
  vskUiMouseUp(30, 12);
  uint32_t focused = centre();
  EXPECT_NE(normal, pressed);
  EXPECT_NE(normal, focused);
  EXPECT_NE(pressed, focused);
  EXPECT_EQ(vskUiGetValue(button, 0), 0) << "a button changes no value";
  EXPECT_EQ(vskUiGetControlXY(30, 12, 0), int32_t(button));
  vskDeleteObject(target);
}

} // namespace
