/*
 * Builds and runs the game window: the controls, the pictures and sounds, and a timer that
 * advances the rules and then draws the outcome. FormCreate loads everything in a set order, after
 * which DXTimerTimer drives each frame through TickRules, SyncSprites and the overlay for the
 * current screen. GameState selects that screen: 0 is the intro, 1 the level briefing and 2 the
 * battle. The rules keep their own actors, and the sprites here are views of them, matched by
 * serial number in views_. Button clicks switch panels or pass orders to the rules.
 */
#include "main.h"

#include <kit/file_read.h>
#include <kit/paths.h>
#include <kit/random.h>
#include <kit/translation.h>

#include <algorithm>
#include <stdexcept>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "u_ai.h"
#include "u_str.h"
#include "u_wave.h"

namespace tanks {

namespace {

constexpr const char* kFontFace = "Comic Sans MS";
const vcl::TColor kGrass = vcl::RGB(96, 184, 32);

std::string GroundPicture(int n) { return "images/bgt" + std::to_string(n) + ".bmp"; }

}  // namespace

// ---- Sprites ----

TBackground::TBackground(dx::TSprite* parent, dx::TPictureCollectionItem* image) : dx::TBackgroundSprite(parent) {
  // The picture may be null, in which case the sprite keeps its default size. Transparency is
  // turned off because BuildControls makes black transparent in the background list, and black
  // pixels of the field would otherwise show as holes.
  Image = image;
  if (Image) Image->Transparent = false;
  // Holds only until SyncSprites copies the actor's Z over it, which happens in the same pass that
  // creates the sprite.
  Z = -1;
  SetMapSize(1, 1);
  Tile = false;
  if (Image) {
    Width = Image->Width();
    Height = Image->Height();
  }
}

// ---- The form ----

TMainForm::TMainForm(bool seedFromClock, const std::filesystem::path& stateFile) : SeedFromClock(seedFromClock) {
  if (!stateFile.empty()) Log = kit::StateLog(stateFile);
  Caption = "Ironveld";
  ClientWidth = 682;
  ClientHeight = 512;
  Left = 252;
  Top = 172;
  BorderStyle = vcl::bsSingle;
  BorderIcons = vcl::biSystemMenu | vcl::biMinimize;
  KeyPreview = true;
  Font.Name = "MS Sans Serif";
  Color = vcl::clBtnFace;
  BuildControls();
  // Both handlers are attached after BuildControls, since FormCreate uses the buttons, lists and
  // timer made there.
  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnDestroy = [this](vcl::TObject* s) { FormDestroy(s); };
}

// Takes back the pointer that FormCreate handed out, so that nothing calls into a destroyed form.
TMainForm::~TMainForm() { SetOutside(nullptr); }

void TMainForm::BuildControls() {
  Scr = new dx::TDXDraw(this);
  Scr->Name = "Scr";
  Scr->SetBounds(0, 0, 512, 512);
  Scr->SurfaceWidth = 512;
  Scr->SurfaceHeight = 512;
  Scr->AutoInitialize = true;
  Scr->AutoSize = true;
  Scr->Display.FixedBitCount = true;
  Scr->Display.FixedRatio = true;
  Scr->Display.FixedSize = false;
  Scr->Options = dx::doAllowReboot | dx::doWaitVBlank | dx::doCenter | dx::doDirectX7Mode | dx::doHardware |
                 dx::doSelectDriver;

  DXSpriteEngine = new dx::TDXSpriteEngine(this);
  DXSpriteEngine->DXDraw = Scr;

  DXTimer = new dx::TDXTimer(this);
  DXTimer->ActiveOnly = true;
  DXTimer->Enabled = true;
  DXTimer->Interval = 20;
  DXTimer->OnTimer = [this](vcl::TObject* s, int lag) { DXTimerTimer(s, lag); };

  DXImageList = new dx::TDXImageList(this);
  DXImageList->DXDraw = Scr;
  DXBgList = new dx::TDXImageList(this);
  DXBgList->DXDraw = Scr;
  // One item for each level's field picture. The items stay empty here; BuildBackgrounds fills
  // item k - 1 with the field of level k.
  for (int k = 1; k <= kCells; ++k) {
    dx::TPictureCollectionItem* item = DXBgList->Items.Add(std::to_string(k));
    item->PatternWidth = item->PatternHeight = 0;
    item->SystemMemory = false;
    item->Transparent = true;
    item->TransparentColor = vcl::clBlack;
  }

  // The three panels share one place to the right of the 512-pixel field, so only one may be
  // visible at a time. The click handlers and ShowLevelScreen hide one whenever they show another.
  auto panel = [this](const char* name, bool visible) {
    auto* p = new vcl::TPanel(this);
    p->Name = name;
    p->SetBounds(512, 0, 170, 400);
    p->BevelInner = vcl::bvLowered;
    p->BevelOuter = vcl::bvLowered;
    p->Anchors = vcl::akLeft | vcl::akTop | vcl::akRight | vcl::akBottom;
    p->Visible = visible;
    return p;
  };
  auto label = [](vcl::TWinControl* parent, int left, int top, int width, int height, const char* text, int px) {
    auto* l = new vcl::TLabel(parent);
    l->SetBounds(left, top, width, height);
    l->AutoSize = false;
    l->Alignment = vcl::taCenter;
    l->Caption = text;
    l->Font.Name = kFontFace;
    l->Font.Style = vcl::fsBold;
    l->Font.Height = px;
    return l;
  };

  StartPanel = panel("StartPanel", true);
  BitBtnStart = new vcl::TBitBtn(StartPanel);
  BitBtnStart->SetBounds(32, 32, 112, 48);
  BitBtnStart->OnClick = [this](vcl::TObject* s) { BitBtnStartClick(s); };

  LevelPanel = panel("LevelPanel", false);
  LabelLvl = label(LevelPanel, 2, 50, 167, 30, _("LEVEL"), 21);
  LabelLvl->Font.Color = vcl::clLime;
  BitBtnLevelStart = new vcl::TBitBtn(LevelPanel);
  BitBtnLevelStart->SetBounds(32, 104, 112, 48);
  BitBtnLevelStart->OnClick = [this](vcl::TObject* s) { BitBtnLevelStartClick(s); };
  VolLabel = label(LevelPanel, 4, 275, 161, 22, _("Music Volume"), 15);
  VolTrackBar = new vcl::TTrackBar(LevelPanel);
  VolTrackBar->SetBounds(8, 299, 153, 33);
  VolTrackBar->SetRange(0, 4);
  VolTrackBar->SetPosition(4);
  // Attached after SetPosition, so building the form cannot run the handler before there is any
  // music to adjust.
  VolTrackBar->OnChange = [this](vcl::TObject* s) { VolTrackBarChange(s); };
  SpeesLabel = label(LevelPanel, 2, 331, 165, 22, _("Game Speed"), 15);
  SpeedTrackBar = new vcl::TTrackBar(LevelPanel);
  SpeedTrackBar->SetBounds(8, 355, 153, 33);
  SpeedTrackBar->SetRange(0, 4);
  // The middle position matches SpeedIntervals[2], which FormCreate gives the timer; change the
  // two together.
  SpeedTrackBar->SetPosition(2);
  SpeedTrackBar->OnChange = [this](vcl::TObject* s) { SpeedTrackBarChange(s); };

  BattlePanel = panel("BattlePanel", false);
  BitBtnUp = OrderButton(64, 16, 48, "btn_up", &TMainForm::BitBtnUpClick);
  BitBtnLeft = OrderButton(16, 64, 48, "btn_left", &TMainForm::BitBtnLeftClick);
  BitBtnRight = OrderButton(112, 64, 48, "btn_right", &TMainForm::BitBtnRightClick);
  BitBtnDown = OrderButton(64, 112, 48, "btn_down", &TMainForm::BitBtnDownClick);
  BitBtnFire = OrderButton(40, 176, 100, "btn_fire", &TMainForm::BitBtnFireClick);
  BitBtnCenter = OrderButton(32, 240, 48, "btn_center", &TMainForm::BitBtnCenterClick);
  BitBtnSides = OrderButton(96, 240, 48, "btn_sides", &TMainForm::BitBtnSidesClick);
  BitBtnTurnL = OrderButton(32, 296, 48, "btn_turnl", &TMainForm::BitBtnTurnLClick);
  BitBtnTurnR = OrderButton(96, 296, 48, "btn_turnr", &TMainForm::BitBtnTurnRClick);
  GridCheckBox = new vcl::TCheckBox(BattlePanel);
  GridCheckBox->SetBounds(8, 375, 145, 17);
  GridCheckBox->Caption = _("Grid ON/OFF");
  GridCheckBox->Font.Name = kFontFace;
  GridCheckBox->Font.Style = vcl::fsBold;
  GridCheckBox->Font.Height = 11;
  GridCheckBox->Anchors = vcl::akLeft | vcl::akBottom;
}

vcl::TBitBtn* TMainForm::OrderButton(int left, int top, int width, const char* picture,
                                     void (TMainForm::*handler)(vcl::TObject*)) {
  auto* b = new vcl::TBitBtn(BattlePanel);
  // The name doubles as the picture's file name: FormCreate passes it to LoadGlyph, which adds the
  // folder and extension. Renaming a button therefore changes the file it looks for.
  b->Name = picture;
  b->SetBounds(left, top, width, 48);
  b->OnClick = [this, handler](vcl::TObject* s) { (this->*handler)(s); };
  return b;
}

void TMainForm::LoadGlyph(vcl::TBitBtn* button, const char* picture) {
  // A missing button picture leaves the button blank.
  const auto file = kit::findFile(kit::localizedFile(std::string("images/") + picture + ".bmp"));
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  try {
    button->Glyph->LoadFromFile(file);
    button->Glyph->Transparent = true;
    // The bottom left pixel gives the colour to be made transparent, so a picture's background
    // must reach that corner. An unreadable picture is passed over like a missing one, without
    // stopping start-up.
    button->Glyph->TransparentColor = vcl::FromPixel(button->Glyph->PixelAt(0, button->Glyph->Height() - 1));
  } catch (const std::exception&) {
  }
}

void TMainForm::FormCreate(vcl::TObject*) {
  SetOutside(this);
  // Pictures on the buttons and the icon belong to the form itself, not to start-up.
  LoadGlyph(BitBtnStart, "btn_start");
  LoadGlyph(BitBtnLevelStart, "btn_start");
  for (auto* b : {BitBtnUp, BitBtnLeft, BitBtnRight, BitBtnDown, BitBtnFire, BitBtnCenter, BitBtnSides, BitBtnTurnL,
                  BitBtnTurnR})
    LoadGlyph(b, b->Name.c_str());
  {
    const auto icon = kit::findFile("images/icon.bmp");
    std::error_code ec;
    if (std::filesystem::exists(icon, ec)) {
      try {
        Icon.LoadFromFile(icon);
      } catch (const std::exception&) {
      }
    }
  }
  Log.write(StateLine());

  // 1. The generator (under the harness --seed has seeded it already).
  if (SeedFromClock) kit::random::seedFromClock();
  // 2.
  DXImageList->Items.LoadFromFile("data.dxg");
  // A list without the sprites a battle shows would fail at its first tank or shot.
  for (const char* sprite : {"tank1_up", "tank2_up", "tank9_up", "tank10_up", "missle1_up", "missle2_up", "explode"})
    if (DXImageList->Items.IndexOf(sprite) < 0)
      throw std::runtime_error(std::string("data.dxg holds no image \"") + sprite + "\"");
  // 3.
  LoadLevelMaps(".");
  // Needs the level maps, because the walls are painted into the pictures, and a seeded generator,
  // because the ground patches are placed at random.
  BuildBackgrounds();
  // 4.
  DXTimer->Interval = SpeedIntervals[2];
  // 5.
  BASS_Init(1, 44100, 0, Handle(), nullptr);
  // 6.
  MusicChannel = BASS_MusicLoad(BASS_FALSE, "sound/0.xm", 0, 0, 0x40804, 0);
  // BASS has to be initialised before any music or sample is loaded. If the tune cannot be loaded
  // the handle is 0 and these calls simply fail, so the game goes on without music.
  BASS_MusicSetAttribute(MusicChannel, BASS_MUSIC_ATTRIB_VOL, 100);
  BASS_ChannelPlay(MusicChannel, BASS_TRUE);
  // 7.
  LoadSounds();
  // 8.
  InitUnitTypes();
  // Set last, so an exception in any step above leaves it unset. The program ends instead of
  // running when Started() reports that start-up was not completed.
  started_ = true;
}

void TMainForm::FormDestroy(vcl::TObject*) {
  Log.write("end " + StateLine());
  // The actors go first, then the map of plain pointers, then the engine's sprites that those
  // pointers referred to. BASS_Free comes last and releases the music and samples together.
  Sprites().Clear();
  views_.clear();
  DXSpriteEngine->Engine->Clear();
  delete FieldBitmap;
  FieldBitmap = nullptr;
  BASS_Free();
}

std::string TMainForm::StateLine() const {
  // The fixed text takes 49 characters, the five numbers at most 11 each and the two flags one
  // each, 106 in all, so the line fits. snprintf would cut a longer one short.
  char line[160];
  std::snprintf(line, sizeof line, "screen %d level %d won %d lost %d player %d computer %d tick %d",
                GameState, LevelNo, RoundWon ? 1 : 0, RoundLost ? 1 : 0, SideCount[0], SideCount[1], TickCount);
  return line;
}

// ---- Pictures ----

ImageInfo TMainForm::Image(const std::string& name) {
  const dx::TPictureCollectionItem* item = DXImageList->Items.Find(name);  // raises when missing
  // A picture that is not divided into patterns still counts as one frame, so the frame count is
  // never below 1.
  return {item->Width(), item->Height(), std::max(1, item->PatternCount())};
}

void TMainForm::BuildBackgrounds() {
  delete FieldBitmap;
  FieldBitmap = new vcl::TBitmap(Scr->SurfaceWidth, Scr->SurfaceHeight);
  // The patches are loaded once; each block draws one of them.
  vcl::TBitmap ground[6];
  for (int n = 1; n <= 5; ++n) ground[n].LoadFromFile(GroundPicture(n));
  vcl::TBitmap wall;
  wall.LoadFromFile("images/bgx2.bmp");

  vcl::TCanvas& c = *FieldBitmap->Canvas;
  const int cols = FieldBitmap->Width() / kCellSize;
  const int rows = FieldBitmap->Height() / kCellSize;
  for (int k = 1; k <= kCells; ++k) {
    c.Brush.Style = vcl::bsSolid;
    c.Brush.Color = kGrass;
    // Fills outwards from (1, 1) until it meets blue. The same bitmap serves every level, and this
    // wipes the previous level's patches and walls before the next is painted.
    c.FloodFill(1, 1, vcl::clBlue, vcl::fsBorder);
    for (int bx = 0; bx < cols; ++bx) {
      for (int by = 0; by < rows; ++by) {
        // Random(50) gives 0 to 49, so the result is 1 to 5, each equally likely; 37 gives patch
        // 4. The number and order of the Random calls matter: a change gives other fields for the
        // same seed and shifts whatever is drawn from the generator later.
        const int n = Random(50) / 10 + 1;
        const int ox = Random(32);
        const int oy = Random(32);
        c.Draw(bx * kCellSize + ox, by * kCellSize + oy, ground[n]);
      }
    }
    // The walls come after all the patches, which are shifted by up to 31 pixels and could
    // otherwise cover them. The map is indexed by column first, then row.
    for (int col = 1; col <= kCells; ++col)
      for (int row = 1; row <= kCells; ++row)
        if (LevelMaps[k - 1][col - 1][row - 1] == kWall) c.Draw((col - 1) * kCellSize, (row - 1) * kCellSize, wall);
    DXBgList->Items[k - 1]->Picture->Assign(FieldBitmap);
  }
}

// ---- Sound ----

void TMainForm::LoadSounds() {
  for (int n = 1; n <= 3; ++n) {
    const std::string file = "sound/" + std::to_string(n) + ".wav";
    Samples[n] = BASS_SampleLoad(BASS_FALSE, file.c_str(), 0, 0, 65, BASS_SAMPLE_OVER_POS);
  }
  // The engine once more at each phase; a file that cannot be turned plays as it is.
  std::vector<uint8_t> engine;
  try {
    const std::string bytes = kit::readFileLimited(kit::findFile("sound/1.wav"), kit::kMaxSoundFileBytes);
    engine.assign(bytes.begin(), bytes.end());
  } catch (const kit::FileReadError& e) {
    // A missing file is passed over quietly, while any other reason is printed. Either way engine
    // stays empty and the game carries on.
    if (e.reason() != kit::FileReadError::Reason::Missing) std::fprintf(stderr, "%s\n", e.what());
  }
  for (int phase = 0; phase < kEnginePhases; ++phase) {
    // The shift is a fraction of the whole wave, from 0 up to but not including 1; with 8 phases,
    // phase 3 would start at 0.375. An empty result falls back to the plain engine sample, so that
    // entry is still usable.
    const std::vector<uint8_t> turned = RotatedWave(engine, static_cast<double>(phase) / kEnginePhases);
    EngineSamples[phase] = turned.empty() ? Samples[1]
                                          : BASS_SampleLoad(BASS_TRUE, turned.data(), 0, static_cast<DWORD>(turned.size()),
                                                            65, BASS_SAMPLE_OVER_POS);
  }
}

// Each tank's engine starts at a phase of its own (its id picks it), so a battalion that
// moves off on one tick sounds like engines, not like one engine turned up until it clips.
HSAMPLE TMainForm::SampleFor(int sample, int slot) const {
  // Sample 1 is the engine sound. Slots that differ by kEnginePhases share a phase, and a phase
  // whose sample failed to load has handle 0 and falls through to the plain sample.
  if (sample == 1 && EngineSamples[slot % kEnginePhases]) return EngineSamples[slot % kEnginePhases];
  return Samples[sample];
}

// Each slot plays one sound at a time. A request for a slot that is still sounding is dropped, so
// asking again on every tick does not restart the sound. Slots outside 1 to kShotSlot and samples
// outside 1 to 3 are ignored, which keeps the array indexes in range.
void TMainForm::PlaySound(int sample, int slot, int volume) {
  if (slot > kShotSlot || slot < 1 || sample < 1 || sample > 3) return;
  if (BASS_ChannelIsActive(Channels[slot]) == BASS_ACTIVE_PLAYING) return;
  Channels[slot] = BASS_SampleGetChannel(SampleFor(sample, slot), BASS_TRUE);
  BASS_ChannelSetAttributes(Channels[slot], 0, volume, 0);
  BASS_ChannelPlay(Channels[slot], BASS_TRUE);
}

void TMainForm::StopSound(int slot) {
  if (slot < 1 || slot > kShotSlot) return;
  BASS_ChannelStop(Channels[slot]);
}

void TMainForm::PlayMusic(int number) {
  BASS_ChannelStop(MusicChannel);
  const std::string file = "sound/" + std::to_string(number) + ".xm";
  MusicChannel = BASS_MusicLoad(BASS_FALSE, file.c_str(), 0, 0, 0x40804, 0);
  // The volume belongs to the loaded tune, so the player's setting has to be applied again to each
  // new one.
  BASS_MusicSetAttribute(MusicChannel, BASS_MUSIC_ATTRIB_VOL, static_cast<DWORD>(MusicVolume));
  BASS_ChannelPlay(MusicChannel, BASS_TRUE);
}

// ---- Screens ----

void TMainForm::EnableButtons(bool Value) {
  if (!BattlePanel->Showing()) return;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<vcl::TBitBtn*>(Components(i))) b->Enabled = Value;
}

