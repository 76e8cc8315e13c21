// The widgets through a fake engine: what they draw, and what the mouse and the keyboard do to
// buttons, the edit box, its pop-up and the layout switch.
#include "omegaGUI.h"

#include <gtest/gtest.h>
#include <kit/clipboard.h>
#include <kit/codepage.h>

#include "fake_engine.h"

using namespace defense;
using defense::testing::FakeEngine;

namespace {

std::string cp(const char* utf8) { return kit::fromUtf8(utf8, kit::codepage::Cyrillic); }

class Widgets : public ::testing::Test {
 protected:
  FakeEngine engine;
  TMyEdit edit;
  int clicks = 0;  // the button's clicks seen

  void SetUp() override {
    defense::Widgets = TWidgets{};
    InitWidgets("Data/GUI");
    SetupEdit(edit, 100, 200, 70, "", "", 0);
  }

  // One frame of a screen holding the edit box and a button, then the 10 ms keyboard step.
  void frame() {
    WidgetsReadMouse();
    engine.clearFrame();
    WidgetsUpdate();
    EditBox(edit);
    if (Button("OK", true, 300, 300, 180) == btClicked) ++clicks;
    WidgetsOverlay();
    WidgetsKeyboard();
  }
  void moveTo(int x, int y) {
    engine.mouseX = x;
    engine.mouseY = y;
  }
  void click(int x, int y) {
    moveTo(x, y);
    engine.down[1] = true;
    frame();
    engine.down[1] = false;
    frame();
  }
  void focus() { click(edit.X + 3, edit.Y + 5); }
  void press(int vk) {
    engine.keysPressed.insert(vk);
    frame();
  }
  void ctrl(int vk) {
    engine.keysDown.insert(17);
    press(vk);
    engine.keysDown.erase(17);
  }
  int clickSounds() const { return engine.playCount("Data/GUI/buttonclick.wav"); }
};

}  // namespace

TEST_F(Widgets, LoadTheSkinFontAndClickAndStartInRussian) {
  EXPECT_NE(engine.texture("Data/GUI/Gui.tga"), 0);
  const int font = engine.texture("Data/GUI/Thefont.tga");
  ASSERT_NE(font, 0);
  EXPECT_EQ(engine.frameSizes[font], std::make_pair(7, 10));
  EXPECT_NE(engine.sound("Data/GUI/buttonclick.wav"), 0);
  ASSERT_EQ(engine.layouts.size(), 1u);
  EXPECT_EQ(engine.layouts[0], "00000419");
  ASSERT_EQ(defense::Widgets.Popup.Items.size(), 5u);
  EXPECT_EQ(defense::Widgets.Popup.Items[4].Caption, cp("Удалить все"));
  EXPECT_EQ(defense::Widgets.Popup.Width, 11);
}

TEST_F(Widgets, ButtonIsClickedByAPressAndReleaseOnItOnly) {
  click(350, 310);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clickSounds(), 1);
  // Pressed on it, released outside: no click.
  moveTo(350, 310);
  engine.down[1] = true;
  frame();
  moveTo(600, 600);
  engine.down[1] = false;
  frame();
  EXPECT_EQ(clicks, 1);
  // A release is reported once.
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ButtonLooksFollowTheMouse) {
  auto look = [&] {
    // The left cap's source row tells the look.
    for (const auto& d : engine.drawsOfKind("csprite"))
      if (d.x == 300 && d.y == 300) return static_cast<int>(d.source.y) / 24;
    return -1;
  };
  moveTo(10, 10);
  frame();
  EXPECT_EQ(look(), 0);
  moveTo(479, 324);  // the far corner is inside
  frame();
  EXPECT_EQ(look(), 1);
  engine.down[1] = true;
  frame();
  EXPECT_EQ(look(), 2);
}

TEST_F(Widgets, TextIsDrawnGlyphByGlyphAndCentredOnItsWholeLength) {
  engine.clearFrame();
  Text(std::string("ab") + '\r' + "cd", true, 100, 50);
  const auto glyphs = engine.drawsOf("Data/GUI/Thefont.tga");
  ASSERT_EQ(glyphs.size(), 4u);
  // Five characters with the break: the start is 100 - 35 / 2 - 1 = 82, drawn at + (2, 4).
  EXPECT_EQ(glyphs[0].x, 84);
  EXPECT_EQ(glyphs[0].y, 54);
  EXPECT_EQ(glyphs[0].frame, 'a' - 31);
  EXPECT_EQ(glyphs[1].x, 91);
  EXPECT_EQ(glyphs[2].x, 84);
  EXPECT_EQ(glyphs[2].y, 64);
  EXPECT_EQ(glyphs[3].frame, 'd' - 31);
}

