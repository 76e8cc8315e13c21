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
  console.handle(key(kit::vk::Next));
  console.handle(key(kit::vk::Next));
  EXPECT_EQ(console.scroll(), 0);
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