void TMainForm::BitBtnStartClick(vcl::TObject*) {
  GameState = 1;
  LevelNo = 1;
  LabelLvl->Caption = _("LEVEL ") + std::to_string(LevelNo);
  StartPanel->Hide();
  LevelPanel->Show();
  Log.write(StateLine());
}

void TMainForm::BitBtnLevelStartClick(vcl::TObject*) {
  GameState = 2;
  LevelPanel->Hide();
  BattlePanel->Show();
  // Cleared before the round starts, so that DXTimerTimer compares the new round with a clean
  // state and logs its result even if it equals the last one.
  lastWon_ = lastLost_ = false;
  StartLevel(LevelNo);
  Log.write(StateLine());
  // A map whose cells leave one side without a tank would decide the round before any order:
  // the level file is damaged, and the levels must not advance without play.
  for (const char* side : {"player", "computer"}) {
    // Entry 0 of SideCount is the player and entry 1 the computer. The file number in the message
    // wraps round as the levels do: the level after kCells uses file 1 again.
    if (SideCount[side[0] == 'p' ? 0 : 1] > 0) continue;
    StopOnDamagedData("LEVELS/" + std::to_string((LevelNo - 1) % kCells + 1) + ".lvl: no cell of the map is free for the " +
                      side + "'s tanks; the level file is damaged");
    return;
  }
}

