/*
 * Drives a real form with its controls through synthetic mouse, key and paint calls, without a
 * window on screen. Input enters at the form's Dispatch functions in form coordinates, and the
 * form picks the control that gets it by position, focus or mouse capture. The results are read
 * back from counters that the event handlers raise, from the state of the controls, or from the
 * pixels of a painted bitmap. Each test gets a fresh form from the shared fixture, so the starting
 * position and the counts can be relied on.
 */
#include <gtest/gtest.h>

#include <kit/vkeys.h>

#include "vcl/bit_btn.h"
#include "vcl/check_box.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/track_bar.h"

using namespace vcl;

namespace {

// A form like the game's: a side panel holding the controls.
struct FormFixture : ::testing::Test {
  TForm form;
  TPanel* panel;
  TBitBtn* button;
  TTrackBar* bar;
  TCheckBox* check;
  int clicks = 0, changes = 0;

  // Builds the tree form, panel, controls. Bounds are relative to the parent, so the panel's 512
  // is added to every x of a control on it. The order of creation matters too: the Tab test
  // expects the focus to go button, bar, check box.
  FormFixture() {
    form.ClientWidth = 682;
    form.ClientHeight = 512;
    panel = new TPanel(&form);
    panel->SetBounds(512, 0, 170, 400);
    panel->BevelInner = bvLowered;
    panel->BevelOuter = bvLowered;
    button = new TBitBtn(panel);
    button->SetBounds(64, 16, 48, 48);
    // The handlers capture the fixture, and the sender check runs on every click in every test
    // that uses this button.
    button->OnClick = [this](TObject* sender) {
      EXPECT_EQ(sender, button);
      ++clicks;
    };
    bar = new TTrackBar(panel);
    bar->SetBounds(8, 299, 153, 33);
    bar->SetRange(0, 4);
    bar->SetPosition(2);
    bar->OnChange = [this](TObject*) { ++changes; };
    check = new TCheckBox(panel);
    check->SetBounds(8, 375, 145, 17);
  }

