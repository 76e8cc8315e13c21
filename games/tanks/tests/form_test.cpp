// The main form without a window: start-up from the generated data, the screens, the turn
// clock on the buttons, settings and the drawing of health bars.
#include <gtest/gtest.h>

#include <kit/random.h>

#include "main.h"
#include "u_ai.h"

namespace tanks {
namespace {

class TankForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    form = new TMainForm(false);
    kit::random::seed(4);
    form->FormCreate(form);
    form->Scr->Initialize();
  }
  void TearDown() override {
    form->Free();
    ResetGame();
  }
  std::vector<vcl::TBitBtn*> Buttons() const {
    std::vector<vcl::TBitBtn*> out;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* b = dynamic_cast<vcl::TBitBtn*>(form->Components(i))) out.push_back(b);
    return out;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) form->DXTimerTimer(form, 1);
  }
  TMainForm* form = nullptr;
};

TEST_F(TankForm, StartsUpFromItsDataAndGoesThroughTheScreens) {
  EXPECT_EQ(form->DXImageList->Items.Count() >= 7, true);
  EXPECT_EQ(form->DXBgList->Items.Count(), 16);
  EXPECT_EQ(form->DXBgList->Items[0]->Picture->Width(), 512);
  EXPECT_EQ(form->DXTimer->Interval, 20);
  EXPECT_EQ(TankTypes[10].hp, 100);
  EXPECT_TRUE(form->StartPanel->Visible);
  EXPECT_FALSE(form->LevelPanel->Visible);

  form->BitBtnStart->Click();
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(form->LabelLvl->Caption, "LEVEL 1");
  EXPECT_FALSE(form->StartPanel->Visible);
  EXPECT_TRUE(form->LevelPanel->Visible);

  form->BitBtnLevelStart->Click();
  EXPECT_EQ(GameState, 2);
  EXPECT_TRUE(form->BattlePanel->Visible);
  EXPECT_EQ(LiveCount, 10);
  Ticks(1);
  EXPECT_EQ(form->DXSpriteEngine->Engine->AllCount(), 11);  // the background and ten tanks

  // Win in mid-turn: the level screen comes at the end of the turn, one level on.
  form->BitBtnTurnL->Click();
  for (int i = 1; i <= LiveCount; ++i)
    if (LiveTank(i)->Kind > 7) LiveTank(i)->HP = 0;
  Ticks(32);  // the order came at tick 1: the turn ends at tick 34
  EXPECT_TRUE(RoundWon);
  EXPECT_TRUE(form->BattlePanel->Visible);
  Ticks(1);
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(LevelNo, 2);
  EXPECT_EQ(form->LabelLvl->Caption, "LEVEL 2");
  EXPECT_TRUE(form->LevelPanel->Visible);
  EXPECT_FALSE(form->BattlePanel->Visible);
  Ticks(1);
  EXPECT_EQ(form->DXSpriteEngine->Engine->AllCount(), 0);
}

TEST_F(TankForm, OrderButtonsAreOffForOneTurnOnlyOnTheBattleScreen) {
  form->EnableButtons(false);  // battle panel hidden: nothing changes
  for (auto* b : Buttons()) EXPECT_TRUE(b->Enabled);

  form->BitBtnStart->Click();
  form->BitBtnLevelStart->Click();
  Ticks(3);
  form->BitBtnFire->Click();
  EXPECT_EQ(LastOrderTick, 3);
  for (auto* b : Buttons()) EXPECT_FALSE(b->Enabled) << b->Name;  // the hidden panels' too
  const int before = LastOrderTick;
  form->BitBtnUp->Click();  // a disabled button does not click
  EXPECT_EQ(LastOrderTick, before);
  Ticks(32);
  EXPECT_FALSE(form->BitBtnUp->Enabled);
  Ticks(1);
  for (auto* b : Buttons()) EXPECT_TRUE(b->Enabled) << b->Name;
}

TEST_F(TankForm, NoTickBeforeTheSurfaceCanDraw) {
  TMainForm* fresh = new TMainForm(false);
  const int ticks = TickCount;
  fresh->DXTimerTimer(fresh, 1);
  EXPECT_EQ(TickCount, ticks);
  fresh->Scr->Initialize();
  fresh->DXTimerTimer(fresh, 1);
  EXPECT_EQ(TickCount, ticks + 1);
  fresh->Free();
  SetOutside(form);
}

TEST_F(TankForm, SpeedAndVolumeFollowTheirTrackBars) {
  const int intervals[] = {80, 40, 20, 10, 5};
  for (int pos = 0; pos <= 4; ++pos) {
    form->SpeedTrackBar->SetPosition(pos);
    EXPECT_EQ(form->DXTimer->Interval, intervals[pos]);
    form->VolTrackBar->SetPosition(pos);
    EXPECT_EQ(MusicVolume, pos * 25);
  }
}

TEST_F(TankForm, HealthBarsShowWhatIsLeftAndStayOnTheField) {
  form->BitBtnStart->Click();
  form->BitBtnLevelStart->Click();
  Ticks(1);
  Robot* t = LiveTank(1);  // player tank at (6,15)
  t->HP = 50;
  Robot* doomed = LiveTank(2);
  doomed->HP = -40;  // drawn before its own next step removes it
  Robot* corner = Sprites().Add<Robot>(9, 128, 1, 16);
  corner->HP = 100;
  form->Scr->Surface->Fill(0);
  form->DrawBattleOverlay();
  const auto& bmp = form->Scr->Surface->Bitmap();
  auto colour = [&](double x, double y) {
    return vcl::FromPixel(bmp.PixelAt(static_cast<int>(x), static_cast<int>(y)));
  };
  struct Probe {
    const Robot* tank;
    int dx, dy;
    vcl::TColor expected;
  };
  for (Probe p : {Probe{t, 20, 2, vcl::clLime}, Probe{t, 34, 2, vcl::clLime}, Probe{t, 36, 2, vcl::clRed},
                  Probe{t, 49, 2, vcl::clRed}, Probe{t, 50, 2, vcl::clBlack}, Probe{doomed, 20, 2, vcl::clRed},
                  // Column 16 draws 20 pixels further left, row 1 ten lower.
                  Probe{corner, 0, 12, vcl::clLime}, Probe{corner, 29, 12, vcl::clLime},
                  Probe{corner, 0, 2, vcl::clBlack}})
    EXPECT_EQ(colour(p.tank->X + p.dx, p.tank->Y + p.dy), p.expected) << "tank " << p.tank->Id << " +" << p.dx << "," << p.dy;
}

}  // namespace
}  // namespace tanks
