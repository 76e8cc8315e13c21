#pragma once
// Keyboard and mouse as the game reads them once a tick.

#include <array>

namespace exgine {

class Engine;

// Down's codes for the mouse buttons; other codes are Windows virtual keys.
enum MouseCode { M_BTN_L = 257, M_BTN_R = 258, M_BTN_M = 259 };

class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}
  // True while the key or mouse button is held, and also when it was pressed since the
  // previous update ended: a click shorter than a tick (down and up between two updates)
  // is still seen down by one update.
  bool Down(int code) const;
  // The virtual key pressed last since the previous update began, 0 for none; reading does
  // not consume it, it is cleared when the update ends.
  int LastKey() const { return lastKey_; }
  // With true the pointer is hidden and held in the window; with false the system cursor
  // shows and moves freely.
  void MCapture(bool capture);
  // The pointer in window pixels.
  int MouseX() const;
  int MouseY() const;

  // For the loop.
  void keyPressed(int vk) {
    lastKey_ = vk;
    latch(vk);
  }
  void mousePressed(int code) { latch(code); }
  void updateDone();

 private:
  static constexpr int kCodes = M_BTN_M + 1;
  void latch(int code) {
    if (code > 0 && code < kCodes) pressedSinceUpdate_[code] = true;
  }

  Engine& engine_;
  int lastKey_ = 0;
  std::array<bool, kCodes> pressedSinceUpdate_{};
};

} // namespace exgine
