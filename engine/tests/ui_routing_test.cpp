// The control list, the dialog rectangle and the routing of mouse and key events.
#include "ui_test_support.h"

using namespace uitest;
using vsk::TCustomUi;

namespace {

// These tests look behind the exports: routing() exposes the control list and the hot, captured
// and focused records, and a probe logs each event it receives with its coordinates.
class UiRouting : public UiTest {};

TEST_F(UiRouting, DefaultControlsStackDownTheDialogRectangle) {
  vskUiSetDialogRect(100, 50, 300, 250);
  // A default height is one text line plus 4, and a gap of 4 follows. With a line of 16 the height
  // is 20 and the tops are 0, 24 and 48.
  const int32_t h = lh() + 4;
  int32_t expectedTop[] = {0, h + 4, 2 * h + 8};
  for (int32_t top : expectedTop) {
    // The last argument, 15, asks for all the defaults, so the four 9s are ignored. The width
    // comes from the dialog: 300 - 100 = 200.
    vskHandle c = vskCreateUiControl(VSK_UI_BUTTON, 0, "x", 9, 9, 9, 9, 1, 15);
    ASSERT_NE(c, 0u);
    int32_t r[4];
    ASSERT_EQ(vskUiGetRect(c, r, 0), VSK_TRUE);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], top);
    EXPECT_EQ(r[2], 200);
    EXPECT_EQ(r[3], top + h);
    int32_t size[2];
    vskGetBufferSize(control(c)->Buffer(), size);
    EXPECT_EQ(size[0], 200);
    EXPECT_EQ(size[1], h);
  }
  int32_t d[4];
  EXPECT_EQ(vskUiGetDialogRect(d), 1);
  EXPECT_EQ(std::vector<int32_t>(d, d + 4), (std::vector<int32_t>{100, 50, 300, 250}));
}

TEST_F(UiRouting, KindsOutsideTheTableCreateNothing) {
  // A refused kind must not leave a half-made control behind in the list, so the size is compared
  // as well as the returned handle.
  size_t before = routing().controls.size();
  for (int32_t kind : {0, 11, -1, 0x10000})
    EXPECT_EQ(vskCreateUiControl(kind, 0, "", 0, 0, 10, 10, 1, 0), 0u) << kind;
  EXPECT_EQ(routing().controls.size(), before);
  for (int32_t kind : {1, 2, 3, 4, 5, 6, 7, 9, 10, 0xFFFF}) {
    vskHandle c = vskCreateUiControl(kind, 0, "", 0, 0, 10, 10, 1, 0);
    EXPECT_NE(c, 0u) << kind;
    EXPECT_EQ(vskGetObjectType(c), 0) << kind;
  }
}

TEST_F(UiRouting, PressIsRelativeToTheControlAndTheDialog) {
  vskUiSetDialogRect(100, 50, 300, 250);
  Probe* p = probe(0, 0, 50, 20);
  // The dialog's origin and then the control's are subtracted: 105 - 100 - 0 = 5 and 55 - 50 - 0 =
  // 5.
  EXPECT_EQ(vskUiMouseDown(105, 55), VSK_TRUE);
  ASSERT_FALSE(p->log.empty());
  EXPECT_EQ(p->log.back(), (Event{"down", 5, 5}));
  EXPECT_TRUE(p->Capture());
  EXPECT_TRUE(p->Focus());
  EXPECT_EQ(routing().focused, p);
  // The hit test by point takes dialog-relative coordinates.
  EXPECT_EQ(vskUiGetControlXY(5, 5, 0), int32_t(p->handle()));
  // Nothing is subtracted for the dialog here, so (105, 55) lies outside the 50 by 20 control.
  EXPECT_EQ(vskUiGetControlXY(105, 55, 0), -1);
}

