// The control kinds: label, push button, check box, edit field, list and drop-down list.
#pragma once
#include <string>
#include <vector>

#include "ui/custom_ui.h"

namespace vsk {

// Text centred vertically at the left; takes no focus of its own.
class TUiLabel : public TCustomUi {
public:
  void Draw(vskHandle buffer, int32_t cx, int32_t cy) override;
  void SetFocus(bool flag) override;
};

// Changes no value: hosts tell a click by the control under the released pointer.
class TUiButton : public TCustomUi {
public:
  void Draw(vskHandle buffer, int32_t cx, int32_t cy) override;
};

// A square box at the left, the caption to its right; value 0 clear, 1 ticked.
class TUiCheck : public TCustomUi {
public:
  void Draw(vskHandle buffer, int32_t cx, int32_t cy) override;
  void MouseUp(int32_t x, int32_t y) override;
};

// Typing appends at the end, backspace removes the last character; shows the end of the text.
class TUiEdit : public TCustomUi {
public:
  void Draw(vskHandle buffer, int32_t cx, int32_t cy) override;
  void KeyPress(uint16_t character) override;
};

// The lines of the text as items, a scroll strip at the right; value is the selected index.
class TUiList : public TCustomUi {
public:
  TUiList();
  void SetText(const std::string& text) override;
  void Draw(vskHandle buffer, int32_t cx, int32_t cy) override;
  void SetValue(int32_t value) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseDown(int32_t x, int32_t y) override;
  void MouseScroll(int32_t notches) override;
  void KeyDown(int32_t key) override;

  int32_t Count() const { return int32_t(FLines.size()); }
  const std::string& Item(int32_t i) const { return FLines[size_t(i)]; }

  std::vector<std::string> FLines;
  int32_t TopLine = 0;
};

// The pop-up of a drop-down list: a list that closes when it loses the focus or an item is
// released on.
class TComboList : public TUiList {
public:
  void SetFocus(bool flag) override;
  void MouseUp(int32_t x, int32_t y) override;
};

// Shows the pop-up list's selected item; a release on the arrow opens the pop-up.
class TUiCombo : public TCustomUi {
public:
  TUiCombo();
  ~TUiCombo() override;
  void SetText(const std::string& text) override;
  void Draw(vskHandle buffer, int32_t cx, int32_t cy) override;
  void MouseUp(int32_t x, int32_t y) override;
  void KeyDown(int32_t key) override; // the arrows move the choice while it is closed

  TComboList* FList = nullptr;
};

class TUiMultiLabel : public TCustomUi {};

// A new control of the kind, or nullptr for a kind that has none.
TCustomUi* createControl(int32_t kind);

} // namespace vsk