void TMainForm::StopOnDamagedData(const std::string& message) {
  // The timer stops first, so no tick can advance the rules while the error box is open. Terminate
  // then ends the message loop, and the exit code tells a script that the run failed.
  DXTimer->Enabled = false;
  vcl::Application->ShowException(std::runtime_error(message));
  vcl::Application->ExitCode = 1;
  vcl::Application->Terminate();
}

void TMainForm::ShowLevelScreen() {
  // Clearing the engine destroys the sprites, so the pointers in views_ must go with them. The
  // next SyncSprites makes new views for any actors that remain. GameState and LevelNo are not
  // changed here, only shown and logged.
  DXSpriteEngine->Engine->Clear();
  views_.clear();
  LabelLvl->Caption = _("LEVEL ") + std::to_string(LevelNo);
  BattlePanel->Hide();
  LevelPanel->Show();
  Log.write(StateLine());
}

// The type is written as tanks::Order because inside the class the plain name finds this method.
void TMainForm::Order(tanks::Order order) {
  GiveOrder(order);
  // Indexed by the enum's numeric value, so the names must stay in the order of its members; a new
  // order needs its name at the same position.
  static const char* const kNames[] = {"up", "down", "left", "right", "center", "sides", "turnl", "turnr", "fire"};
  Log.write(std::string("order ") + kNames[static_cast<int>(order)] + " tick " + std::to_string(TickCount));
}