TEST_F(UiRouting, DragOutAndReleaseStillReachesTheCapturedControl) {
  Probe* p = probe(10, 10, 40, 20);
  vskUiMouseMove(20, 15);
  EXPECT_TRUE(p->Hot());
  vskUiMouseDown(20, 15);
  // The log is cleared before each step so that the exact comparison sees the events of that step
  // alone.
  p->log.clear();
  vskUiMouseMove(120, 150); // outside: the captured control hears it, but is not hot
  // The captured control gets coordinates relative to itself even far outside: 120 - 10 = 110 and
  // 150 - 10 = 140.
  EXPECT_EQ(p->log, (std::vector<Event>{{"move", 110, 140}}));
  EXPECT_FALSE(p->Hot());
  p->log.clear();
  EXPECT_EQ(vskUiMouseUp(120, 150), VSK_TRUE);
  EXPECT_EQ(p->log, (std::vector<Event>{{"up", 110, 140}}));
  EXPECT_FALSE(p->Capture());
  EXPECT_EQ(routing().captured, nullptr);
  EXPECT_EQ(routing().hot, nullptr);
  // No capture left: the next release reports none.
  EXPECT_EQ(vskUiMouseUp(120, 150), VSK_FALSE);
}

TEST_F(UiRouting, MoveOverTheCapturedControlReachesItTwice) {
  Probe* p = probe(0, 0, 40, 20);
  vskUiMouseDown(5, 5);
  p->log.clear();
  vskUiMouseMove(6, 7);
  // One move comes from the capture and one from being under the pointer, so a control must bear
  // hearing the same move twice during a drag.
  EXPECT_EQ(p->log, (std::vector<Event>{{"move", 6, 7}, {"move", 6, 7}}));
}

TEST_F(UiRouting, HotFollowsThePointer) {
  Probe* a = probe(0, 0, 40, 20);
  Probe* b = probe(0, 30, 40, 20);
  vskUiMouseMove(5, 5);
  EXPECT_TRUE(a->Hot());
  // Moving straight from one control to the other must clear the first flag as well as set the
  // second; the record holds one control at a time.
  vskUiMouseMove(5, 35);
  EXPECT_FALSE(a->Hot());
  EXPECT_TRUE(b->Hot());
  EXPECT_EQ(routing().hot, b);
  vskUiMouseMove(5, 100);
  EXPECT_FALSE(b->Hot());
  EXPECT_EQ(routing().hot, nullptr);
}

TEST_F(UiRouting, PressOutsideEveryControlDropsTheFocus) {
  vskHandle edit = make(VSK_UI_EDIT, "", 0, 0, 100, 20);
  click(5, 5);
  EXPECT_TRUE(control(edit)->Focus());
  // Typing works before the press outside, so the unchanged text at the end shows that the later
  // character and key went nowhere.
  vskUiChar('a');
  EXPECT_EQ(vskUiMouseDown(150, 150), VSK_FALSE);
  vskUiMouseUp(150, 150);
  EXPECT_FALSE(control(edit)->Focus());
  EXPECT_EQ(routing().focused, nullptr);
  vskUiChar('b');
  vskUiKeyDown(0x41);
  EXPECT_EQ(control(edit)->Text(), "a");
}

TEST_F(UiRouting, TabWalksForwardAndShiftTabBackwardWithWrapping) {
  vskHandle e[3];
  for (int i = 0; i < 3; ++i)
    e[i] = make(VSK_UI_EDIT, "", 0, i * 30, 100, 20);
  // Turns the focus record into an index, with -1 for no control or one that is not among the
  // three.
  auto focusedIndex = [&] {
    for (int i = 0; i < 3; ++i)
      if (routing().focused == control(e[i]))
        return i;
    return -1;
  };
  vskUiKeyDown(9); // from no focus to the first
  EXPECT_EQ(focusedIndex(), 0);
  vskUiKeyDown(9);
  vskUiKeyDown(9);
  EXPECT_EQ(focusedIndex(), 2);
  vskUiKeyDown(9); // past the last: wraps through "no control" to the first
  EXPECT_EQ(focusedIndex(), 0);
  EXPECT_TRUE(control(e[0])->Focus());
  EXPECT_FALSE(control(e[2])->Focus());
  // Tab reads Shift from SDL's modifier state. Going back from the first box wraps to the last, 0
  // to 2, and then steps to 1.
  SDL_SetModState(KMOD_LSHIFT);
  vskUiKeyDown(9);
  EXPECT_EQ(focusedIndex(), 2);
  vskUiKeyDown(9);
  EXPECT_EQ(focusedIndex(), 1);
}

