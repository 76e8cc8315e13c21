// The panel's buttons: hover, press and click, and the queue and status lines.
#include "rules_fixture.h"
#include "uEconomy.h"
#include "uPanel.h"

using namespace game;

namespace {

// One tick of scripted mouse input: where the pointer is and whether the button is held.
struct Step {
  int x, y;
  bool down;
};

// Runs the steps on a button at (100, 100) of 50 x 50 and counts its clicks.
int clicks(const std::vector<Step>& steps, TButton* out = nullptr, std::vector<int> disabledAt = {}) {
  TButton b;
  // The position is the button's centre: with a width of 50 it spans x 75 to 125, so a step at x
  // 125 lies exactly on the border.
  b.BtnX = 100;
  b.BtnY = 100;
  b.BtnW = 50;
  b.BtnH = 50;
  int count = 0;
  b.OnClick = [&count] { ++count; };
  // Starts as not held, so a first step with the button down counts as a fresh press.
  bool wasDown = false;
  for (size_t i = 0; i < steps.size(); ++i) {
    // disabledAt holds step indexes: {1} disables the button for the second step alone.
    b.Enabled = std::find(disabledAt.begin(), disabledAt.end(), int(i)) == disabledAt.end();
    UpdateButton(b, steps[i].x, steps[i].y, steps[i].down, wasDown);
    wasDown = steps[i].down;
  }
  if (out) *out = b;
  return count;
}

// A click needs the press to start inside and the pointer to stay inside an enabled button until
// the release. Leaving once, or one disabled tick, loses the press for good: coming back while
// still held gives 0 clicks.
TEST_F(GameRules, AButtonFiresForAPressAndReleaseOverIt) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> disabledAt;
    int clicks;
  };
  const Step over{100, 100, false}, overDown{100, 100, true}, off{10, 10, false}, offDown{10, 10, true};
  const Step edge{125, 100, true}; // on the border: not inside
  const Case cases[] = {
      {"click", {over, overDown, over}, {}, 1},
      {"held, then released", {overDown, overDown, overDown, over}, {}, 1},
      {"moved off before release", {overDown, offDown, off}, {}, 0},
      {"moved off and released in the same tick", {overDown, off}, {}, 0},
      {"held, then moved off and released in one tick", {over, overDown, overDown, off}, {}, 0},
      {"moved off and back while held", {overDown, offDown, overDown, over}, {}, 0},
      {"pressed outside, released over it", {offDown, overDown, over}, {}, 0},
      {"pressed on the border", {edge, over}, {}, 0},
      {"disabled while held, enabled again", {overDown, overDown, overDown, over}, {1}, 0},
      {"two clicks", {overDown, over, overDown, over}, {}, 2},
      {"hover only", {over, over}, {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(clicks(c.steps, nullptr, c.disabledAt), c.clicks) << c.what;
}

// V0 moves by quarters: 0 away, 0.25 under the pointer, 0.5 when pressed. A press begun outside
// and dragged in gets only the hover look, in line with its not being able to click. Quarters are
// exact in binary, so EXPECT_EQ is enough.
TEST_F(GameRules, AButtonsLookFollowsHoverAndPress) {
  struct Case {
    std::vector<Step> steps;
    float v0;
    bool hover;
  };
  const Case cases[] = {
      {{{10, 10, false}}, 0.0f, false},
      {{{100, 100, false}}, 0.25f, true},
      {{{100, 100, true}}, 0.5f, true},
      {{{10, 10, true}, {100, 100, true}}, 0.25f, true},
  };
  for (const Case& c : cases) {
    TButton b;
    clicks(c.steps, &b);
    EXPECT_EQ(b.V0, c.v0);
    EXPECT_EQ(b.V1, c.v0 + 0.25f);
    EXPECT_EQ(bool(b.Hover), c.hover);
    EXPECT_EQ(b.Colour[0], c.hover ? 1.0f : 0.8f);
  }
}

TEST_F(GameRules, TheWorkerButtonQueuesAWorker) {
  TButton& b = Buttons[kBtnWorker];
  // A click takes two calls, press then release: the last two arguments are the mouse button's
  // state now and on the tick before.
  UpdateButton(b, 800, 400, true, false);
  UpdateButton(b, 800, 400, false, true);
  EXPECT_EQ(Player().Queue[1], kWorkerItem);
  EXPECT_EQ(Player().Wood, 27);
  // Temple and forge do nothing.
  UpdateButton(Buttons[kBtnTemple], 896, 170, true, false);
  UpdateButton(Buttons[kBtnTemple], 896, 170, false, true);
  EXPECT_EQ(Player().Wood, 27);
  EXPECT_TRUE(Buttons[kBtnWorker].HasHint);
  // The whole hint shows, its last line the cost.
  const THint& hint = Hints[Buttons[kBtnWorker].Hint];
  EXPECT_EQ(hint.LineCount, hint.Lines.size());
  EXPECT_EQ(hint.Lines.back(), "Стоимость: 3 единицы леса.");
}

TEST_F(GameRules, QueueAndStatusLines) {
  TSide& p = Player();
  EXPECT_EQ(QueueLine(), "------------------------");
  EXPECT_EQ(StatusLine(), "Ничего не производится 0");
  p.Queue[1] = kSoldierItem;
  p.Queue[2] = kWorkerItem;
  p.Queue[3] = kBurrowItem;
  p.Queue[4] = kBarracksItem;
  // Eight cells of three characters: four items fill 12, the four empty slots give 12 dashes.
  EXPECT_EQ(QueueLine(), "<S><W><H><K>------------");
  struct Case {
    uint8_t item;
    uint16_t progress;
    const char* line;
  };
  // The percentage is rounded to a whole number, and progress per percent depends on the item: 1
  // for a worker, 2 for a soldier, 10 for a burrow. So 100 is 50% for a soldier, and a barracks at
  // 1999 already rounds up to 100%.
  const Case cases[] = {
      {kSoldierItem, 100, "Обучается Солдат (Готовность 50%"},
      {kSoldierItem, 1, "Обучается Солдат (Готовность 0%"},   // 0.5 to even
      {kSoldierItem, 3, "Обучается Солдат (Готовность 2%"},   // 1.5 to even
      {kWorkerItem, 99, "Обучается Рабочий (Готовность 99%"},
      {kBurrowItem, 5, "Строится Нора (Готовность 0%"},       // 0.5
      {kBurrowItem, 15, "Строится Нора (Готовность 2%"},      // 1.5
      {kBarracksItem, 1999, "Строится Казарма (Готовность 100%"},
  };
  for (const Case& c : cases) {
    p.Queue[1] = c.item;
    p.Progress = c.progress;
    EXPECT_EQ(StatusLine(), c.line);
  }
}

} // namespace
