/*
 * Joins the rules of the ball game to a window, its pictures, particles, music and a timer. The
 * constructor sets up the window and its handlers, and FormCreate loads everything and sets
 * started_ last. From then on each timer tick moves the balls, draws the scene and counts itself,
 * while keys and clicks push the balls in the shared Game between ticks. Until started_ is set,
 * ticks and input do nothing.
 */
#include "Unit1.h"

#include <kit/random.h>
#include <kit/translation.h>

#include <string>

#include "title_music.h"

namespace balls {
namespace {

constexpr int kSurfaceWidth = 1024, kSurfaceHeight = 768;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// N_ only marks the texts for the catalog; DrawScene looks them up with _ as it draws, when a
// language can already be bound.
const char* const kIntroLines[] = {N_("Move as many balls as you can"), N_("to the arrows, down of the screen."),
                                   N_("Fireballs brings 4 points instead of 1."),
                                   N_("Use mouse button and arrow keys. Good luck!")};
// Matched to kIntroLines by index. The drawing loop runs over the texts, so a text added without a
// height here would read past the end.
const int kIntroLineY[] = {300, 332, 364, 392};

// The slope picture decoded into memory; a missing or unreadable one raises as a picture does.
TSlopeMap LoadSlopeMap(const std::filesystem::path& file) {
  vcl::TBitmap bitmap;
  bitmap.LoadFromFile(file);
  return {bitmap.Width(), bitmap.Height(), bitmap.Pixels()};
}

}  // namespace

TForm1::TForm1(bool seedFromClock, const std::filesystem::path& stateFile)
    : seedFromClock_(seedFromClock), state_(stateFile) {
  Caption = "Orvanel";
  // Ten pixels more than the drawing surface each way: 1034 x 778.
  ClientWidth = kSurfaceWidth + 10;
  ClientHeight = kSurfaceHeight + 10;
  BorderStyle = vcl::bsSingle;
  BorderIcons = vcl::biSystemMenu | vcl::biMinimize;
  Position = vcl::poScreenCenter;
  Color = vcl::clBlack;
  vcl::TForm::Font.Name = "Tahoma";  // the form's own; Font is the overlay's bitmap font
  DoubleBuffered = true;
  // The form owns Graph and Timer1, which is why they are made with plain new and have no delete
  // of their own.
  Graph = new pd3d::TPowerGraph(this);
  Timer1 = new vcl::TTimer(this);
  Timer1->Interval = kFrameMs;
  Timer1->OnTimer = [this](vcl::TObject* s) { Timer1Timer(s); };
  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnKeyDown = [this](vcl::TObject* s, uint16_t& key, vcl::TShiftState shift) { FormKeyDown(s, key, shift); };
  OnMouseDown = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState shift, int x, int y) {
    FormMouseDown(s, b, shift, x, y);
  };
}

// Members are destroyed only after this body, so Game and Particles, which the timer's handler
// uses, still exist while the components go.
TForm1::~TForm1() {
  StopTitleMusic();
  DestroyComponents();
}

// The order matters: Graph is initialized before pictures are made on it, and the particle engine
// and its effects exist before PlaceBalls uses them. If a load raises, started_ is not reached and
// the handlers stay idle.
void TForm1::FormCreate(vcl::TObject*) {
  Graph->Width = kSurfaceWidth;
  Graph->Height = kSurfaceHeight;
  Graph->Initialize();
  BackImage = std::make_unique<pd3d::TAGFImage>(Graph);
  BackImage->LoadFromFile("test.jpg", pd3d::pfX8R8G8B8);
  BallImage = std::make_unique<pd3d::TAGFImage>(Graph);
  BallImage->LoadFromFile("ball.tga", pd3d::pfA8R8G8B8);
  ParticleImage = std::make_unique<pd3d::TAGFImage>(Graph);
  ParticleImage->LoadFromFile("Particles.jpg", pd3d::pfR5G6B5, 32, 32, 128, 32);
  // The engine gets a bare pointer; the picture stays owned by the form.
  Particles = std::make_unique<TParticleEngine>(Graph, ParticleImage.get());
  Game.FireEffect = Particles->LoadEffect("eXpendable.pee");
  Game.HoleEffect = Particles->LoadEffect("Hole.pee");
  Game.SlopeMap = LoadSlopeMap("test_Normal.jpg");
  Font = std::make_unique<TDLFont>(Graph);
  Font->LoadMetrics(kit::localizedFile("font/font.rls"));
  Font->LoadGlyphs(kit::localizedFile("font/font.bmp"));
  // Ahead of PlaceBalls, so random numbers drawn while placing would already follow the clock.
  if (seedFromClock_) kit::random::seedFromClock();
  PlaceBalls(Game, *Particles);
  StartTitleMusic();
  started_ = true;
}

void TForm1::FormKeyDown(vcl::TObject*, uint16_t& Key, vcl::TShiftState) {
  if (started_) PushByKey(Game, Key);
}

void TForm1::FormMouseDown(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int X, int Y) {
  if (started_) PushFromPoint(Game, X, Y);
}

void TForm1::Timer1Timer(vcl::TObject*) {
  if (!started_) return;
  MoveBalls(Game, *Particles);
  DrawScene();
  ++ticks_;
  LogSecond();
}

// Drawing also advances the particles and the intro, so it must run once per tick; an extra call
// would speed both up.
void TForm1::DrawScene() {
  Graph->BeginScene();
  Graph->RenderEffect(*BackImage, 0, 0, 0, pd3d::fxNone);
  // A fixed step per tick, whatever time has really passed.
  Particles->Update(0.03);
  Particles->Render();
  for (const TBall& b : Game.Balls)
    if (!b.Gone) Graph->RotateEffect(*BallImage, b.X, b.Y, 64, b.Radius * 8, 0, pd3d::fxBlend);
  // Asked for after the balls are drawn, so that the box and its text cover them. It is called on
  // every tick, shown or not.
  const TOverlay overlay = AdvanceIntro(Game);
  if (overlay.Shown) {
    Graph->Rectangle(150, 280, 700, 170, overlay.BoxColour, overlay.BoxColour, pd3d::fxBlend);
    for (size_t i = 0; i < std::size(kIntroLines); ++i)
      Font->DrawCentred(_(kIntroLines[i]), 512, overlay.TextColour, kIntroLineY[i]);
  }
  Font->DrawLeft(_("Score: ") + std::to_string(Game.Score), 5, kOpaqueWhite, 5);
  Graph->EndScene();
  Graph->Present();
}

// Rounds down to whole seconds: with a period of 40 ms, 24 ticks are 960 ms and give 0, and 25
// ticks give 1.
long TForm1::GameSeconds(long ticks) const {
  return static_cast<long>(static_cast<double>(ticks) * Timer1->PeriodMs() / 1000.0);
}

// Needs ticks_ already raised for the current tick, as it compares that count with the one before.
// At 40 ms the first line comes on tick 25, where the seconds go from 0 to 1.
void TForm1::LogSecond() {
  // Game time is counted in ticks of the timer's period; a line at the end of every whole
  // second of it.
  if (GameSeconds(ticks_) == GameSeconds(ticks_ - 1)) return;
  state_.write(std::to_string(GameSeconds(ticks_)) + " score " + std::to_string(Game.Score) + " gone " +
               std::to_string(BallsGone(Game)));
}

}  // namespace balls