TEST_F(UiRouting, LabelsTakeTheFocusRecordButRefuseTheFocus) {
  vskHandle a = make(VSK_UI_EDIT, "", 0, 0, 100, 20);
  vskHandle label = make(VSK_UI_LABEL, "label", 0, 30, 100, 20);
  vskHandle b = make(VSK_UI_EDIT, "", 0, 60, 100, 20);
  click(5, 5);
  vskUiKeyDown(9); // passes over the label
  EXPECT_EQ(routing().focused, control(b));
  EXPECT_FALSE(control(label)->Focus());
  click(5, 35); // a pressed label takes the record, never the flag
  // The record and the flag part ways here: the label becomes the target of keys and characters,
  // yet its Focus() stays false. Code that asks who has the focus must therefore look at the flag
  // too.
  EXPECT_EQ(routing().focused, control(label));
  EXPECT_FALSE(control(label)->Focus());
  EXPECT_FALSE(control(b)->Focus());
  vskUiChar('x'); // goes to the label, which ignores it
  EXPECT_EQ(control(a)->Text(), "");
  EXPECT_EQ(control(b)->Text(), "");
}

TEST_F(UiRouting, TabWithOnlyLabelsStopsAfterOneRound) {
  make(VSK_UI_LABEL, "a", 0, 0, 100, 20);
  make(VSK_UI_LABEL, "b", 0, 30, 100, 20);
  // Tab goes on past controls that refuse the focus. With no control to accept it, the walk must
  // give up after one round, or this call would not return.
  vskUiKeyDown(9);
  SDL_SetModState(KMOD_LSHIFT);
  vskUiKeyDown(9);
  for (TCustomUi* c : routing().controls)
    EXPECT_FALSE(c->Focus());
}

TEST_F(UiRouting, KeysAndCharactersGoToTheFocusedControl) {
  Probe* p = probe(0, 0, 40, 20);
  probe(0, 30, 40, 20);
  vskUiMouseDown(5, 5);
  vskUiMouseUp(5, 5);
  // The press and release were logged too and would spoil the exact comparison below.
  p->log.clear();
  vskUiKeyDown(0x26);
  vskUiChar('q');
  // For keys and characters the log holds the code in the first number and 0 in the second.
  EXPECT_EQ(p->log, (std::vector<Event>{{"key", 0x26, 0}, {"char", 'q', 0}}));
}

TEST_F(UiRouting, InvisibleControlsAreNeitherHitNorDrawn) {
  vskHandle back = make(VSK_UI_BUTTON, "back", 0, 0, 50, 20, 1);
  vskHandle front = make(VSK_UI_BUTTON, "front", 0, 0, 50, 20, 2);
  // Both buttons cover the same place, and the one made later lies on top.
  EXPECT_EQ(vskUiGetControlXY(10, 10, 1), 2);
  control(front)->SetVisible(false);
  EXPECT_EQ(vskUiGetControlXY(10, 10, 1), 2 - 1);
  EXPECT_EQ(vskUiGetControlXY(10, 10, 0), int32_t(back));
  control(back)->SetVisible(false);
  EXPECT_EQ(vskUiGetControlXY(10, 10, 1), -1);
  EXPECT_EQ(vskUiMouseDown(10, 10), VSK_FALSE);
  vskHandle target = vskCreateSolidBuffer(60, 30);
  vskUiDisplay(target, 0, 0);
  // A new solid buffer is all zero, so a single drawn pixel of either button would show.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(pixel(target, x, y), 0u) << x << "," << y;
  vskDeleteObject(target);
}