void TMainForm::BitBtnUpClick(vcl::TObject*) { Order(Order::Up); }
void TMainForm::BitBtnDownClick(vcl::TObject*) { Order(Order::Down); }
void TMainForm::BitBtnLeftClick(vcl::TObject*) { Order(Order::Left); }
void TMainForm::BitBtnRightClick(vcl::TObject*) { Order(Order::Right); }
void TMainForm::BitBtnCenterClick(vcl::TObject*) { Order(Order::Center); }
void TMainForm::BitBtnSidesClick(vcl::TObject*) { Order(Order::Sides); }
void TMainForm::BitBtnTurnLClick(vcl::TObject*) { Order(Order::TurnL); }
void TMainForm::BitBtnTurnRClick(vcl::TObject*) { Order(Order::TurnR); }
void TMainForm::BitBtnFireClick(vcl::TObject*) { Order(Order::Fire); }

void TMainForm::SpeedTrackBarChange(vcl::TObject*) {
  // The clamp keeps the index within the five intervals, whatever the track bar reports.
  const int pos = std::clamp(SpeedTrackBar->Position(), 0, 4);
  DXTimer->Interval = SpeedIntervals[pos];
}

void TMainForm::VolTrackBarChange(vcl::TObject*) {
  // Positions 0 to 4 become 0 to 100 percent, so 3 gives 75. The value is kept for PlayMusic to
  // use on the next tune.
  MusicVolume = VolTrackBar->Position() * 25;
  BASS_ChannelSetAttributes(MusicChannel, 0, MusicVolume, 0);
}

