// Helpers for the control tests: a fixture that leaves an empty control list behind, a probe
// control that records what the routing sends it, and pixel reads.
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include <vsk/vsk.h>

#include "ui/custom_ui.h"
#include "ui/ui_controls.h"
#include "ui/ui_state.h"

namespace uitest {

struct Event {
  std::string what;
  int32_t a = 0, b = 0;
  bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.what << "(" << e.a << ", " << e.b << ")";
}

// A focusable control that draws nothing and logs its mouse and key events.
class Probe : public vsk::TCustomUi {
public:
  void MouseMove(int32_t x, int32_t y) override { log.push_back({"move", x, y}); }
  void MouseDown(int32_t x, int32_t y) override { log.push_back({"down", x, y}); }
  void MouseUp(int32_t x, int32_t y) override { log.push_back({"up", x, y}); }
  void KeyDown(int32_t key) override { log.push_back({"key", key, 0}); }
  void KeyPress(uint16_t c) override { log.push_back({"char", c, 0}); }
  std::vector<Event> log;
};

class UiTest : public ::testing::Test {
protected:
  void SetUp() override {
    clearControls();
    vskUiSetDialogRect(0, 0, 200, 200);
    SDL_SetModState(KMOD_NONE);
  }
  void TearDown() override {
    clearControls();
    SDL_SetModState(KMOD_NONE);
  }

  static void clearControls() {
    auto& list = vsk::ui().routing.controls;
    while (!list.empty()) {
      vsk::TCustomUi* c = list.back();
      while (c->fOwner)
        c = static_cast<vsk::TCustomUi*>(c->fOwner);
      delete c;
    }
  }

  // A visible control of kind at (left, top, width, height).
  static vskHandle make(int32_t kind, const char* text, int32_t left, int32_t top, int32_t width,
                        int32_t height, int32_t id = 0) {
    return vskCreateUiControl(kind, id, text, left, top, width, height, 1, 0);
  }

  // A visible probe at the rectangle.
  static Probe* probe(int32_t left, int32_t top, int32_t width, int32_t height) {
    auto* p = new Probe;
    p->SetLeft(left);
    p->SetTop(top);
    p->SetWidth(width);
    p->SetHeight(height);
    p->SetVisible(true);
    return p;
  }

  template <class T = vsk::TCustomUi>
  static T* control(vskHandle h) {
    return vsk::lookUpAs<T>(h);
  }

  static vsk::UiRouting& routing() { return vsk::ui().routing; }
  static int32_t lh() { return vsk::lineHeight(); }
};

inline uint32_t pixel(vskHandle b, int x, int y) { return vskGetPixelColorA(b, x, y).rgba; }

inline tRGBA argb(uint32_t v) {
  tRGBA c;
  c.rgba = v;
  return c;
}

// Pointer press and release at window coordinates.
inline void click(int32_t x, int32_t y) {
  vskUiMouseMove(x, y);
  vskUiMouseDown(x, y);
  vskUiMouseUp(x, y);
}

} // namespace uitest
