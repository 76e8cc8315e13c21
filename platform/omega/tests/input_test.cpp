#include "engine_run.h"
#include "input_state.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class EngineInput : public EngineRun {};

std::vector<std::string> gSeen;

TEST_F(EngineInput, AClickBetweenTwoSlowTimerStepsIsReportedOnceToTheNextStep) {
  gSeen.clear();
  // 10 ms frames, a 33 ms step: the click (released at frame 5, 50 ms) comes between the
  // steps at 33 and 66 and is read by the second; a second call in the step sees nothing.
  Timer_Create([] {
    const int first = Mouse_Press(1);
    const int second = Mouse_Press(1);
    gSeen.push_back(std::to_string(first) + std::to_string(second) + std::to_string(Mouse_Click(1)));
  }, 33, 100);
  run(12, "4 click left 20 10\n");
  EXPECT_EQ(gSeen, (std::vector<std::string>{"000", "101", "000"}));
  EXPECT_EQ(Mouse_X(), 20);
  EXPECT_EQ(Mouse_Y(), 10);
}

TEST_F(EngineInput, AClickNobodyReadsIsGoneAfterTheNextStepAndFrame) {
  gSeen.clear();
  static int step = 0;
  step = 0;
  // The step reads the right button only from its third call on.
  Timer_Create([] {
    if (++step >= 3) gSeen.push_back(std::to_string(Mouse_Press(0)));
  }, 20, 1);
  run(10, "1 click right 5 5\n");
  EXPECT_EQ(gSeen, (std::vector<std::string>{"0", "0"})); // the steps at 60 and 80 ms
}

// At 60 frames a second a 33 ms step runs in every other frame. A tap, pressed and let go in
// one frame or held for one frame, is seen as held by exactly one step whichever frame it
// falls on, and its release is reported once.
TEST_F(EngineInput, ATapAtTheDefaultFrameStepIsSeenHeldByOneStep) {
  static int held, released;
  for (const char* tap : {"%d mousedown left 8 8\n%d mouseup left 8 8\n", "%d click left 8 8\n"})
    for (int frame = 10; frame < 16; ++frame) {
      omega_engine::state() = omega_engine::State{};
      held = released = 0;
      Timer_Create([] {
        held += Mouse_Down(1);
        released += Mouse_Press(1);
      }, 33, 100);
      char script[128];
      std::snprintf(script, sizeof script, tap, frame, frame);
      run(30, script, kDefaultStep);
      EXPECT_EQ(held, 1) << script;
      EXPECT_EQ(released, 1) << script;
    }
}

TEST_F(EngineInput, AButtonHeldIsDownForEveryStep) {
  static std::string steps;
  steps.clear();
  Timer_Create([] { steps += std::to_string(Mouse_Down(1)); }, 10, 1);
  run(6, "1 mousedown left 1 1\n4 mouseup left 1 1\n");
  EXPECT_EQ(steps, "11100"); // the steps of frames 1 to 5
}

// The frame sees a tap pressed and let go before it as held once, with timer steps running
// before it in the same frame or without any.
TEST_F(EngineInput, AFrameSeesATapAsHeldOnceWithOrWithoutTimers) {
  static std::string frames;
  for (const bool timer : {false, true}) {
    omega_engine::state() = omega_engine::State{};
    frames.clear();
    if (timer) Timer_Create([] { Mouse_Down(1); }, 5, 1);
    OE_RegProcedure(OE_PROC_DRAW, [] { frames += std::to_string(Mouse_Down(1)); });
    run(4, "1 mousedown left 1 1\n1 mouseup left 1 1\n");
    EXPECT_EQ(frames, "0100") << (timer ? "with a timer" : "without timers");
  }
}

TEST_F(EngineInput, KeysAreHeldAndPressedOnce) {
  gSeen.clear();
  Timer_Create([] { gSeen.push_back(std::to_string(Key_Down(32)) + std::to_string(Key_Press(32))); }, 10, 1);
  run(5, "1 keydown SPACE\n3 keyup SPACE\n");
  // The step of frame 1 sees the press; frames 2 held; 3 released.
  ASSERT_GE(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[0], "11");
  EXPECT_EQ(gSeen[1], "10");
  EXPECT_EQ(gSeen[2], "00");
}

TEST_F(EngineInput, TypedTextContinuesTheGivenTextInTheChosenLayout) {
  static std::string text;
  OE_RegProcedure(OE_PROC_LOAD, [] {
    Key_BeginReadText("ab");
  });
  Timer_Create([] {
    static int n = 0;
    if (++n == 3) Key_LoadLayout("00000419");
    text = Key_EndReadText();
  }, 10, 1);
  // "cd" in English; after the switch the keys of "f,;" give the Russian "абж".
  run(6, "1 text cd\n2 key BACK\n4 text f,;\n");
  EXPECT_EQ(text, "abc\xE0\xE1\xE6");
}

TEST(Layouts, AKeyGivesTheLetterOfTheChosenLayout) {
  using omega_engine::Layout;
  using omega_engine::translateToLayout;
  const struct {
    int typed;
    Layout layout;
    int expected;
  } cases[] = {
      {'q', Layout::Russian, 0xE9},    // й
      {'Q', Layout::Russian, 0xC9},    // Й
      {'/', Layout::Russian, '.'},
      {'1', Layout::Russian, '1'},     // same on both
      {0xE9, Layout::Russian, 0xE9},   // already Russian
      {0xE9, Layout::English, 'q'},
      {0xFE, Layout::English, '.'},    // ю is on the . key
      {'.', Layout::English, '.'},
      {'q', Layout::System, 'q'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(translateToLayout(c.typed, c.layout), c.expected) << c.typed;
}

} // namespace