// ---- The tick ----

void TMainForm::DXTimerTimer(vcl::TObject*, int LagCount) {
  // When the surface cannot be drawn on, the whole tick is skipped, so the rules stand still too
  // and no part of the battle passes unseen.
  if (!Scr->CanDraw()) return;
  TickRules(LagCount);
  // A result is logged once, on the tick it changes, and not on every tick for which it stays on
  // screen.
  if (GameState == 2 && (RoundWon != lastWon_ || RoundLost != lastLost_)) {
    lastWon_ = RoundWon;
    lastLost_ = RoundLost;
    Log.write("round " + StateLine());
  }
  // Must follow TickRules, so that the frame shows this tick's positions and actors that have just
  // gone are not drawn.
  SyncSprites();
  Scr->Surface->Fill(0);
  DXSpriteEngine->Draw();
  switch (GameState) {
    case 0: DrawIntro(); break;
    case 1: DrawBriefing(); break;
    case 2: DrawBattleOverlay(); break;
    default: break;
  }
  // Text and shapes are drawn through a device context that keeps the surface busy, so it has to
  // be released before the flip.
  Scr->Surface->Canvas->Release();
  Scr->Flip();
}

// Makes the sprites match the rules' actors: a view is created for each new serial number, every
// view is updated, and views whose actor has gone are removed. Nothing is copied back, so a change
// made to a sprite here is lost at the next tick.
void TMainForm::SyncSprites() {
  std::set<uint64_t> alive;
  for (const auto& actor : Sprites().Actors()) {
    alive.insert(actor->Serial);
    auto it = views_.find(actor->Serial);
    dx::TSprite* view = it == views_.end() ? nullptr : it->second;
    if (!view) {
      dx::TSprite* parent = DXSpriteEngine->Engine;
      switch (actor->What()) {
        case ActorKind::Background: {
          const auto* bg = static_cast<const Background*>(actor.get());
          view = new TBackground(parent, DXBgList->Items[(bg->Level - 1) % kCells]);
          break;
        }
        case ActorKind::Tank: view = new TRobot(parent); break;
        case ActorKind::Shell: view = new TBullet(parent); break;
        case ActorKind::Explosion: view = new TExp(parent); break;
      }
      if (auto* image = dynamic_cast<dx::TImageSprite*>(view))
        image->Image = DXImageList->Items.Find(actor->ImageName);
      views_[actor->Serial] = view;
    }
    view->X = actor->X;
    view->Y = actor->Y;
    view->Z = actor->Z;
    if (auto* image = dynamic_cast<dx::TImageSprite*>(view)) {
      image->Width = actor->Width;
      image->Height = actor->Height;
      image->AnimCount = actor->AnimCount;
      image->AnimLooped = actor->AnimLooped;
      image->AnimPos = actor->AnimPos;
      // The rules choose the frame through AnimPos. A speed of 0 keeps the sprite from moving
      // through the frames by itself as well.
      image->AnimSpeed = 0;
    }
    // A full turn is 256 steps, and the mask brings any angle into 0 to 255: -64 becomes 192 and
    // 256 becomes 0.
    if (auto* turned = dynamic_cast<dx::TImageSpriteEx*>(view)) turned->Angle = actor->Angle & 255;
  }
  for (auto it = views_.begin(); it != views_.end();) {
    if (alive.count(it->first)) {
      ++it;
      continue;
    }
    // This only marks the sprite; the engine's own Dead call after the loop frees the marked ones.
    // The map entry is erased first, so no pointer to a freed sprite remains.
    it->second->Dead();
    it = views_.erase(it);
  }
  DXSpriteEngine->Dead();
}

