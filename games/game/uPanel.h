#pragma once
// The side panel: fifteen picture buttons for every command, their hint, the counters, the
// queue and status lines, and the labels at the two bases.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

enum ButtonIndex {
  kBtnBarracks = 0, kBtnBurrow = 1, kBtnTemple = 2, kBtnForge = 3,
  kBtnWorker = 4, kBtnRatioEqual = 5, kBtnMoreFood = 6, kBtnMoreWood = 7,
  kBtnSoldier = 8, kBtnSendWorkers = 9, kBtnSendSoldiers = 10, kBtnSendBase = 11,
  kBtnRecallWorkers = 12, kBtnRecallSoldiers = 13, kBtnRecallBase = 14,
  kButtonCount = 15,
};

struct THint {
  float HintX = 0, HintY = 0;
  uint16_t HintW = 0, HintH = 0;
  uint8_t LineCount = 0;
  std::vector<std::string> Lines; // up to 256
};

struct TButton {
  float BtnX = 0, BtnY = 0;
  uint16_t BtnW = 0, BtnH = 0;
  uint8_t Hover = 0, Pressed = 0;
  float Colour[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  std::string Caption;
  uint8_t Enabled = 1;
  std::function<void()> OnClick;
  bool Textured = false;
  unsigned BtnTexture = 0;
  float V0 = 0, V1 = 0.25f;
  bool HasHint = false;
  int Hint = 0;
  bool Began = false; // the press began over this button
};

extern TButton Buttons[20];
extern THint Hints[20];

// The fifteen buttons with their commands and pictures (loaded when loadPictures).
void InitButtons(bool loadPictures);
// One tick of one button with the pointer at (x, y) in window pixels and the left button
// held or not; wasDown is whether it was held on the previous tick.
void UpdateButton(TButton& b, int x, int y, bool down, bool wasDown);
// The fifteen buttons in order, from the engine's input.
void UpdateButtons();
void DrawButton(const TButton& b);
void DrawPanelText();
void DrawBaseLabels(int owner);

// The panel's lines for the player's side.
std::string QueueLine();
std::string StatusLine();
// Rounds n / d * 100 to the nearest integer, halves to even.
int Percent(int n, int d);

} // namespace game