TEST_F(UiRouting, DisplayBlendsEachBufferAtItsPlaceInTheDialog) {
  vskUiSetDialogRect(10, 20, 200, 200);
  vskHandle b = make(VSK_UI_BUTTON, "", 5, 6, 30, 16);
  vskHandle target = vskCreateSolidBuffer(100, 100);
  vskFillRect(target, 0, 0, 100, 100, argb(0xFF123456));
  // The place is the sum of the display offset, the dialog's origin and the control's: x = 1 + 10
  // + 5 = 16 and y = 2 + 20 + 6 = 28. The button is 30 wide, so column 46 is the first one past
  // it.
  vskUiDisplay(target, 1, 2);
  // The button's top-left corner pixel is transparent, the next one is its outline.
  EXPECT_EQ(pixel(target, 10 + 5 + 1, 20 + 6 + 2), 0xFF123456u);
  EXPECT_EQ(pixel(target, 10 + 5 + 1 + 1, 20 + 6 + 2) & 0xFFFFFF,
            vskGetPixelColor(control(b)->Buffer(), 1, 0).rgba & 0xFFFFFF);
  EXPECT_NE(pixel(target, 10 + 5 + 1 + 1, 20 + 6 + 2), 0xFF123456u);
  EXPECT_EQ(pixel(target, 10 + 5 + 1 + 30, 20 + 6 + 2 + 5), 0xFF123456u);
  vskDeleteObject(target);
}

TEST_F(UiRouting, ByIdentifierMeansTheTopmostWithThatIdentifier) {
  vskHandle lower = make(4, "", 0, 0, 10, 10, 7);
  vskHandle upper = make(4, "", 0, 0, 10, 10, 7);
  vskUiSetValue(lower, 11, 0);
  vskUiSetValue(upper, 22, 0);
  // Two controls share identifier 7, and the lookup takes the one in front. Handles stay exact
  // whatever the order.
  EXPECT_EQ(vskUiGetValue(7, 1), 22);
  EXPECT_EQ(vskUiGetValue(lower, 0), 11);
  EXPECT_EQ(vskUiSetValue(7, 33, 1), VSK_TRUE);
  EXPECT_EQ(vskUiGetValue(upper, 0), 33);
  // Changing the order changes what identifier 7 means: with the upper control at the back, both
  // the lookup and the hit test find the lower one.
  EXPECT_EQ(vskUiSandToBack(upper, 0), VSK_TRUE);
  EXPECT_EQ(vskUiGetValue(7, 1), 11);
  EXPECT_EQ(vskUiGetControlXY(5, 5, 0), int32_t(lower));
  EXPECT_EQ(vskUiBringToFront(upper, 0), VSK_TRUE);
  EXPECT_EQ(vskUiGetControlXY(5, 5, 0), int32_t(upper));
  // The list runs from back to front, so the topmost control is its last element.
  EXPECT_EQ(routing().controls.back(), control(upper));
}

TEST_F(UiRouting, UnknownControlsFailWithoutChanges) {
  vskHandle buffer = vskCreateSolidBuffer(4, 4); // a live object, but no control
  int32_t r[4] = {1, 2, 3, 4};
  // Three ways to miss: a live handle of another type, a handle that does not exist and an
  // identifier no control has.
  for (auto [id, byId] : {std::pair<uint32_t, uint32_t>{buffer, 0}, {99999, 0}, {42, 1}}) {
    EXPECT_EQ(vskUiGetValue(id, byId), -1);
    EXPECT_EQ(vskUiSetValue(id, 1, byId), VSK_FALSE);
    EXPECT_EQ(vskUiGetRect(id, r, byId), VSK_FALSE);
    EXPECT_EQ(vskUiSetPosition(id, 0, 0, 5, 5, 0, byId), VSK_FALSE);
    EXPECT_EQ(vskUiSandToBack(id, byId), VSK_FALSE);
    EXPECT_EQ(vskUiBringToFront(id, byId), VSK_FALSE);
  }
  // A failed call leaves the caller's rectangle as it was.
  EXPECT_EQ(r[0], 1);
  vskDeleteObject(buffer);
}