// ---- Drawing ----

void TMainForm::SetupFont(vcl::TCanvas& canvas, int size, vcl::TColor color) {
  canvas.Font.Name = kFontFace;
  canvas.Font.Style = vcl::fsBold;
  canvas.Font.Height = 0;
  canvas.Font.Size = size;
  canvas.Font.Color = color;
}

void TMainForm::DrawIntro() {
  vcl::TCanvas& c = *Scr->Surface->Canvas;
  SetupFont(c, 12, vcl::clWhite);
  c.Brush.Style = vcl::bsSolid;
  c.Brush.Color = vcl::clBlack;
  Scr->Surface->Fill(0);
  const auto& lines = IntroLines();
  for (int i = 1; i <= kIntroLines; ++i)
    if (!lines[i - 1].empty()) c.TextOut(5, (i - 1) * 32, lines[i - 1]);
}

void TMainForm::DrawBriefing() {
  vcl::TCanvas& c = *Scr->Surface->Canvas;
  Scr->Surface->Fill(0);
  SetupFont(c, 14, vcl::clWhite);
  c.Brush.Style = vcl::bsSolid;
  c.Brush.Color = vcl::clBlack;
  // The screen is already black at this point, so a level without a briefing shows an empty page
  // and not the previous frame.
  if (!HasBriefing(LevelNo)) return;
  const auto& lines = BriefingLines(LevelNo);
  for (int i = 0; i < kBriefingLines; ++i)
    if (!lines[i].empty()) c.TextOut(5, i * 32, lines[i]);
}