  // Form coordinates of a point of a control.
  void click(TControl* c, int x, int y) {
    // Press and release land on the same point, which makes a full click. Tests that need
    // something to happen in between dispatch the two halves themselves.
    const TPoint o = c->FormOrigin();
    form.DispatchMouseDown(mbLeft, 0, o.X + x, o.Y + y);
    form.DispatchMouseUp(mbLeft, 0, o.X + x, o.Y + y);
  }
  void key(uint16_t vk) { form.DispatchKeyDown(vk, 0); }
};

// The controls were given the panel, not the form, yet the form counts all four: the panel,
// button, bar and check box. The parent remains the panel, and the button's origin adds up to 512
// + 64 = 576 across and 0 + 16 = 16 down.
TEST_F(FormFixture, ControlsOnPanelsBelongToTheForm) {
  EXPECT_EQ(form.ComponentCount(), 4);
  int buttons = 0;
  for (int i = 0; i < form.ComponentCount(); ++i) buttons += dynamic_cast<TBitBtn*>(form.Components(i)) != nullptr;
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(button->Parent(), panel);
  EXPECT_EQ(button->FormOrigin(), Point(576, 16));
}

// One row for the click test. The rows are filled in by position, so the order of the five flags
// must match the values in the list below.
struct ClickCase {
  const char* what;
  bool enabled, panelEnabled, visible, panelVisible;
  bool releaseInside;
  int expected;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ButtonClicks : public FormFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, OnlyAnEnabledShowingButtonClicks) {
  const ClickCase c = GetParam();
  button->Enabled = c.enabled;
  panel->Enabled = c.panelEnabled;
  button->Visible = c.visible;
  panel->Visible = c.panelVisible;
  const TPoint o = button->FormOrigin();
  form.DispatchMouseDown(mbLeft, 0, o.X + 10, o.Y + 10);
  // The button is 48 wide, so 10 is inside it and 60 is past its right edge but still on the
  // panel.
  const int up = c.releaseInside ? 10 : 60;
  form.DispatchMouseMove(0, o.X + up, o.Y + 10);
  form.DispatchMouseUp(mbLeft, 0, o.X + up, o.Y + 10);
  EXPECT_EQ(clicks, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClicks,
                         ::testing::Values(ClickCase{"plain click", true, true, true, true, true, 1},
                                           ClickCase{"released outside", true, true, true, true, false, 0},
                                           ClickCase{"disabled button", false, true, true, true, true, 0},
                                           ClickCase{"disabled panel", true, false, true, true, true, 0},
                                           ClickCase{"hidden button", true, true, false, true, true, 0},
                                           ClickCase{"hidden panel", true, true, true, false, true, 0}));

// Being enabled at the press is not enough, the release checks again. The click afterwards shows
// that the broken-off press leaves nothing behind that blocks the next one.
TEST_F(FormFixture, ButtonDisabledWhilePressedDoesNotClick) {
  const TPoint o = button->FormOrigin();
  form.DispatchMouseDown(mbLeft, 0, o.X + 5, o.Y + 5);
  button->Enabled = false;  // the turn started between press and release
  form.DispatchMouseUp(mbLeft, 0, o.X + 5, o.Y + 5);
  EXPECT_EQ(clicks, 0);
  button->Enabled = true;
  click(button, 5, 5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormFixture, ClickCallsOnClickOnlyWhenEnabled) {
  button->Click();
  button->Enabled = false;
  button->Click();
  EXPECT_EQ(clicks, 1);
}

// The mouse click gives the button the focus that the keys depend on, and counts as the first of
// the three clicks.
TEST_F(FormFixture, FocusedButtonClicksWithSpaceAndReturn) {
  click(button, 5, 5);
  EXPECT_TRUE(button->Focused());
  key(kit::vk::Space);
  key(kit::vk::Return);
  EXPECT_EQ(clicks, 3);
  button->Enabled = false;
  key(kit::vk::Space);
  EXPECT_EQ(clicks, 3);
}

TEST_F(FormFixture, DisabledButtonShowsAGreyedPicture) {
  button->Glyph->SetSize(16, 16);
  button->Glyph->Canvas->Brush.Color = clRed;
  button->Glyph->Canvas->FillRect(Rect(0, 0, 16, 16));
  TBitmap shown;
  form.PaintTo(shown);
  // Offset 24 is the middle of the 48 by 48 button, where the 16 by 16 glyph is expected to show.
  const TPoint o = button->FormOrigin();
  EXPECT_EQ(FromPixel(shown.PixelAt(o.X + 24, o.Y + 24)), clRed);
  button->Enabled = false;
  form.PaintTo(shown);
  const uint32_t p = shown.PixelAt(o.X + 24, o.Y + 24);
  EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);  // grey: no colour left
  EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
}

// Setting 2 again is silent, 9 is cut to 4 and -3 to 0, which makes two changes. Narrowing the
// range to 1..3 then pushes the 0 up to 1, and that counts as the third.
TEST_F(FormFixture, TrackBarClampsAndReportsOnlyRealChanges) {
  EXPECT_EQ(changes, 0);  // set up before the handler was attached
  bar->SetPosition(2);
  EXPECT_EQ(changes, 0);
  bar->SetPosition(9);
  EXPECT_EQ(bar->Position(), 4);
  bar->SetPosition(-3);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(changes, 2);
  bar->SetRange(1, 3);
  EXPECT_EQ(bar->Position(), 1);
  EXPECT_EQ(changes, 3);
}

struct KeyCase {
  int vk;
  int from, expected;
};

class TrackBarKeys : public FormFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TrackBarKeys, MoveTheFocusedBar) {
  bar->SetPosition(GetParam().from);
  bar->SetFocus();
  ASSERT_TRUE(bar->Focused());
  key(static_cast<uint16_t>(GetParam().vk));
  EXPECT_EQ(bar->Position(), GetParam().expected);
}

// Arrows move by one and stop at the ends of 0..4. Next from 1 reaches 3, a page of two; Prior
// from 1 would reach -1 and stops at 0. A letter key leaves the bar alone.
INSTANTIATE_TEST_SUITE_P(Keys, TrackBarKeys,
                         ::testing::Values(KeyCase{kit::vk::Right, 2, 3}, KeyCase{kit::vk::Down, 2, 3},
                                           KeyCase{kit::vk::Left, 2, 1}, KeyCase{kit::vk::Up, 2, 1},
                                           KeyCase{kit::vk::Right, 4, 4}, KeyCase{kit::vk::Left, 0, 0},
                                           KeyCase{kit::vk::Home, 3, 0}, KeyCase{kit::vk::End, 1, 4},
                                           KeyCase{kit::vk::Next, 1, 3}, KeyCase{kit::vk::Prior, 1, 0},
                                           KeyCase{kit::vk::letter('A'), 2, 2}));

TEST_F(FormFixture, ArrowKeysDoNothingWithoutFocus) {
  key(kit::vk::Right);
  EXPECT_EQ(bar->Position(), 2);
}

TEST_F(FormFixture, KeyPreviewShowsTheFormTheKeyFirstAndMaySwallowIt) {
  bar->SetFocus();
  std::vector<int> seen;
  form.KeyPreview = true;
  // The key comes by reference, and setting it to 0 keeps it from the bar. Only Right gets
  // through, so the bar goes from 2 to 3; with Left as well it would be back at 2.
  form.OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) {
    seen.push_back(k);
    if (k == kit::vk::Left) k = 0;
  };
  key(kit::vk::Left);
  key(kit::vk::Right);
  EXPECT_EQ(seen, (std::vector<int>{kit::vk::Left, kit::vk::Right}));
  EXPECT_EQ(bar->Position(), 3);
}