TEST_F(UiRouting, NegativeSizesMakeEmptyBuffers) {
  vskHandle c = make(VSK_UI_BUTTON, "x", 0, 0, -1, -20);
  ASSERT_NE(c, 0u);
  int32_t size[2] = {9, 9};
  vskGetBufferSize(control(c)->Buffer(), size);
  EXPECT_EQ(size[0], 0);
  EXPECT_EQ(size[1], 0);
  vskHandle target = vskCreateSolidBuffer(50, 50);
  vskUiDisplay(target, 0, 0); // draws nothing, touches nothing outside the buffers
  vskDeleteObject(target);
}

TEST_F(UiRouting, ExtremePositionsRouteAndDrawWithoutOverflow) {
  constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  // The dialog rectangle is inverted across, from near the largest value to the smallest, and
  // nearly the full range high, so differences and sums of its edges do not fit in 32 bits.
  vskUiSetDialogRect(kMax - 10, kMin + 10, kMin, kMax);
  const int kinds[] = {VSK_UI_LABEL, VSK_UI_BUTTON, VSK_UI_CHECK, VSK_UI_EDIT, VSK_UI_LIST, VSK_UI_COMBO};
  // With a size of 40 by 30, a left of kMax puts the right edge 40 past the range, while kMax - 40
  // ends exactly at kMax and kMax - 29 one beyond.
  const int32_t places[][2] = {{kMax, kMax}, {kMin, kMin}, {kMax - 5, kMin}, {kMax - 40, kMax - 29}, {0, 0}};
  vskHandle target = vskCreateSolidBuffer(20, 20);
  for (int kind : kinds)
    for (auto [left, top] : places) {
      SCOPED_TRACE(testing::Message() << kind << " at " << left << "," << top);
      vskHandle c = vskCreateUiControl(kind, 1, "a\nb\nc", left, top, 40, 30, 1, 0);
      ASSERT_NE(c, 0u);
      // The control must be hit at its own corner even when left + 40 exceeds 32 bits.
      EXPECT_EQ(vskUiGetControlXY(left, top, 1), 1);
      // One column to the left must miss. For left = kMin the cast wraps to kMax, which is outside
      // the control as well.
      EXPECT_EQ(vskUiGetControlXY(int32_t(int64_t(left) - 1), top, 1), -1);
      for (auto [x, y] : places) {
        vskUiMouseMove(x, y);
        vskUiMouseDown(x, y);
        // The complement turns kMax into kMin and back, so the drag crosses the full range.
        vskUiMouseMove(~x, ~y);
        vskUiMouseUp(x, y);
        // kMin has no positive counterpart in 32 bits, so the scroll code cannot simply negate the
        // step.
        vskUiMouseScroll(kMin);
      }
      // On the right of the control (a combo box's arrow, a list's strip), dragged far away.
      int32_t x = int32_t(int64_t(left) + 35 + kMax - 10), y = int32_t(int64_t(top) + 15 + kMin + 10);
      // The point above is summed in 64 bits and then narrowed. For left = kMin, x comes to 24,
      // and taking away the dialog's kMax - 10 gives kMin + 35, five columns from the right edge
      // of the control.
      for (auto [farX, farY] : places) {
        vskUiMouseMove(x, y);
        vskUiMouseDown(x, y);
        vskUiMouseMove(farX, farY);
        vskUiMouseUp(x, y);
      }
      int32_t r[4];
      EXPECT_EQ(vskUiGetRect(c, r, 0), VSK_TRUE);
      vskUiKeyDown(0x28);
      vskUiDisplay(target, kMax, kMin);
      vskUiDisplay(target, kMin, kMax);
      // Each control goes before the next is made, so that identifier 1 and the hit tests refer to
      // the current one.
      vskDeleteObject(c);
    }
  vskUiSetDialogRect(0, 0, 20, 20);
  // Extreme sizes replace extreme places. Creation must succeed even for kMax by kMax, and
  // negative sizes must work as empty ones; 2 by 2 leaves no room inside a border.
  const int32_t sizes[][2] = {{kMax, kMax}, {kMin, kMin}, {kMax, 1}, {1, kMax}, {2, 2}};
  for (int kind : kinds)
    for (auto [width, height] : sizes) {
      SCOPED_TRACE(testing::Message() << kind << " sized " << width << "x" << height);
      vskHandle c = vskCreateUiControl(kind, 1, "a\nb\nc", 0, 0, width, height, 1, 0);
      ASSERT_NE(c, 0u);
      // In a list this also scrolls the selection into view, with heights that may hold no full
      // row or an enormous number of them.
      vskUiSetValue(c, 2, 0);
      for (auto [x, y] : places) {
        vskUiMouseDown(1, 1);
        vskUiMouseMove(x, y);
        vskUiMouseUp(x, y);
      }
      vskUiKeyDown(0x26);
      vskUiChar('x');
      vskUiMouseScroll(kMax);
      vskUiDisplay(target, 0, 0);
      vskDeleteObject(c);
    }
  vskDeleteObject(target);
}