void TMainForm::DrawHealthBar(int i) {
  const Robot* t = LiveTank(i);
  if (!t) return;
  // The bar is 30 pixels wide: 50 of 80 points gives 18.75, rounded to 19. A MaxHP of 0 counts as
  // empty, which avoids a division by zero, and the next line turns negative health into an empty
  // bar.
  int fill = t->MaxHP > 0 ? static_cast<int>(std::lround(t->HP * 30.0 / t->MaxHP)) : 0;
  fill = std::max(fill, 0);
  // In the top row the bar moves down 10 pixels, and in the last column 20 pixels left, so that it
  // stays clear of the field's edges.
  const int dy = t->Row == 1 ? 10 : 0;
  const int dx = t->Col == kCells ? -20 : 0;
  const int x = static_cast<int>(t->X), y = static_cast<int>(t->Y);
  vcl::TCanvas& c = *Scr->Surface->Canvas;
  c.Brush.Style = vcl::bsSolid;
  // The full width is painted red first and the remaining health green over it, so the red still
  // visible is the damage taken.
  c.Brush.Color = vcl::clRed;
  c.FillRect(vcl::Rect(x + 20 + dx, y + dy, x + 50 + dx, y + 5 + dy));
  c.Brush.Color = vcl::clLime;
  c.FillRect(vcl::Rect(x + 20 + dx, y + dy, x + 20 + fill + dx, y + 5 + dy));
}

