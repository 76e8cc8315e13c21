// The main form of Orvanel: start-up, the frame timer (physics, then the scene), the arrow
// keys and the mouse, the overlay, the score and the title music. The timer asks for 3 ms; the
// form timer fires on the system's tick, so the game runs at 64 frames a second.
#pragma once
#include <kit/state_log.h>

#include <filesystem>
#include <memory>

#include "ball_rules.h"
#include "e_ParticleEngine.h"
#include "powerd3d/powerd3d.h"
#include "vcl/vcl.h"
#include "vdl_text.h"

namespace balls {

inline constexpr int kFrameMs = 3;

class TForm1 : public vcl::TForm {
 public:
  // seedFromClock: start-up seeds the generator (not when the harness's --seed did);
  // stateFile: where to log the score and the balls gone once a second of game time.
  explicit TForm1(bool seedFromClock = true, const std::filesystem::path& stateFile = {});
  ~TForm1() override;

  pd3d::TPowerGraph* Graph;
  vcl::TTimer* Timer1;
  std::unique_ptr<TParticleEngine> Particles;
  std::unique_ptr<TDLFont> Font;
  std::unique_ptr<pd3d::TAGFImage> BackImage, BallImage, ParticleImage;
  TGameState Game;

  void FormCreate(vcl::TObject* Sender);
  void FormKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
  void FormMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
  void Timer1Timer(vcl::TObject* Sender);

  // True once start-up ran through; the frame and the input handlers wait for it.
  bool Started() const { return started_; }
  long Ticks() const { return ticks_; }

 private:
  void DrawScene();
  void LogSecond();
  // Whole seconds of game time after this many ticks.
  long GameSeconds(long ticks) const;

  bool seedFromClock_;
  bool started_ = false;
  long ticks_ = 0;
  kit::StateLog state_;
};

}  // namespace balls