TEST_F(UiRouting, SetPositionKeepsWhatTheMaskSays) {
  vskHandle c = make(4, "", 1, 2, 30, 40);
  int32_t r[4];
  // Keeping the position ignores 5 and 6 and applies the size: 1 + 70 = 71 and 2 + 80 = 82.
  vskUiSetPosition(c, 5, 6, 70, 80, VSK_UI_KEEP_POSITION, 0);
  vskUiGetRect(c, r, 0);
  EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{1, 2, 71, 82}));
  // Keeping the size ignores 7 and 8, so the 70 by 80 of the step before moves to (5, 6) and ends
  // at 75 and 86.
  vskUiSetPosition(c, 5, 6, 7, 8, VSK_UI_KEEP_SIZE, 0);
  vskUiGetRect(c, r, 0);
  EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{5, 6, 75, 86}));
  int32_t size[2];
  // The buffer has to follow the first resize and survive the move.
  vskGetBufferSize(control(c)->Buffer(), size);
  EXPECT_EQ(size[0], 70);
  EXPECT_EQ(size[1], 80);
}

TEST_F(UiRouting, DeletingAControlFreesItsBufferAndDropsItsRecords) {
  vskHandle c = make(VSK_UI_EDIT, "", 0, 0, 50, 20);
  vskHandle buffer = control(c)->Buffer();
  EXPECT_EQ(vskDeleteObject(buffer), 0) << "the control's buffer is not the host's to delete";
  // The move and the press make the control hot, captured and focused at once, so the deletion has
  // three records to clear.
  vskUiMouseMove(5, 5);
  vskUiMouseDown(5, 5);
  ASSERT_EQ(routing().captured, control(c));
  EXPECT_EQ(vskDeleteObject(c), 1);
  EXPECT_FALSE(vskIsValidHandle(buffer));
  EXPECT_EQ(routing().hot, nullptr);
  EXPECT_EQ(routing().captured, nullptr);
  EXPECT_EQ(routing().focused, nullptr);
  EXPECT_TRUE(routing().controls.empty());
  // These events come after the deletion; a record left behind would send them to a freed control.
  EXPECT_EQ(vskUiMouseUp(5, 5), VSK_FALSE);
  vskUiChar('a');
  vskUiKeyDown(9);
}

