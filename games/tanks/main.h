// The main form of Ironveld: the battlefield surface, the three screens with their panels,
// the timer tick, the order buttons, settings, sound and music.
#pragma once
#include <bass/bass.h>
#include <kit/state_log.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "dxpack/dxpack.h"
#include "u_var.h"
#include "vcl/vcl.h"

namespace tanks {

// The sprites that show the rule objects of the field.
class TBackground : public dx::TBackgroundSprite {
 public:
  TBackground(dx::TSprite* parent, dx::TPictureCollectionItem* image);
};

class TRobot : public dx::TImageSpriteEx {
 public:
  using dx::TImageSpriteEx::TImageSpriteEx;

 protected:
  void DoMove(int) override {}  // the rules move the tank
};

class TBullet : public dx::TImageSpriteEx {
 public:
  using dx::TImageSpriteEx::TImageSpriteEx;

 protected:
  void DoMove(int) override {}
};

class TExp : public dx::TImageSprite {
 public:
  using dx::TImageSprite::TImageSprite;

 protected:
  void DoMove(int) override {}
};


class TMainForm : public vcl::TForm, public Outside {
 public:
  // seedFromClock: start-up seeds the generator (not when the harness's --seed did);
  // stateFile: where to log screen changes and round results (none when empty).
  explicit TMainForm(bool seedFromClock = true, const std::filesystem::path& stateFile = {});
  ~TMainForm() override;

  dx::TDXDraw* Scr;
  dx::TDXSpriteEngine* DXSpriteEngine;
  dx::TDXTimer* DXTimer;
  dx::TDXImageList* DXImageList;
  dx::TDXImageList* DXBgList;
  vcl::TPanel* StartPanel;
  vcl::TBitBtn* BitBtnStart;
  vcl::TPanel* LevelPanel;
  vcl::TLabel* LabelLvl;
  vcl::TBitBtn* BitBtnLevelStart;
  vcl::TLabel* VolLabel;
  vcl::TTrackBar* VolTrackBar;
  vcl::TLabel* SpeesLabel;
  vcl::TTrackBar* SpeedTrackBar;
  vcl::TPanel* BattlePanel;
  vcl::TBitBtn *BitBtnUp, *BitBtnLeft, *BitBtnRight, *BitBtnDown;
  vcl::TBitBtn* BitBtnFire;
  vcl::TBitBtn *BitBtnCenter, *BitBtnSides;
  vcl::TBitBtn *BitBtnTurnL, *BitBtnTurnR;
  vcl::TCheckBox* GridCheckBox;

  vcl::TBitmap* FieldBitmap = nullptr;
  static constexpr int kEnginePhases = 8;
  HSAMPLE Samples[4] = {};     // 1..3
  HSAMPLE EngineSamples[kEnginePhases] = {};  // sample 1 turned to start 0/8, 1/8... of the way in
  HCHANNEL Channels[66] = {};  // 1..65
  HMUSIC MusicChannel = 0;

  bool SeedFromClock = true;
  kit::StateLog Log;  // one line per screen change and round result, for scripted runs

  void FormCreate(vcl::TObject* Sender);
  void FormDestroy(vcl::TObject* Sender);
  void DXTimerTimer(vcl::TObject* Sender, int LagCount);
  void EnableButtons(bool Value) override;
  void BitBtnStartClick(vcl::TObject* Sender);
  void BitBtnLevelStartClick(vcl::TObject* Sender);
  void BitBtnUpClick(vcl::TObject* Sender);
  void BitBtnDownClick(vcl::TObject* Sender);
  void BitBtnLeftClick(vcl::TObject* Sender);
  void BitBtnRightClick(vcl::TObject* Sender);
  void BitBtnCenterClick(vcl::TObject* Sender);
  void BitBtnSidesClick(vcl::TObject* Sender);
  void BitBtnTurnLClick(vcl::TObject* Sender);
  void BitBtnTurnRClick(vcl::TObject* Sender);
  void BitBtnFireClick(vcl::TObject* Sender);
  void SpeedTrackBarChange(vcl::TObject* Sender);
  void VolTrackBarChange(vcl::TObject* Sender);

  void LoadSounds();
  HSAMPLE SampleFor(int sample, int slot) const;
  void PlaySound(int sample, int slot, int volume) override;
  void StopSound(int slot) override;
  void PlayMusic(int number) override;
  void ShowLevelScreen() override;
  ImageInfo Image(const std::string& name) override;

  void BuildBackgrounds();
  void DrawIntro();
  void DrawBriefing();
  void DrawBattleOverlay();
  void DrawHealthBar(int i);

  // One line of state for the log: screen, level, round flags, tanks per side, tick.
  std::string StateLine() const;
  // False when start-up stopped at a file it could not read (the error box said which).
  bool Started() const { return started_; }

 private:
  void BuildControls();
  vcl::TBitBtn* OrderButton(int left, int top, int width, const char* picture, void (TMainForm::*handler)(vcl::TObject*));
  void LoadGlyph(vcl::TBitBtn* button, const char* picture);
  void Order(tanks::Order order);
  void SyncSprites();
  void SetupFont(vcl::TCanvas& canvas, int size, vcl::TColor color);

  void StopOnDamagedData(const std::string& message);

  std::map<uint64_t, dx::TSprite*> views_;  // rule object serial -> its sprite
  bool lastWon_ = false, lastLost_ = false;
  bool started_ = false;
};

}  // namespace tanks
