#pragma once
// What the game reads of the mouse and keyboard. Clicks and key presses are latched: each is
// reported to the first call that asks and kept until then, but only until a timer step and
// a frame have both run after it, so a click between two slow timer steps is not lost and a
// click nobody asked for does not come back later.
// A button pressed is seen as held by the next timer step and by the next frame, however soon
// it is let go: a step or a frame that samples the button finds a tap shorter than its
// interval too, and sees it once.

#include <kit/input.h>

#include <array>
#include <string>

namespace omega_engine {

enum class Layout { System, English, Russian };

class InputState {
 public:
  void handle(const kit::InputEvent& event, bool keyboardForGame);
  void releaseKeys(); // the console took the keyboard: nothing stays held for the game

  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }
  bool mouseDown(int button) const;
  bool takeClick(int button);
  bool takePress(int button);
  bool keyDown(int vk) const;
  bool takeKeyPress(int vk);

  void beginReadText(std::string text) { text_ = std::move(text); }
  const std::string& text() const { return text_; }
  void setLayout(Layout layout) { layout_ = layout; }
  Layout layout() const { return layout_; }

  // The loop tells when a timer step begins and when it and a frame have run, to age the
  // latches, and whether timer steps run at all.
  void timerStepsExpected() { timerSteps_ = true; }
  void timerStepBegins() { inTimerStep_ = true; }
  void timerStepRan();
  void frameDrawn();

 private:
  struct Latch {
    bool set = false;
    bool stepped = false; // a timer step ran since it was set
  };
  static bool take(Latch& latch);
  static int buttonIndex(int button); // 1 left, 0 right, 2 middle; -1 otherwise
  template <size_t N> static void age(std::array<Latch, N>& latches, bool drop);

  static constexpr size_t kMaxText = 4096;

  int mouseX_ = 0, mouseY_ = 0;
  std::array<bool, 3> buttons_{};
  struct UnseenPress {
    bool byStep = false, byFrame = false; // pressed since the last step or frame ran
  };
  std::array<UnseenPress, 3> unseenPresses_{};
  bool timerSteps_ = false;
  bool inTimerStep_ = false;
  std::array<Latch, 3> clicks_{}, presses_{};
  std::array<bool, 256> keys_{};
  std::array<Latch, 256> keyPresses_{};
  std::string text_;
  Layout layout_ = Layout::System;
};

// The character the key that types ch on one layout types on the other (ASCII letters and
// the punctuation of the Russian keys); ch itself when it is on no key that differs.
// Bytes are Windows-1251.
int translateToLayout(int byte, Layout layout);

} // namespace omega_engine