TEST_F(UiRouting, DeletingAComboTakesItsPopUpAlong) {
  vskHandle combo = make(VSK_UI_COMBO, "a\nb", 0, 0, 100, 20);
  auto* popUp = control<vsk::TUiCombo>(combo)->FList;
  // The handle is copied first, because popUp no longer points to a live object once the combo box
  // is deleted.
  vskHandle popUpHandle = popUp->handle();
  EXPECT_EQ(routing().controls.size(), 2u);
  EXPECT_EQ(vskDeleteObject(popUpHandle), 0) << "the pop-up belongs to its combo box";
  EXPECT_EQ(vskDeleteObject(combo), 1);
  EXPECT_FALSE(vskIsValidHandle(popUpHandle));
  EXPECT_TRUE(routing().controls.empty());
}

TEST_F(UiRouting, SetFontAdoptsOnlyFonts) {
  vskHandle old = vsk::ui().font;
  vskHandle buffer = vskCreateSolidBuffer(2, 2);
  // The 1 asks for the old font to be deleted, but a refused handle must leave the old one both in
  // use and alive.
  EXPECT_EQ(vskUiSetFont(buffer, 1), VSK_FALSE);
  EXPECT_EQ(vsk::ui().font, old);
  vskHandle font = vskCreateFont(-12, 0, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 0, "sans");
  ASSERT_NE(font, 0u);
  // With 0 the replaced font stays alive, which lets the test put it back below.
  EXPECT_EQ(vskUiSetFont(font, 0), VSK_TRUE);
  EXPECT_EQ(vsk::ui().font, font);
  EXPECT_TRUE(vskIsValidHandle(old));
  EXPECT_EQ(vskUiSetFont(old, 1), VSK_TRUE); // back, deleting the bold one
  EXPECT_FALSE(vskIsValidHandle(font));
  vskDeleteObject(buffer);
}

TEST_F(UiRouting, AnAdoptedFontIsTheLibrarysUntilReplaced) {
  vskHandle old = vsk::ui().font;
  vskHandle font = vskCreateFont(-12, 0, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 0, "sans");
  ASSERT_EQ(vskUiSetFont(font, 0), VSK_TRUE);
  EXPECT_EQ(vskDeleteObject(font), 0) << "the controls draw with it";
  EXPECT_EQ(vskUiSetFont(old, 0), VSK_TRUE);
  // Ownership follows use: the font that was put back is now the one the host cannot delete, and
  // the other is free again.
  EXPECT_EQ(vskDeleteObject(old), 0);
  EXPECT_EQ(vskDeleteObject(font), 1) << "replaced without deleting: the host's again";
  EXPECT_EQ(vsk::ui().font, old);
}

TEST_F(UiRouting, WheelScrollsTheListUnderThePointer) {
  std::string items;
  for (int i = 0; i < 20; ++i)
    items += "item " + std::to_string(i) + "\n";
  vskHandle list = make(VSK_UI_LIST, items.c_str(), 0, 0, 100, 3 * lh());
  auto* l = control<vsk::TUiList>(list);
  // The wheel call has no coordinates, so this move decides which list it reaches. No press is
  // needed, and the focus plays no part.
  vskUiMouseMove(10, 10);
  vskUiMouseScroll(-2); // towards the user: down the list
  EXPECT_EQ(l->TopLine, 2);
  // One notch is one line with the sign reversed: -2 moves the top to 2 and +1 back to 1. The
  // results are held between 0 and 20 - 3 = 17, so +5 stops at 0 and -100 at 17.
  vskUiMouseScroll(1);
  EXPECT_EQ(l->TopLine, 1);
  vskUiMouseScroll(5);
  EXPECT_EQ(l->TopLine, 0);
  vskUiMouseScroll(-100);
  EXPECT_EQ(l->TopLine, 17);
  vskUiMouseMove(150, 150); // off the list: nothing scrolls
  vskUiMouseScroll(3);
  EXPECT_EQ(l->TopLine, 17);
  // Scrolling moves the view alone; the selection stays at item 0 though it is out of sight.
  EXPECT_EQ(l->Value(), 0);
}

} // namespace