TEST_F(FormFixture, DraggingTheThumbFollowsTheMouse) {
  const TPoint o = bar->FormOrigin();
  const int y = bar->ThumbRect().Top + 5;
  form.DispatchMouseDown(mbLeft, 0, o.X + bar->ThumbCentre(2), o.Y + y);
  EXPECT_TRUE(bar->Focused());
  // Two pixels off the centre of 3 still gives 3, as the thumb snaps to the nearest position.
  form.DispatchMouseMove(0, o.X + bar->ThumbCentre(3) + 2, o.Y + y);
  EXPECT_EQ(bar->Position(), 3);
  form.DispatchMouseMove(0, o.X + 1000, o.Y + 200);  // far outside: the end, the bar keeps the mouse
  EXPECT_EQ(bar->Position(), 4);
  form.DispatchMouseMove(0, o.X + bar->ThumbCentre(0), o.Y + y);
  form.DispatchMouseUp(mbLeft, 0, o.X + bar->ThumbCentre(0), o.Y + y);
  EXPECT_EQ(bar->Position(), 0);
  form.DispatchMouseMove(0, o.X + bar->ThumbCentre(4), o.Y + y);  // released: no more dragging
  EXPECT_EQ(bar->Position(), 0);
  // One change for each new position: 2 to 3, 3 to 4 and 4 to 0. The press on the thumb itself
  // adds none.
  EXPECT_EQ(changes, 3);
}

// A click moves by one page and does not jump to the mouse: from 2, a click at the place of 4
// gives 3, and one at the place of 0 gives 2.
TEST_F(FormFixture, ClickingBesideTheThumbPagesTowardTheClick) {
  bar->PageSize = 1;
  click(bar, bar->ThumbCentre(4), 10);
  EXPECT_EQ(bar->Position(), 3);
  click(bar, bar->ThumbCentre(0), 10);
  EXPECT_EQ(bar->Position(), 2);
}

TEST_F(FormFixture, ThumbPositionsSpanTheBarInOrder) {
  for (int p = 0; p < 4; ++p) EXPECT_LT(bar->ThumbCentre(p), bar->ThumbCentre(p + 1));
  EXPECT_GT(bar->ThumbCentre(0), 0);
  EXPECT_LT(bar->ThumbCentre(4), bar->Width);
  // PositionAt must undo ThumbCentre for each position, otherwise pressing the thumb and dragging
  // would disagree.
  for (int p = 0; p <= 4; ++p) EXPECT_EQ(bar->PositionAt(bar->ThumbCentre(p)), p);
}

