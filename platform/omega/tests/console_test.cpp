#include "console.h"
#include "engine_run.h"

#include <kit/codepage.h>
#include <kit/vkeys.h>

#include <gtest/gtest.h>

namespace {

using omega_engine::Console;

kit::InputEvent key(int vk) {
  kit::InputEvent e{kit::InputEvent::Type::KeyDown};
  e.vk = vk;
  return e;
}

void type(Console& console, const std::string& text) {
  for (char c : text) {
    kit::InputEvent e{kit::InputEvent::Type::Char};
    e.byte = static_cast<unsigned char>(c);
    console.handle(e);
  }
}

std::vector<std::string> gCalls;

TEST(ConsoleCommands, ACommandRunsItsProcedureAProcedureGetsTheRestOfTheLine) {
  gCalls.clear();
  Console console;
  console.registerCommand("/help", [] { gCalls.push_back("help"); });
  console.registerProcedure("/setlvl", [](const char* a) { gCalls.push_back(std::string("setlvl[") + a + "]"); });
  type(console, "/help");
  console.handle(key(kit::vk::Return));
  type(console, "/SetLvl 2 3");
  console.handle(key(kit::vk::Return));
  type(console, "/setlvl");
  console.handle(key(kit::vk::Return));
  type(console, "/nothing here");
  console.handle(key(kit::vk::Return));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"help", "setlvl[2 3]", "setlvl[]"}));
  ASSERT_FALSE(console.lines().empty());
  EXPECT_EQ(kit::toUtf8(console.lines().back(), kit::codepage::Cyrillic), "Неизвестная команда: /nothing");
  EXPECT_EQ(console.inputLine(), "");
}

TEST(ConsoleEditing, TheCaretMovesAndTheHistoryIsRecalled) {
  Console console;
  type(console, "abd");
  console.handle(key(kit::vk::Left));
  type(console, "c");
  EXPECT_EQ(console.inputLine(), "abcd");
  // From "abcd", Delete at the start leaves "bcd" and Back at the end leaves "bc".
  console.handle(key(kit::vk::Home));
  console.handle(key(kit::vk::Delete));
  console.handle(key(kit::vk::End));
  console.handle(key(kit::vk::Back));
  EXPECT_EQ(console.inputLine(), "bc");
  console.handle(key(kit::vk::Return));
  type(console, "second");
  console.handle(key(kit::vk::Return));
  type(console, "draft");
  console.handle(key(kit::vk::Up));
  EXPECT_EQ(console.inputLine(), "second");
  console.handle(key(kit::vk::Up));
  EXPECT_EQ(console.inputLine(), "bc");
  // Already at the oldest entry, so Up stays there. The two Downs then pass "second" and return to
  // the unsent draft.
  console.handle(key(kit::vk::Up));
  EXPECT_EQ(console.inputLine(), "bc");
  console.handle(key(kit::vk::Down));
  console.handle(key(kit::vk::Down));
  EXPECT_EQ(console.inputLine(), "draft");
}

TEST(ConsoleLines, OnlyTheLastLinesAreKeptAndScrollingBackStopsAtTheNewest) {
  Console console;
  console.setOptions(0, 0, 0, 3, 0xFFFFFF, 200);
  for (int i = 1; i <= 5; ++i) console.addString("line " + std::to_string(i));
  ASSERT_EQ(console.lines().size(), 3u);
  EXPECT_EQ(console.lines().front(), "line 3");
  console.handle(key(kit::vk::Prior));
  EXPECT_EQ(console.scroll(), 5);
  // Two steps forward after one back: the position has to stop at 0, not turn negative.
  console.handle(key(kit::vk::Next));
  console.handle(key(kit::vk::Next));
  EXPECT_EQ(console.scroll(), 0);
}

// A font of 8-pixel characters, without a picture (nothing is drawn without a window).
int fixedWidthFont() {
  omega_engine::Font font;
  font.lineHeight = 10;
  for (int c = 32; c < 256; ++c) font.glyphs[c] = {0, 0, 0, 0, 0, 8, true};
  const int handle = omega_engine::state().nextFont++;
  omega_engine::state().fonts[handle] = font;
  return handle;
}

// 5,000 typed characters and Return froze the game: every frame measured the wrapped rows a
// character at a time. The input line is bounded, and each line is broken into rows once.
TEST(ConsoleLines, ALongLineIsBoundedAndEachLineIsMeasuredOnce) {
  Console console;
  console.setOptions(fixedWidthFont(), 0, 0, 100, 0xFFFFFF, 200);
  console.setActive(true);
  type(console, std::string(5000, 'x'));
  EXPECT_EQ(console.inputLine().size(), Console::kMaxInputLine);
  console.handle(key(kit::vk::Return));
  ASSERT_EQ(console.lines().size(), 2u); // the line and "Unknown command"
  for (int frame = 0; frame < 10; ++frame) console.draw(1024, 768);
  EXPECT_EQ(console.linesMeasured(), 2u);
  console.addString(std::string(100000, 'y'));
  EXPECT_EQ(console.lines().back().size(), Console::kMaxAddedLine);
  for (int frame = 0; frame < 10; ++frame) console.draw(1024, 768);
  EXPECT_EQ(console.linesMeasured(), 3u);
  console.draw(800, 600); // a narrower panel breaks every line again, once
  console.draw(800, 600);
  EXPECT_EQ(console.linesMeasured(), 6u);
}

// Rows break at the last space that fits, or inside a word longer than a row.
TEST(ConsoleLines, RowsBreakAtSpacesOrInsideAWordTooLong) {
  Console console;
  console.setOptions(fixedWidthFont(), 0, 0, 100, 0xFFFFFF, 200);
  console.setActive(true);
  console.addString("short");
  console.addString("one two three four");
  console.addString("abcdefghijklmnopqrstuvwxyz");
  console.draw(10 * 8 + 8, 600); // rows of 10 characters inside the margins
  using Rows = std::vector<std::string>;
  EXPECT_EQ(console.rowsOf(0), Rows{"short"});
  EXPECT_EQ(console.rowsOf(1), (Rows{"one two", "three four"}));
  EXPECT_EQ(console.rowsOf(2), (Rows{"abcdefghij", "klmnopqrst", "uvwxyz"}));
}

class ConsoleInLoop : public EngineRun {};

TEST_F(ConsoleInLoop, TheToggleKeyOpensItAndItOwnsTheKeyboardWhileOpen) {
  static std::vector<int> gameKeys;
  gameKeys.clear();
  gCalls.clear();
  OE_RegProcedure(OE_PROC_LOAD, [] {
    Console_RegCommand("/quit", OE_Quit);
    Console_RegProcedure("/say", [](const char* a) { gCalls.push_back(a); });
  });
  OE_RegProcedure(OE_PROC_DRAW, [] { Console_Draw(); });
  // Steps once per 10 ms frame, so entry i of gameKeys is what the game saw in frame i + 1.
  Timer_Create([] { gameKeys.push_back(Key_Press('A')); }, 10, 1);
  // Frame 1: A reaches the game. 2: the console opens (its ` is not typed). 3..5: the game
  // sees no A while a command is typed; 6: closed, A reaches the game again; 8 opened, /quit.
  run(40, "1 key A\n2 key OEM_3\n2 text `\n3 key A\n4 text /say hi\n5 key RETURN\n"
          "6 key OEM_3\n7 key A\n8 key OEM_3\n8 text `\n9 text /quit\n10 key RETURN\n");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"hi"}));
  // One step a frame from frame 1; /quit ended the loop at frame 10.
  EXPECT_EQ(gameKeys, (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

} // namespace