TEST_F(Widgets, WindowAndFrameCoverTheirRectangle) {
  engine.clearFrame();
  Window("", 255, 10, 20, 200, 100);
  float right = 0, bottom = 0, area = 0;
  for (const auto& d : engine.drawsOfKind("csprite")) {
    right = std::max(right, d.x + d.w);
    bottom = std::max(bottom, d.y + d.h);
    area += d.w * d.h;
  }
  EXPECT_EQ(right, 210);
  EXPECT_EQ(bottom, 120);
  EXPECT_EQ(area, 200 * 100);
  engine.clearFrame();
  Frame(255, 0, 0, 50, 40);
  area = 0;
  for (const auto& d : engine.drawsOfKind("csprite")) area += d.w * d.h;
  EXPECT_EQ(area, 82 * 72);
}

TEST_F(Widgets, EditBoxTakesTheKeyboardOnAPressAndTypes) {
  focus();
  EXPECT_EQ(defense::Widgets.State, wsEditing);
  EXPECT_TRUE(engine.readingActive);
  engine.type("abc");
  frame();
  EXPECT_EQ(edit.Text, "abc");
  press(37);  // left
  EXPECT_EQ(edit.Before, "ab");
  EXPECT_EQ(edit.After, "c");
  EXPECT_EQ(engine.reading, "ab");
  engine.type("X");
  frame();
  EXPECT_EQ(edit.Text, "abXc");
  press(46);  // Delete takes the character after the caret
  EXPECT_EQ(edit.Text, "abX");
  press(46);  // nothing after the caret: nothing happens
  EXPECT_EQ(edit.Text, "abX");
  press(39);  // right at the end: nothing happens
  EXPECT_EQ(edit.Before, "abX");
  // A release anywhere else takes the keyboard away.
  click(700, 700);
  EXPECT_EQ(defense::Widgets.State, wsIdle);
}

TEST_F(Widgets, PressOnTheBoxPutsTheCaretAtTheMouseColumn) {
  edit.Text = "hello";
  click(edit.X + 7 * 2 + 3, edit.Y + 5);
  EXPECT_EQ(edit.Before, "he");
  EXPECT_EQ(edit.After, "llo");
  // Beyond the text the caret stays at its end.
  click(edit.X + 60, edit.Y + 5);
  EXPECT_EQ(edit.Before, "hello");
}

TEST_F(Widgets, DragSelectsAndTheClipboardCutsCopiesAndPastes) {
  edit.Text = "abcdef";
  moveTo(edit.X + 7 * 1 + 3, edit.Y + 5);
  engine.down[1] = true;
  frame();
  moveTo(edit.X + 7 * 4 + 3, edit.Y + 5);
  frame();
  engine.down[1] = false;
  frame();
  EXPECT_EQ(edit.SelStart, 1);
  EXPECT_EQ(edit.SelEnd, 4);
  ctrl(67);  // copy
  EXPECT_EQ(kit::clipboardBytes(), "bcd");
  ctrl(88);  // cut
  EXPECT_EQ(edit.Text, "aef");
  EXPECT_EQ(edit.SelStart, edit.SelEnd);
  ctrl(88);  // nothing selected: nothing cut
  EXPECT_EQ(edit.Text, "aef");
  ctrl(86);  // paste at the caret
  EXPECT_EQ(edit.Text, "abcdef");
  ctrl(65);  // select all, then Delete
  EXPECT_EQ(edit.SelStart, 6);
  EXPECT_EQ(edit.SelEnd, 0);
  press(46);
  EXPECT_EQ(edit.Text, "");
}

TEST_F(Widgets, SelectionNeverRunsPastTheTextAfterTyping) {
  focus();
  engine.type("abcdef");
  frame();
  ctrl(65);
  // Backspace in the engine's reading takes characters away while the selection stands.
  engine.reading = "ab";
  frame();
  EXPECT_EQ(edit.Text, "ab");
  EXPECT_LE(std::max(edit.SelStart, edit.SelEnd), 2);
  ctrl(67);
  EXPECT_EQ(kit::clipboardBytes(), "ab");
}