void TMainForm::DrawBattleOverlay() {
  for (int i = 1; i <= LiveCount; ++i) DrawHealthBar(i);
  vcl::TCanvas& c = *Scr->Surface->Canvas;
  // The health bars leave a solid brush behind. It has to be cleared here, or the grid's
  // rectangles would paint over the field.
  c.Brush.Style = vcl::bsClear;
  c.Pen.Style = vcl::psSolid;
  c.Pen.Color = vcl::clBlack;
  c.Pen.Width = 1;
  if (GridCheckBox->Checked) {
    for (int col = 1; col <= kCells; ++col)
      for (int row = 1; row <= kCells; ++row)
        c.Rectangle((col - 1) * kCellSize, (row - 1) * kCellSize, col * kCellSize + 1, row * kCellSize + 1);
  }
  if (RoundWon) {
    SetupFont(c, 30, vcl::clBlue);
    c.TextOut(50, 100, _("Round completed"));
    SetupFont(c, 14, vcl::clBlue);
    c.TextOut(150, 200, _("Click any button to continue..."));
  }
  if (RoundLost) {
    SetupFont(c, 30, vcl::clRed);
    c.TextOut(50, 100, _("Round failed"));
    SetupFont(c, 14, vcl::clRed);
    c.TextOut(150, 200, _("Click any button to restart..."));
  }
}

}  // namespace tanks
