#pragma once
// Keyboard and mouse as the game reads them once a tick.

namespace exgine {

class Engine;

// Down's codes for the mouse buttons; other codes are Windows virtual keys.
enum MouseCode { M_BTN_L = 257, M_BTN_R = 258, M_BTN_M = 259 };

class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}
  // True while the key or mouse button is held.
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
  void keyPressed(int vk) { lastKey_ = vk; }
  void updateDone() { lastKey_ = 0; }

 private:
  Engine& engine_;
  int lastKey_ = 0;
};

} // namespace exgine