TEST_F(Widgets, DigitsOnlyBoxKeepsDigitsShowsZeroWhenEmptyAndStoresItsValue) {
  int32_t value = 7;
  SetupEdit(edit, 100, 200, 70, "", "", 1, &value);
  EXPECT_EQ(edit.Text, "7");
  click(edit.X + 60, edit.Y + 5);  // the caret after the "7"
  engine.reading = "7a12";
  frame();
  EXPECT_EQ(edit.Text, "712");
  EXPECT_EQ(value, 712);
  engine.reading = "";
  frame();
  EXPECT_EQ(edit.Text, "0");
  EXPECT_EQ(value, 0);
}

TEST_F(Widgets, AFilterRefusesCharactersAndTheLengthIsKept) {
  edit.Accepts = [](unsigned char c) { return c != '/'; };
  edit.MaxLength = 5;
  focus();
  engine.type("a/b");
  frame();
  EXPECT_EQ(edit.Text, "ab");
  EXPECT_EQ(engine.reading, "ab");
  engine.type("cdefg");
  frame();
  EXPECT_EQ(edit.Text, "abcde");
  kit::setClipboardBytes("x/y");
  ctrl(86);
  EXPECT_EQ(edit.Text, "abcde");
}

TEST_F(Widgets, PopUpOffersWhatCanBeDoneAndDeletesAll) {
  focus();
  engine.type("abc");
  frame();
  kit::setClipboardBytes("");
  // The actions button over the box's right end.
  const int ax = edit.X + edit.Width - 31, ay = edit.Y - 10;
  click(ax + 4, ay + 4);
  ASSERT_EQ(defense::Widgets.State, wsPopup);
  const auto& items = defense::Widgets.Popup.Items;
  EXPECT_FALSE(items[0].Enabled);  // cut: nothing selected
  EXPECT_FALSE(items[1].Enabled);
  EXPECT_FALSE(items[2].Enabled);  // paste: empty clipboard
  EXPECT_FALSE(items[3].Enabled);
  EXPECT_TRUE(items[4].Enabled);  // delete all
  // "Удалить все" empties the box, which keeps the keyboard.
  const TMyPopup& p = defense::Widgets.Popup;
  EXPECT_EQ(p.X, ax);
  click(p.X + 10, p.Y + 16 * 4 + 6);
  EXPECT_EQ(edit.Text, "");
  EXPECT_EQ(defense::Widgets.State, wsEditing);
  EXPECT_EQ(engine.reading, "");
}

TEST_F(Widgets, PopUpClosesOnAReleaseOffItsItems) {
  focus();
  click(edit.X + edit.Width - 31 + 4, edit.Y - 6);
  ASSERT_EQ(defense::Widgets.State, wsPopup);
  // The popup frame is drawn with its five rows.
  frame();
  EXPECT_FALSE(engine.drawsOfKind("csprite").empty());
  click(900, 100);
  EXPECT_EQ(defense::Widgets.State, wsIdle);
}

TEST_F(Widgets, LayoutSwitchAlternatesRussianAndEnglish) {
  focus();
  const int lx = edit.X + edit.Width - 13, ly = edit.Y - 10;
  click(lx + 4, ly + 4);
  click(lx + 4, ly + 4);
  ASSERT_EQ(engine.layouts.size(), 3u);
  EXPECT_EQ(engine.layouts[1], "00000409");
  EXPECT_EQ(engine.layouts[2], "00000419");
  EXPECT_EQ(defense::Widgets.State, wsEditing);
}

TEST_F(Widgets, TabWindowChoosesTheClickedTab) {
  int32_t chosen = 0;
  const std::string labels = "One|Two|";
  auto draw = [&] {
    WidgetsReadMouse();
    engine.clearFrame();
    TabWindow(100, 100, 300, 100, chosen, labels, "T");
    WidgetsOverlay();
  };
  // The second tab starts at 100 + 2 + 7 * 3 + 33 = 156, under the window's bottom edge.
  moveTo(170, 210);
  engine.down[1] = true;
  draw();
  engine.down[1] = false;
  draw();
  EXPECT_EQ(chosen, 1);
  EXPECT_NE(engine.textDrawn(defense::Widgets.FontTexture).find("T - Two"), std::string::npos);
}

TEST_F(Widgets, ProgressBarSplitsItsWidthAtTheFraction) {
  engine.clearFrame();
  ProgressBar(0.25f, 160, 654, 158);
  const auto parts = engine.drawsOfKind("csprite");
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[1].x, 161);
  EXPECT_EQ(parts[1].w, 40);
  EXPECT_EQ(parts[2].x, 201);
  EXPECT_EQ(parts[2].w, 120);
  EXPECT_EQ(parts[3].x, 321);
}
