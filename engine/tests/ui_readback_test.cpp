// Reading back what the player did: a control's text and which control has the keyboard,
// and the last error every control export sets for a control that does not exist.
#include "ui_test_support.h"

#include <functional>

namespace {

using namespace uitest;

class UiReadback : public UiTest {};

TEST_F(UiReadback, TypedTextIsReadBackByHandleOrIdWithinTheBuffer) {
  vskHandle edit = make(VSK_UI_EDIT, "", 0, 0, 100, 20, 7);
  click(5, 5);
  for (char c : std::string("Pilot\xC0"))
    vskUiChar(uint8_t(c));
  char text[16] = {};
  EXPECT_EQ(vskUiGetText(edit, text, sizeof text, 0), 6);
  EXPECT_STREQ(text, "Pilot\xC0");
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(vskUiGetText(7, small, sizeof small, 1), 6) << "the whole length, though cut";
  EXPECT_STREQ(small, "Pil");
  EXPECT_EQ(vskUiGetText(7, nullptr, 0, 1), 6) << "asking for the length only";
  small[0] = 'x';
  EXPECT_EQ(vskUiGetText(7, small, 0, 1), 6);
  EXPECT_EQ(small[0], 'x') << "size 0 writes nothing";
}

TEST_F(UiReadback, FocusIsReportedByIdOrHandleAndZeroWhenNone) {
  make(VSK_UI_LABEL, "name", 0, 0, 100, 20, 1);
  vskHandle edit = make(VSK_UI_EDIT, "", 0, 30, 100, 20, 2);
  make(VSK_UI_LIST, "a\nb", 0, 60, 100, 40, 3);
  EXPECT_EQ(vskUiGetFocus(1), 0);
  click(5, 35);
  EXPECT_EQ(vskUiGetFocus(1), 2);
  EXPECT_EQ(vskUiGetFocus(0), int32_t(edit));
  vskUiKeyDown(9);
  EXPECT_EQ(vskUiGetFocus(1), 3);
  click(5, 5); // a label takes no focus
  EXPECT_EQ(vskUiGetFocus(1), 0);
  click(150, 150); // nor does the empty dialog
  EXPECT_EQ(vskUiGetFocus(0), 0);
}

// A closed pop-up list is invisible: Tab passes over it, and closing it by choosing an item
// hands the focus back to its drop-down list.
TEST_F(UiReadback, TabPassesOverAClosedPopUpAndAChoiceFocusesTheDropDown) {
  vskHandle combo = make(VSK_UI_COMBO, "one\ntwo\nthree", 0, 0, 100, 20, 1);
  make(VSK_UI_EDIT, "", 0, 100, 100, 20, 2);
  auto* popUp = control<vsk::TUiCombo>(combo)->FList;
  click(5, 105);
  for (int i = 0; i < 4; ++i) {
    vskUiKeyDown(9);
    EXPECT_NE(routing().focused, popUp) << "tab " << i;
    EXPECT_NE(vskUiGetFocus(1), 0) << "tab " << i;
  }
  click(95, 5); // the arrow opens the pop-up
  ASSERT_TRUE(popUp->Visible());
  EXPECT_EQ(vskUiGetFocus(0), int32_t(popUp->handle()));
  click(5, 20 + lh() + 2); // the second item
  EXPECT_FALSE(popUp->Visible());
  EXPECT_EQ(popUp->Value(), 1);
  EXPECT_EQ(vskUiGetFocus(0), int32_t(combo));
  vskUiKeyDown(0x28); // the arrows still move the choice, now where it shows
  EXPECT_EQ(popUp->Value(), 2);
}

TEST_F(UiReadback, EveryControlExportSetsErrorTwoForAMissingControl) {
  int32_t rect[4];
  char text[4];
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"GetValue by handle", [] { EXPECT_EQ(vskUiGetValue(1234, 0), -1); }},
      {"GetValue by id", [] { EXPECT_EQ(vskUiGetValue(1234, 1), -1); }},
      {"SetValue", [] { EXPECT_EQ(vskUiSetValue(1234, 1, 1), VSK_FALSE); }},
      {"GetRect", [&] { EXPECT_EQ(vskUiGetRect(1234, rect, 0), VSK_FALSE); }},
      {"SetPosition", [] { EXPECT_EQ(vskUiSetPosition(1234, 0, 0, 1, 1, 0, 1), VSK_FALSE); }},
      {"SandToBack", [] { EXPECT_EQ(vskUiSandToBack(1234, 0), VSK_FALSE); }},
      {"BringToFront", [] { EXPECT_EQ(vskUiBringToFront(1234, 1), VSK_FALSE); }},
      {"GetText", [&] { EXPECT_EQ(vskUiGetText(1234, text, sizeof text, 1), -1); }},
      {"SetFont", [] { EXPECT_EQ(vskUiSetFont(1234, 0), VSK_FALSE); }},
      {"Display", [] { vskUiDisplay(1234, 0, 0); }},
  };
  make(VSK_UI_BUTTON, "there is one", 0, 0, 100, 20, 5);
  for (const auto& [name, call] : calls) {
    vskSetLastError(0);
    call();
    EXPECT_EQ(vskGetLastError(), 2u) << name;
  }
  vskSetLastError(0);
  EXPECT_EQ(vskUiGetValue(5, 1), 0);
  EXPECT_EQ(vskGetLastError(), 0u) << "success leaves the code alone";
}

} // namespace