// Space works because the click before it gave the box the focus. Both ways of toggling call
// OnClick, hence two calls, and the disabled click adds none.
TEST_F(FormFixture, CheckBoxTogglesOnClickAndSpace) {
  int seen = 0;
  check->OnClick = [&](TObject*) { ++seen; };
  click(check, 5, 8);
  EXPECT_TRUE(check->Checked);
  key(kit::vk::Space);
  EXPECT_FALSE(check->Checked);
  check->Enabled = false;
  click(check, 5, 8);
  EXPECT_FALSE(check->Checked);
  EXPECT_EQ(seen, 2);
}

TEST_F(FormFixture, TabMovesTheFocusAmongShowingControls) {
  key(kit::vk::Tab);
  EXPECT_TRUE(button->Focused());
  key(kit::vk::Tab);
  EXPECT_TRUE(bar->Focused());
  // The bar has the focus when it is hidden, and Tab must still find its way on to the check box.
  bar->Visible = false;
  key(kit::vk::Tab);
  EXPECT_TRUE(check->Focused());
}

// The button is deleted while it holds both the focus and the mouse. The form must forget it in
// both places and in its component list, or the release that follows would go to freed memory.
TEST_F(FormFixture, DeletedControlLeavesNoDanglingFocusOrCapture) {
  button->SetFocus();
  const TPoint o = button->FormOrigin();
  form.DispatchMouseDown(mbLeft, 0, o.X + 5, o.Y + 5);
  delete button;
  button = nullptr;
  EXPECT_EQ(form.ActiveControl(), nullptr);
  EXPECT_EQ(form.MouseCapture(), nullptr);
  form.DispatchMouseUp(mbLeft, 0, o.X + 5, o.Y + 5);
  EXPECT_EQ(form.ComponentCount(), 3);
}

TEST_F(FormFixture, PanelsPaintLoweredBevelsAndHiddenOnesNothing) {
  form.Color = clBlack;
  TBitmap shown;
  form.PaintTo(shown);
  EXPECT_EQ(FromPixel(shown.PixelAt(512, 0)), clBtnShadow);    // lowered: dark on the top-left
  // The panel covers x 512 to 681 and y 0 to 399, so this is its last pixel at the bottom right.
  EXPECT_EQ(FromPixel(shown.PixelAt(681, 399)), clBtnHighlight);
  EXPECT_EQ(FromPixel(shown.PixelAt(600, 450)), clBlack);      // below the panel
  panel->Hide();
  form.PaintTo(shown);
  EXPECT_EQ(FromPixel(shown.PixelAt(600, 200)), clBlack);
}

TEST_F(FormFixture, CentredLabelPutsItsTextInTheMiddle) {
  auto* label = new TLabel(panel);
  label->SetBounds(2, 50, 167, 30);
  label->AutoSize = false;
  label->Alignment = taCenter;
  label->Caption = "LEVEL 1";
  label->Font.Name = "Comic Sans MS";
  label->Font.Height = -21;
  label->Font.Style = fsBold;
  label->Font.Color = clLime;
  TBitmap shown;
  form.PaintTo(shown);
  // Starting values that no pixel can give: if no lime is found, right stays below left and the
  // assertion stops the test before a middle is worked out.
  int left = 10000, right = -1;
  for (int y = 50; y < 80; ++y)
    for (int x = 514; x < 681; ++x)
      if (FromPixel(shown.PixelAt(x, y)) == clLime) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, left);
  const int middle = (left + right) / 2;
  // The label starts at 512 + 2 = 514 and half its width is 83, so the text should centre on 597,
  // give or take 3 pixels.
  EXPECT_NEAR(middle, 512 + 2 + 167 / 2, 3);
}

}  // namespace
