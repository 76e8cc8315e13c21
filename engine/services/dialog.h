// The start-up dialog "Start game!": the display resolutions, the size, screen and media
// options and the Start!/Exit buttons, drawn with the library's own controls on a control list
// of its own, so the host's controls stay as they were.
#pragma once
#include <SDL_events.h>

#include <cstdint>
#include <string>
#include <vector>

#include <vsk/vsk.h>

#include "ui/ui_state.h"

namespace vsk {

struct Resolution {
  int32_t width = 0, height = 0;
  bool operator==(const Resolution&) const = default;
};

// The display's modes, each width x height once, smallest first.
std::vector<Resolution> displayResolutions();

// Identifiers of the dialog's controls.
enum DialogControl {
  kDlgResolution = 1, kDlgDoubleSize = 2, kDlgFullScreen = 3, kDlgMusic = 4, kDlgSoundFx = 5,
  kDlgStart = 6, kDlgExit = 7,
};

class StartupDialog {
public:
  enum class Outcome { Open, Start, Exit };

  // settings: the host's record, of at least as many bytes as its size field says.
  StartupDialog(const void* settings, std::vector<Resolution> modes);
  ~StartupDialog();
  StartupDialog(const StartupDialog&) = delete;
  StartupDialog& operator=(const StartupDialog&) = delete;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  // Mouse positions in dialog pixels; keys, the wheel and the close request.
  void handle(const SDL_Event& event);
  void draw(vskHandle target);
  Outcome outcome() const { return outcome_; }

  // After Start!, with a record of 20 bytes or more: the resolution and ticks go back.
  void writeBack(void* settings) const;

  vskHandle control(int id) const;
  bool enabled(int id) const;
  SDL_Rect rect(int id) const; // in dialog pixels

private:
  struct Item {
    int id;
    vskHandle handle;
    bool enabled;
  };
  void build(std::vector<Resolution> modes);
  vskHandle add(int kind, int id, const char* text, int du[4], bool enabled);
  const Item* itemAt(int32_t x, int32_t y) const;
  const Item* item(int id) const;
  void click(int id);
  void keyDown(const SDL_KeyboardEvent& key);
  void tabToEnabled();
  void drawGroup(vskHandle target, const char* caption, int du[4]) const;

  UiRoutingScope scope_;
  vskHandle savedFont_ = 0, font_ = 0;
  uint8_t record_[20] = {};
  std::vector<Resolution> modes_;
  std::vector<Item> items_;
  int32_t width_ = 0, height_ = 0;
  int pressed_ = 0; // the control a left press went to, 0 for none or a disabled one
  bool pressedDisabled_ = false;
  Outcome outcome_ = Outcome::Open;
};

} // namespace vsk
